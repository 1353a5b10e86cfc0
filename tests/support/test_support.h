#pragma once
// What every test stands on: a fresh program folder with its own copy of a
// freshly built database (built once per test program, then copied), the
// data module opened on it, and scripted seams that answer prompts in order
// and record every text shown.

#include "data/database.h"
#include "data/money.h"
#include "data/seams.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

// Fails the test with the driver's message when a statement throws.
#define QVERIFY_SQL(statement)                                                                                         \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
        } catch (const SqlError& e) {                                                                                  \
            QFAIL(qPrintable(QStringLiteral("SQL failed: ") + e.what()));                                              \
        }                                                                                                              \
    } while (false)

// Answers questions in the order a test scripts them and records every
// prompt. Each expected question is named by its id; a question that was not
// expected (or carries another id) fails the running test and is answered
// Cancel/No, and answers left over when the TestWorld ends fail it too.
class ScriptedPrompter : public Prompter {
public:
    // The next question must carry `id`; it gets `answer` (true: OK / Yes).
    void expect(const QString& id, bool answer);
    bool ask(const Prompt& prompt) override;

    QList<Prompt> prompts;   // every message and question, in order
    QStringList unexpected;  // texts of questions nobody expected
    QStringList texts() const;
    QStringList questionIds() const;
    QString lastText() const { return prompts.isEmpty() ? QString() : prompts.last().text; }
    void clear() {
        prompts.clear();
        unexpected.clear();
        m_script.clear();
    }
    int pendingAnswers() const { return int(m_script.size()); }
    // Fails the running test when scripted answers were not asked for.
    void verifyFinished();

private:
    struct Expected {
        QString id;
        bool answer;
    };
    QQueue<Expected> m_script;
};

// Drives the modal dialogs a screen opens (every dialog opens through
// modal::run), in the order they open. Each expected dialog is named by its
// object name; its step fills fields and presses buttons while the dialog is
// shown; the dialog's result is what the step left (a dialog still open
// counts as cancelled). An unexpected dialog fails the test and is cancelled;
// steps left over when the TestWorld ends fail it too.
//   world.dialogs.expect<CustomerEditor>("TGX_khbjFrm", [](CustomerEditor& e) {
//       setText(&e, "edtmc", "张三"); click(&e, "SpeedButton1"); });
class DialogScript {
public:
    void expect(const QString& objectName, std::function<void(QDialog&)> step);
    template <class D>
    void expect(const QString& objectName, std::function<void(D&)> step) {
        expect(objectName, [objectName, step](QDialog& d) {
            D* typed = qobject_cast<D*>(&d);
            if (!typed) {
                QTest::qFail(qPrintable(QStringLiteral("dialog %1 is not of the expected class").arg(objectName)),
                             __FILE__, __LINE__);
                return;
            }
            step(*typed);
        });
    }
    int run(QDialog& dialog);
    int pending() const { return int(m_steps.size()); }
    QStringList opened;  // object names of every dialog that opened, in order
    void verifyFinished();

private:
    struct Step {
        QString objectName;
        std::function<void(QDialog&)> step;
    };
    QQueue<Step> m_steps;
};

// Collects what the program writes to its log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    static QStringList& lines();
    QString text() const { return lines().join(QLatin1Char('\n')); }

private:
    QtMessageHandler m_previous;
};

// Widget shorthands for screen tests: fail the test when the named widget is missing.
void setText(QWidget* root, const QString& name, const QString& text);
void click(QWidget* root, const QString& name);
QString fieldText(QWidget* root, const QString& name);
// The named child widget of the given class; fails the test when there is none.
template <class W>
W* child(QWidget* root, const QString& name) {
    W* w = root->findChild<W*>(name);
    if (!w)
        QTest::qFail(qPrintable(QStringLiteral("no widget ") + name), __FILE__, __LINE__);
    return w;
}

class ScriptedFileDialogs : public FileDialogs {
public:
    QQueue<QString> answers;  // each dialog takes the next one; empty = cancelled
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
    QList<QStringList> startedArguments;
    int endRequests = 0;
    bool openResult = true;
    bool startResult = true;
    bool openDocument(const QString& p) override {
        opened << p;
        return openResult;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        started << program;
        startedArguments << arguments;
        return startResult;
    }
    void endProgram() override { ++endRequests; }
};

class FixedClock : public Clock {
public:
    QDateTime time = QDateTime(QDate(2024, 7, 15), QTime(10, 30, 0));
    QDateTime now() const override { return time; }
};

// A fresh program folder and database for one test. Installs the scripted
// seams and the data module for the life of the object.
// The engine the tests run on: the embedded file by default, a PostgreSQL
// server when GARAGE_TEST_ENGINE=postgres (the server named by the usual
// PGHOST, PGPORT, PGUSER and PGPASSWORD; each test gets a database of its own,
// copied from one built once per test program).
Engine testEngine();
bool onServerEngine();
// The link to the server's maintenance database (with the test's password).
ServerLink testServerLink(const QString& database = QStringLiteral("postgres"));

class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const;
    Database& db() { return m_db; }
    // Opens another connection to the same database (a second workstation).
    std::unique_ptr<Database> secondConnection(const QString& name = QStringLiteral("second"));
    // The same into a module the caller owns (e.g. in another thread).
    bool openConnection(Database& into, const QString& name) const;
    // The template leaves out the starting lists of a new database (invoice
    // types, settlement methods, repair-order categories, the warehouse);
    // this writes them as a new database has them.
    void addStartingSet();
    // Signs an operator in (the administrator by default).
    void signIn(const QString& xh = QStringLiteral("100"), const QString& name = QStringLiteral("管理员"));

    ScriptedPrompter prompter;
    DialogScript dialogs;
    ScriptedFileDialogs files;
    RecordingShell shell;
    FixedClock clock;

private:
    QTemporaryDir m_dir;
    Database m_db;
    QString m_serverDatabase;  // the test's own database on the server engine
};

// The template database file (embedded engine), built once per test program
// from the schema, the initial content and the start-up upgrade.
QString templateDatabasePath();

// A decimal written out in a test: d("12.50"). A text that is no number
// ends the test program with the text named.
Decimal d(const QString& text);
inline Decimal d(const char* text) { return d(QString::fromUtf8(text)); }

// Whether row `row` of a report's rows is its totals row: "合计" in the
// first column, as the person reads it.
bool isTotalsRow(const SqlTable& rows, int row);

// Shorthands for building rows in tests.
void insertRow(Db& db, const QString& table, const QVariantMap& values);
int countRows(Db& db, const QString& table, const QString& where = {}, const SqlParams& params = {});

// Makes the database refuse every `when` ("insert", "update", "delete") on
// the table, as a failing disk or a broken constraint would: a test of a
// posting's all-or-nothing rule.
void refuseWrites(Db& db, const QString& table, const QString& when);

// Builders of the master rows tests need; `more` adds or overrides columns.
void addCustomer(Db& db, const QString& code, const QString& name, const QVariantMap& more = {});
void addVehicle(Db& db, const QString& plate, const QString& ownerCode, const QVariantMap& more = {});
void addPart(Db& db, const QString& code, const QString& origin, const QVariantMap& more = {});
void addSupplier(Db& db, const QString& code, const QString& name, const QVariantMap& more = {});
void addEmployee(Db& db, int number, const QString& name, const QVariantMap& more = {});
void addDepot(Db& db, int code, const QString& name);
void addInvoiceType(Db& db, const QString& name, double rate);
// A stock row of a part in a warehouse (prices and the rest in `more`).
void addStock(Db& db, const QString& part, const QString& origin, int depot, double qty, double cost,
              const QVariantMap& more = {});
// A repair order of 张三's 京A12345 taken in on 2024-07-14 08:00, in state `wxjd`.
void addRepairOrder(Db& db, const QString& wxNo, const QString& wxjd, const QVariantMap& more = {});

class MainWindow;
class RepairLedgerScreen;
// Shows the main window for the signed-in operator, opens the repair ledger
// from it and shows the order `wxNo` there; null when either fails.
RepairLedgerScreen* showInLedger(MainWindow& frame, const QString& wxNo);

// Runs a Qt Test object on an off-screen display of the given size (the
// layouts of a screen are checked against the smallest display it is made
// for): the main() of such a test program is
//   int main(int argc, char* argv[]) { return runOnScreen<MyTest>(argc, argv, 1366, 768); }
int runOnScreenOf(int argc, char* argv[], int width, int height, const std::function<int()>& run);
template <class Test>
int runOnScreen(int argc, char* argv[], int width, int height) {
    return runOnScreenOf(argc, argv, width, height, [&] {
        Test test;
        return QTest::qExec(&test, argc, argv);
    });
}
