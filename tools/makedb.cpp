// Builds the delivered database file DBKelowx.mdb in a folder from the
// schema and the initial content. Refuses to overwrite an existing file.
//   garage-makedb FOLDER

#include "data/database.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: garage-makedb FOLDER\n");
        return 2;
    }
    const QString path = QDir(args.at(1)).filePath(QString::fromLatin1(Database::fileName));
    QString error;
    if (!schema::createDatabaseFile(path, QDateTime::currentDateTime(), &error)) {
        std::fprintf(stderr, "garage-makedb: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("created %s\n", qPrintable(path));
    return 0;
}
