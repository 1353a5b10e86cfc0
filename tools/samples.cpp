// Writes the sample workbooks of the master-data imports (titles in the
// order the import reads the columns, one example row) into a folder:
//   garage-samples FOLDER
// The program folder's layout runs it, so the samples the import screens
// open always match the import.

#include "masterdata/spreadsheet_import.h"
#include "purchase/stock_in_import.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: garage-samples FOLDER\n");
        return 2;
    }
    const QDir folder(args[1]);
    for (const auto kind : {sheetimport::Kind::Vehicles, sheetimport::Kind::Customers, sheetimport::Kind::Suppliers,
                            sheetimport::Kind::Parts}) {
        QString error;
        const QString path = folder.filePath(sheetimport::sampleFileName(kind));
        if (!sheetimport::writeSample(kind, path, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    QString error;
    const QString stockIn = folder.filePath(stockin::importSampleFile());
    if (!stockin::writeImportSample(stockIn, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(stockIn), qPrintable(error));
        return 1;
    }
    return 0;
}
