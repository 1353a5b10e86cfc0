#pragma once
// What every test stands on: a fresh program folder with its own copy of a
// freshly built database (built once per test program, then copied), the
// data module opened on it, and scripted seams that answer prompts in order
// and record every text shown.

#include "data/database.h"
#include "data/seams.h"

#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Fails the test with the driver's message when a statement throws.
#define QVERIFY_SQL(statement)                                              \
    do {                                                                    \
        try {                                                               \
            statement;                                                      \
        } catch (const SqlError& e) {                                       \
            QFAIL(qPrintable(QStringLiteral("SQL failed: ") + e.what()));   \
        }                                                                   \
    } while (false)

struct RecordedPrompt {
    QString kind;   // "message", "confirm" or "yesno"
    QString text;
    QString caption;
    MessageIcon icon;
};

class ScriptedPrompter : public Prompter {
public:
    // Answers for confirm / askYesNo, in order. An unexpected question
    // (no answer queued) is recorded and answered false.
    void answer(bool yes) { m_answers.enqueue(yes); }
    void message(const QString& text, const QString& caption, MessageIcon icon) override;
    bool confirm(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askYesNo(const QString& text, const QString& caption, MessageIcon icon, bool defaultYes) override;

    QList<RecordedPrompt> prompts;
    QStringList unexpected;
    QStringList texts() const;
    QString lastText() const { return prompts.isEmpty() ? QString() : prompts.last().text; }
    void clear() { prompts.clear(); unexpected.clear(); m_answers.clear(); }
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    QQueue<bool> m_answers;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    QQueue<QString> answers;   // each dialog takes the next one; empty = cancelled
    QStringList captions;
    QString saveFileName(const QString& caption, const QString&, const QString&) override { return next(caption); }
    QString openFileName(const QString& caption, const QString&, const QString&) override { return next(caption); }
    QString existingFolder(const QString& caption, const QString&) override { return next(caption); }

private:
    QString next(const QString& caption) {
        captions << caption;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
};

class RecordingShell : public Shell {
public:
    QStringList opened;
    QStringList started;
    int endRequests = 0;
    bool openResult = true;
    bool startResult = true;
    bool openDocument(const QString& p) override { opened << p; return openResult; }
    bool startProgram(const QString& program, const QStringList&) override { started << program; return startResult; }
    void endProgram() override { ++endRequests; }
};

class FixedClock : public Clock {
public:
    QDateTime time = QDateTime(QDate(2024, 7, 15), QTime(10, 30, 0));
    QDateTime now() const override { return time; }
};

// A fresh program folder and database for one test. Installs the scripted
// seams and the data module for the life of the object.
class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const;
    Tdm& db() { return m_db; }
    // Opens another connection to the same file (a second workstation).
    std::unique_ptr<Tdm> secondConnection(const QString& name = QStringLiteral("second"));
    // Signs an operator in (the administrator by default).
    void signIn(const QString& xh = QStringLiteral("100"), const QString& name = QStringLiteral("管理员"));

    ScriptedPrompter prompter;
    ScriptedFileDialogs files;
    RecordingShell shell;
    FixedClock clock;

private:
    QTemporaryDir m_dir;
    Tdm m_db;
};

// The template database file, built once per test program from the schema,
// the initial content and the start-up upgrade.
QString templateDatabasePath();

// Shorthands for building rows in tests.
void insertRow(Db& db, const QString& table, const QVariantMap& values);
int countRows(Db& db, const QString& table, const QString& where = {}, const SqlParams& params = {});
