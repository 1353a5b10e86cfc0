// Builds a new workshop database from the schema and the initial content.
//   garage-makedb FOLDER
//       the embedded file DBKelowx.mdb in FOLDER (an existing file is never replaced)
//   garage-makedb --server HOST[:PORT] --database NAME --user USER
//       the tables, functions and initial content in an empty PostgreSQL
//       database; the password is taken from the environment variable
//       PGPASSWORD, never from the command line. A database that already
//       holds tables is refused.

#include "app/data_link.h"
#include "data/database.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: garage-makedb FOLDER\n"
                 "       garage-makedb --server HOST[:PORT] --database NAME --user USER [--root-cert FILE | --plain]\n"
                 "       (password in PGPASSWORD)\n");
    return 2;
}

int makeServerDatabase(const QStringList& args) {
    QString server, database, user, rootCertificate;
    bool plain = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--plain")) {
            plain = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage();
        const QString value = args[++i];
        if (args[i - 1] == QLatin1String("--server"))
            server = value;
        else if (args[i - 1] == QLatin1String("--database"))
            database = value;
        else if (args[i - 1] == QLatin1String("--user"))
            user = value;
        else if (args[i - 1] == QLatin1String("--root-cert"))
            rootCertificate = value;
        else
            return usage();
    }
    ServerLink link = datalink::parseServer(server, database, user, qEnvironmentVariable("PGPASSWORD"));
    link.rootCertificate = rootCertificate;
    link.security = plain                       ? LinkSecurity::Plain
                    : rootCertificate.isEmpty() ? LinkSecurity::Require
                                                : LinkSecurity::Verify;
    if (!link.isComplete() || (plain && !rootCertificate.isEmpty()))
        return usage();
    Database db;
    if (!db.openServer(link, QStringLiteral("makedb"))) {
        std::fprintf(stderr, "garage-makedb: cannot connect: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    QString error;
    if (!schema::createServerSchema(db, QDateTime::currentDateTime(), &error) || !schema::upgrade(db).isEmpty()) {
        std::fprintf(stderr, "garage-makedb: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("created the database %s on %s\n", qPrintable(link.database), qPrintable(datalink::serverText(link)));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args[1] == QLatin1String("--server"))
        return makeServerDatabase(args);
    if (args.size() != 2)
        return usage();
    const QString path = QDir(args.at(1)).filePath(QString::fromLatin1(Database::fileName));
    QString error;
    if (!schema::createDatabaseFile(path, QDateTime::currentDateTime(), &error)) {
        std::fprintf(stderr, "garage-makedb: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("created %s\n", qPrintable(path));
    return 0;
}
