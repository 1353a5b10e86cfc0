// The start-up check for an update that kqup did not finish: the install
// journal's presence, and which kqup to start for the recovery.

#include "app/update_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
};

QTEST_GUILESS_MAIN(UpdateRecoveryTest)
#include "test_update_recovery.moc"
