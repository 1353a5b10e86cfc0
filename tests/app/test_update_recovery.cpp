// The start-up check for an update that kqup did not finish: the install
// journal's presence, and which kqup to start for the recovery.

#include "shell/update_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void write(const QString& path, const QByteArray& content, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));
}

const QByteArray journal = "kqup-journal 1\nwork .kqup-work-Ab12Cd\nversion 1.0.0.2\ndirection finish\n"
                           "file 1 kqup\nend\n";

}  // namespace

class UpdateRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void pendingOnlyWithTheJournal_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pending");
        QTest::newRow("journal") << ".kqup-journal" << true;
        // Written first and renamed: a journal kqup never began to act on.
        QTest::newRow("unfinished journal") << ".kqup-journal.tmp" << false;
        // A download cut off leaves a working folder but changes nothing.
        QTest::newRow("working folder only") << ".kqup-work-Ab12Cd/kqupz.zip" << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void pendingOnlyWithTheJournal() {
        QFETCH(QString, name);
        QFETCH(bool, pending);
        QTemporaryDir folder;
        write(QDir(folder.path()).filePath(QStringLiteral("kqup")), "updater", true);
        if (!name.isEmpty())
            write(QDir(folder.path()).filePath(name), journal);
        QCOMPARE(updaterecovery::updateRecoveryPending(folder.path()), pending);
    }

    void programIsFoundWhereTheInstallationLeftIt_data() {
        QTest::addColumn<QStringList>("updaters");
        QTest::addColumn<QByteArray>("journalText");
        QTest::addColumn<QString>("expected");
        const QByteArray outside = "kqup-journal 1\nwork ../elsewhere\nend\n";
        QTest::newRow("in place") << QStringList{"kqup", ".kqup-work-Ab12Cd/backup/kqup"} << journal << "kqup";
        QTest::newRow("moved aside") << QStringList{".kqup-work-Ab12Cd/backup/kqup", ".kqup-work-Ab12Cd/staging/kqup"}
                                     << journal << ".kqup-work-Ab12Cd/backup/kqup";
        QTest::newRow("only the new one")
            << QStringList{".kqup-work-Ab12Cd/staging/kqup"} << journal << ".kqup-work-Ab12Cd/staging/kqup";
        QTest::newRow("journal names a folder outside") << QStringList{"elsewhere/backup/kqup"} << outside << "";
        QTest::newRow("none") << QStringList{} << journal << "";
    }
    void programIsFoundWhereTheInstallationLeftIt() {
        QFETCH(QStringList, updaters);
        QFETCH(QByteArray, journalText);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QDir folder(QDir(root.path()).filePath(QStringLiteral("program")));
        QVERIFY(QDir().mkpath(folder.path()));
        write(folder.filePath(QStringLiteral(".kqup-journal")), journalText);
        for (const QString& updater : updaters)
            write(QDir::cleanPath(folder.filePath(updater)), "updater", true);
        const QString program = updaterecovery::updateRecoveryProgram(folder.path());
        QCOMPARE(program, expected.isEmpty() ? QString() : folder.filePath(expected));
        // Wherever that kqup lies, it is told which folder to put right.
        QCOMPARE(updaterecovery::updateRecoveryArguments(folder.path()),
                 (QStringList{QStringLiteral("--recover"), QStringLiteral("--folder"), folder.absolutePath()}));
    }

    // A working folder left by an interrupted kqup is removed at the
    // program's start, but not while an installation waits for its recovery
    // (which needs the folder) nor while a kqup holds its lock (the folder is
    // its download). A link of that name goes, and what it points to stays.
    void leftoverWorkingFoldersAreRemoved_data() {
        QTest::addColumn<bool>("journalLeft");
        QTest::addColumn<bool>("updaterRunning");
        QTest::addColumn<bool>("removed");
        QTest::newRow("cut-off download") << false << false << true;
        QTest::newRow("installation to recover") << true << false << false;
        QTest::newRow("kqup at work") << false << true << false;
    }
    void leftoverWorkingFoldersAreRemoved() {
        QFETCH(bool, journalLeft);
        QFETCH(bool, updaterRunning);
        QFETCH(bool, removed);
        QTemporaryDir root;
        const QDir folder(QDir(root.path()).filePath(QStringLiteral("program")));
        const QDir outside(QDir(root.path()).filePath(QStringLiteral("outside")));
        write(folder.filePath(QStringLiteral(".kqup-work-Ab12Cd/staging/garage")), "new release");
        write(folder.filePath(QStringLiteral(".kqup-work-Zz99Yy/kqupz.zip")), "part of a download");
        write(outside.filePath(QStringLiteral("keep")), "not the updater's");
        QVERIFY(QFile::link(outside.path(), folder.filePath(QStringLiteral(".kqup-work-Link00"))));
        write(folder.filePath(QStringLiteral("DBKelowx.mdb")), "database");
        if (journalLeft)
            write(folder.filePath(QStringLiteral(".kqup-journal")), journal);
        QLockFile kqup(folder.filePath(QStringLiteral(".kqup-lock")));
        if (updaterRunning)
            QVERIFY(kqup.tryLock(0));

        updaterecovery::removeLeftoverWorkFolders(folder.path());

        const QStringList left =
            folder.entryList({QStringLiteral(".kqup-work-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(left.isEmpty(), removed);
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("DBKelowx.mdb"))));
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("keep"))));
        // The program's own hold on kqup's lock ends with the removal.
        if (!updaterRunning)
            QVERIFY(kqup.tryLock(0));
    }
};

QTEST_GUILESS_MAIN(UpdateRecoveryTest)
#include "test_update_recovery.moc"
