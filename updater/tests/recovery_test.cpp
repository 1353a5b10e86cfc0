// An installation cut off in the middle of its moves (a crash, a kill, a power
// cut) is put right by the next start of kqup, and the main program can see
// that it has to start kqup for it.

#include "support/updater_fixture.h"

#include "exit_status.h"
#include "file_installer.h"
#include "file_system.h"
#include "install_journal.h"
#include "prompter.h"
#include "updater_start.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

namespace {

using kqup::RecoveryOutcome;

class RecordingPrompter : public kqup::Prompter {
public:
    void information(QWidget*, const QString&, const QString& text) override { messages.append(text); }
    void endProgram(int) override {}
    QStringList messages;
};

class RecoveryTest : public UpdaterFixture {
public:
    QString journalPath() const { return QDir(programDir()).filePath(QString::fromLatin1(kqup::kJournalFileName)); }
    // The updater's own leftovers in the program folder.
    QStringList workFolders() const {
        return QDir(programDir()).entryList({QStringLiteral(".kqup-work-*")}, QDir::AllEntries | QDir::Hidden);
    }
    // Runs the standard release until the mover's crash.
    void crashInTheMiddle() {
        publishSigned(libzipRelease());
        EXPECT_THROW(runUpdate(), SimulatedCrash);
        ASSERT_TRUE(QFile::exists(journalPath()));
        ASSERT_EQ(workFolders().size(), 1);
    }
};

// The standard release moves 1: garage aside, 2: the new garage in,
// 3: docs/readme.txt aside, 4: the new one in, 5: the driver, 6: the help file.
struct CrashCase {
    const char* name;
    int failAt;      // a move that fails, so the installation turns to undoing
    int crashAfter;  // the move after which the updater dies
    RecoveryOutcome expected;
};

void PrintTo(const CrashCase& row, std::ostream* out) { *out << row.name; }

const CrashCase kCrashCases[] = {
    {"MainProgramMovedAside", 0, 1, RecoveryOutcome::Finished},
    {"HalfWay", 0, 3, RecoveryOutcome::Finished},
    {"AfterTheLastMove", 0, 6, RecoveryOutcome::Finished},
    {"WhileUndoingAFailedMove", 5, 6, RecoveryOutcome::Undone},
    {"AfterUndoingAFailedMove", 5, 9, RecoveryOutcome::Undone},
};

class CrashTest : public RecoveryTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashTest, NextStartFinishesOrUndoesTheInstallation) {
    const auto before = snapshot();
    m_mover.failAt = GetParam().failAt;
    m_mover.crashAfter = GetParam().crashAfter;
    crashInTheMiddle();
    if (HasFatalFailure())
        return;
    if (GetParam().crashAfter == 1) {
        // The fault as users met it: the main program gone.
        EXPECT_FALSE(QFile::exists(QDir(programDir()).filePath(QStringLiteral("garage"))));
    }

    kqup::FileMover mover;
    const kqup::RecoveryResult result = kqup::recoverInterruptedInstall(programDir(), mover);

    EXPECT_EQ(result.outcome, GetParam().expected) << result.detail.toStdString();
    // No journal and no working folder remain: the folder is exactly the
    // finished release, or exactly as it was.
    EXPECT_EQ(snapshot(), GetParam().expected == RecoveryOutcome::Finished ? expectedAfterRelease(before) : before);
}

INSTANTIATE_TEST_SUITE_P(Moves, CrashTest, ::testing::ValuesIn(kCrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, RecoveryCutOffItselfIsTakenUpAgain) {
    const auto before = snapshot();
    m_mover.crashAfter = 2;
    crashInTheMiddle();
    if (HasFatalFailure())
        return;

    TestMover crashingAgain;
    crashingAgain.crashAfter = 1;
    EXPECT_THROW(kqup::recoverInterruptedInstall(programDir(), crashingAgain), SimulatedCrash);
    kqup::FileMover mover;
    EXPECT_EQ(kqup::recoverInterruptedInstall(programDir(), mover).outcome, RecoveryOutcome::Finished);
    EXPECT_EQ(snapshot(), expectedAfterRelease(before));
}

TEST_F(RecoveryTest, UndoThatFailsKeepsTheJournalForTheNextStart) {
    const auto before = snapshot();
    publishSigned(libzipRelease());
    // The driver cannot be placed (move 5), and the first move back fails too.
    struct FailingUndo : TestMover {
        bool move(const QString& from, const QString& to, QString* error) override {
            ++moves;
            if (moves == 5 || moves == 6) {
                *error = QStringLiteral("simulated rename failure");
                return false;
            }
            return FileMover::move(from, to, error);
        }
    };
    FailingUndo undoFails;
    kqup::UpdaterSettings settings = kqup::loadSettings(programDir());
    settings.limits = m_limits;
    kqup::UpdateJob job(settings, &undoFails);
    EXPECT_EQ(job.run(), kqup::UpdateError::Incomplete) << job.errorDetail().toStdString();
    EXPECT_TRUE(QFile::exists(journalPath()));
    EXPECT_NE(snapshot(), before);

    kqup::FileMover mover;
    EXPECT_EQ(kqup::recoverInterruptedInstall(programDir(), mover).outcome, RecoveryOutcome::Undone);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RecoveryTest, DamagedJournalLeavesEverythingAlone) {
    m_mover.crashAfter = 3;
    crashInTheMiddle();
    if (HasFatalFailure())
        return;
    QFile journal(journalPath());
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    const QByteArray text = journal.readAll();
    ASSERT_TRUE(journal.resize(text.size() - 5));  // cut before its last line
    journal.close();
    const auto damaged = snapshot();

    kqup::FileMover mover;
    EXPECT_EQ(kqup::recoverInterruptedInstall(programDir(), mover).outcome, RecoveryOutcome::Failed);
    // The working folder may hold the only copy of replaced files.
    EXPECT_EQ(snapshot(), damaged);
}

TEST_F(RecoveryTest, WorkingFoldersOfInterruptedRunsAreRemoved) {
    const auto before = snapshot();
    // A download cut off, and a journal never completed.
    writeFile(QDir(programDir()).filePath(QStringLiteral(".kqup-work-AbC123/kqupz.zip")), QByteArray(100 * 1024, 'z'));
    writeFile(QDir(programDir()).filePath(QStringLiteral(".kqup-work-XyZ789/staging/garage")), "new");
    writeFile(QDir(programDir()).filePath(QStringLiteral(".kqup-journal.tmp")), "kqup-journal 1\n");

    kqup::FileMover mover;
    EXPECT_EQ(kqup::recoverInterruptedInstall(programDir(), mover).outcome, RecoveryOutcome::NothingToDo);
    EXPECT_EQ(snapshot(), before);
}

// ---- What kqup does when it starts -----------------------------------------

class StartTest : public RecoveryTest {
public:
    kqup::StartDecision start(const QStringList& arguments) {
        kqup::FileMover mover;
        QLockFile lock(kqup::lockFilePath(programDir()));
        return kqup::prepareStart(arguments, programDir(), lock, prompter, mover);
    }
    RecordingPrompter prompter;
};

TEST_F(StartTest, InterruptedInstallationIsFinishedBeforeTheWindowOpens) {
    const auto before = snapshot();
    m_mover.crashAfter = 1;
    crashInTheMiddle();
    if (HasFatalFailure())
        return;

    const kqup::StartDecision decision = start({});

    EXPECT_TRUE(decision.openWindow);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(snapshot(), expectedAfterRelease(before));
}

TEST_F(StartTest, RecoverArgumentRepairsAndEnds) {
    const auto before = snapshot();
    m_mover.crashAfter = 4;
    crashInTheMiddle();
    if (HasFatalFailure())
        return;

    const kqup::StartDecision decision = start({QStringLiteral("--recover")});

    EXPECT_FALSE(decision.openWindow);
    EXPECT_EQ(decision.exitStatus, kqup::kExitInstalled);
    EXPECT_EQ(prompter.messages, QStringList(kqup::kRecoveryFinishedMessage));
    EXPECT_EQ(snapshot(), expectedAfterRelease(before));
}

TEST_F(StartTest, UnrepairableInstallationKeepsTheWindowShut) {
    writeFile(journalPath(), "kqup-journal 1\nwork .kqup-work-AbC123\n");

    const kqup::StartDecision decision = start({});

    EXPECT_FALSE(decision.openWindow);
    EXPECT_EQ(decision.exitStatus, kqup::kExitUnrepaired);
    EXPECT_EQ(prompter.messages, QStringList(kqup::kRecoveryFailedMessage));
    EXPECT_TRUE(QFile::exists(journalPath()));
}

TEST_F(StartTest, SecondUpdaterOnTheSameFolderIsTurnedAway) {
    QLockFile first(kqup::lockFilePath(programDir()));
    first.setStaleLockTime(0);
    ASSERT_TRUE(first.tryLock(0));

    const kqup::StartDecision decision = start({});

    EXPECT_FALSE(decision.openWindow);
    EXPECT_EQ(decision.exitStatus, kqup::kExitFailed);
    EXPECT_EQ(prompter.messages, QStringList(kqup::kAlreadyRunningMessage));
}

// A killed updater leaves its lock behind; it must not keep the next one out.
TEST_F(StartTest, LockOfAnUpdaterThatDiedIsTakenOver) {
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0")});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadProcess = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    writeFile(kqup::lockFilePath(programDir()),
              QByteArray::number(deadProcess) + "\nkqup\n" + QSysInfo::machineHostName().toUtf8() + '\n');

    const kqup::StartDecision decision = start({});

    EXPECT_TRUE(decision.openWindow);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// Started by the main program with --restart, kqup brings it back whenever
// its window closes, unless the program folder could not be put right.
TEST_F(StartTest, RestartArgumentBringsTheProgramBack) {
    const kqup::StartDecision plain = start({});
    EXPECT_TRUE(plain.openWindow);
    EXPECT_FALSE(kqup::restartsProgram(plain, kqup::kExitCancelled));
}

TEST_F(StartTest, RestartAfterEveryEndButAnUnrepairedFolder) {
    const kqup::StartDecision decision = start({QStringLiteral("--restart")});
    EXPECT_TRUE(decision.openWindow);
    for (const int status : {kqup::kExitInstalled, kqup::kExitFailed, kqup::kExitNotNewer, kqup::kExitCancelled})
        EXPECT_TRUE(kqup::restartsProgram(decision, status)) << status;
    EXPECT_FALSE(kqup::restartsProgram(decision, kqup::kExitUnrepaired));
    EXPECT_EQ(kqup::programFile(programDir()), QDir(programDir()).filePath(QStringLiteral("garage")));
}

// The exit status reaches whoever started the real program.
TEST_F(StartTest, ProgramExitStatusTellsWhatHappened) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KQUP_PROGRAM_DIR"), programDir());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto exitStatus = [&](const QStringList& arguments) {
        QProcess kqup;
        kqup.setProcessEnvironment(environment);
        kqup.start(QStringLiteral(KQUP_PROGRAM), arguments);
        EXPECT_TRUE(kqup.waitForFinished(30'000));
        return kqup.exitCode();
    };
    EXPECT_EQ(exitStatus({QStringLiteral("--recover")}), kqup::kExitInstalled);
    EXPECT_EQ(exitStatus({QStringLiteral("--no-such-option")}), kqup::kExitFailed);
}

// The main program may start a copy of kqup from a working folder; the
// folder it names is the one put right, not the copy's own.
TEST_F(StartTest, CopyElsewhereWorksOnTheNamedFolder) {
    const QString copy = QDir(scratchDir()).filePath(QStringLiteral("kqup"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KQUP_PROGRAM), copy));
    writeFile(QDir(programDir()).filePath(QStringLiteral(".kqup-work-AbC123/kqupz.zip")), "cut off");
    writeFile(QDir(scratchDir()).filePath(QStringLiteral(".kqup-work-XyZ789/kqupz.zip")), "not ours");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KQUP_PROGRAM_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess kqup;
    kqup.setProcessEnvironment(environment);

    kqup.start(copy, {QStringLiteral("--recover"), QStringLiteral("--folder"), programDir()});

    ASSERT_TRUE(kqup.waitForFinished(30'000));
    EXPECT_EQ(kqup.exitCode(), kqup::kExitInstalled);
    EXPECT_TRUE(workFolders().isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(scratchDir()).filePath(QStringLiteral(".kqup-work-XyZ789/kqupz.zip"))));
}

}  // namespace
