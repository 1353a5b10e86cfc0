// The version text read back from a program file.

#include "data/text_helpers.h"
#include "support/test_support.h"

#include <QFile>

class FileVersionTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheMarker_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("version");
        // The explicit length keeps the bytes after the embedded NUL, and the literal is split
        // after the hex escape so that E and F are not read as further hex digits.
        QTest::newRow("plain") << QByteArray("\x7f"
                                             "ELF...GARAGE_FILE_VERSION=1.0.0.1\0...",
                                             36)
                               << "1.0.0.1";
        QTest::newRow("leading zeros dropped") << QByteArray("GARAGE_FILE_VERSION=01.02.003.4") << "1.2.3.4";
        // The first marker is followed by a NUL rather than a version, so the reader must keep
        // looking and find the second one.
        QTest::newRow("marker text without a version first")
            << QByteArray("GARAGE_FILE_VERSION=\0code\0GARAGE_FILE_VERSION=2.5.0.17", 55) << "2.5.0.17";
        QTest::newRow("no version") << QByteArray("just some bytes") << "";
        // A version needs four numbers; two give an empty result.
        QTest::newRow("incomplete version") << QByteArray("GARAGE_FILE_VERSION=1.2") << "";
        // The file is read in blocks of 1 MiB: a marker or its version cut by
        // a block's end is read whole from the next block.
        const QByteArray marker("GARAGE_FILE_VERSION=3.4.5.67");
        // The marker is 28 bytes: a cut after 20 leaves exactly its name in the first 1 MiB block,
        // and cuts after 26 or 27 split the final number, "67", between two blocks.
        for (int cut : {1, 20, 26, 27})
            QTest::newRow(qPrintable(QStringLiteral("cut after %1 bytes by a block's end").arg(cut)))
                << QByteArray((1 << 20) - cut, 'x') + marker + "\0tail"
                << "3.4.5.67";
        // Five MiB of filler puts the marker in the sixth block.
        QTest::newRow("far into a large file") << QByteArray(5 << 20, 'x') + marker << "3.4.5.67";
    }

    void readsTheMarker() {
        QFETCH(QByteArray, content);
        QFETCH(QString, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("program"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QCOMPARE(fileVersionText(path), version);
    }

    void theProgramsCarryTheirVersion() {
        // The build supplies both macros; a file that does not exist yields a null string.
        QCOMPARE(fileVersionText(QStringLiteral(GARAGE_EXECUTABLE)), QStringLiteral(GARAGE_VERSION_TEXT));
        QCOMPARE(fileVersionText(QStringLiteral("/no/such/file")), QString());
    }
};

QTEST_GUILESS_MAIN(FileVersionTest)
#include "test_file_version.moc"
