/*
 * Builds the environment each test runs in and the scripted seams the program is driven through.
 * TestWorld puts a database copied from a template in a temporary program folder and opens the
 * data module on it. For the file engine the template is built once per process; for PostgreSQL it
 * is cloned on the server. The constructor installs the scripted prompter, dialog script, file
 * dialogs, shell and clock, and the destructor checks that every scripted answer and dialog was
 * used before uninstalling them. The free functions insert master rows, count rows, make tables
 * refuse writes and run a test object on an off-screen display.
 */
#include "support/test_support.h"

#include "app/background_value.h"
#include "app/data_link.h"
#include "app/password_attempts.h"
#include "app/session.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/program_folder.h"
#include "data/schema.h"
#include "masterdata/customers.h"
#include "repair/ui/repair_ledger_screen.h"
#include "shell/ui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <QCoreApplication>
#include <QDir>

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {
// Fails the running test once with `text` (later failures of the same test
// would only repeat it).
void failTest(const QString& text) { QTest::qFail(qPrintable(text), __FILE__, __LINE__); }
}  // namespace

void ScriptedPrompter::expect(const QString& id, bool answer) { m_script.enqueue({id, answer}); }

bool ScriptedPrompter::ask(const Prompt& prompt) {
    // Every prompt is recorded before any check, so texts() and lastText() also show the questions
    // that fail the test.
    prompts << prompt;
    // Plain messages need no scripted answer and leave the queue untouched.
    if (prompt.kind == Prompt::Kind::Message)
        return true;
    // With the queue empty the question's text also goes to unexpected, so a test can see which
    // text caused the failure.
    if (m_script.isEmpty()) {
        unexpected << prompt.text;
        failTest(QStringLiteral("unexpected question %1: %2").arg(prompt.id, prompt.text));
        return false;
    }
    const Expected next = m_script.dequeue();
    // A mismatched id still uses up the scripted entry, so one question out of order also shifts
    // the comparison for every later question in the test.
    if (next.id != prompt.id) {
        unexpected << prompt.text;
        failTest(QStringLiteral("expected question %1, got %2: %3").arg(next.id, prompt.id, prompt.text));
        return false;
    }
    return next.answer;
}

QStringList ScriptedPrompter::texts() const {
    QStringList all;
    for (const Prompt& p : prompts)
        all << p.text;
    return all;
}

// Messages are left out, so the list holds only the ids of questions, unexpected ones included.
QStringList ScriptedPrompter::questionIds() const {
    QStringList ids;
    for (const Prompt& p : prompts)
        if (p.kind != Prompt::Kind::Message)
            ids << p.id;
    return ids;
}

void ScriptedPrompter::verifyFinished() {
    if (m_script.isEmpty())
        return;
    QStringList ids;
    for (const Expected& e : m_script)
        ids << e.id;
    // Clearing before failing keeps a second call, such as the destructor's after a test's own
    // check, from reporting the same leftovers again.
    m_script.clear();
    failTest(QStringLiteral("scripted answers never asked for: ") + ids.join(QStringLiteral(", ")));
}

void DialogScript::expect(const QString& objectName, std::function<void(QDialog&)> step) {
    m_steps.enqueue({objectName, std::move(step)});
}

int DialogScript::run(QDialog& dialog) {
    // The name is recorded before any check, so opened also lists dialogs that were unexpected or
    // out of order.
    opened << dialog.objectName();
    if (m_steps.isEmpty()) {
        failTest(QStringLiteral("unexpected dialog ") + dialog.objectName());
        return QDialog::Rejected;
    }
    const Step next = m_steps.dequeue();
    if (next.objectName != dialog.objectName()) {
        failTest(QStringLiteral("expected dialog %1, got %2").arg(next.objectName, dialog.objectName()));
        return QDialog::Rejected;
    }
    // The result is reset first so a value left from an earlier run of the same dialog object
    // cannot become this run's result.
    dialog.setResult(QDialog::Rejected);
    dialog.show();  // a dialog prepares itself for its mode when shown
    next.step(dialog);
    // A dialog the step left visible counts as Rejected whatever its result says; only a dialog
    // the step hid, for example through accept(), returns its own result.
    const int result = dialog.isVisible() ? QDialog::Rejected : dialog.result();
    // Hiding afterwards keeps a dialog the step left open from staying on screen during later
    // steps.
    dialog.hide();
    return result;
}

void DialogScript::verifyFinished() {
    if (m_steps.isEmpty())
        return;
    QStringList names;
    for (const Step& s : m_steps)
        names << s.objectName;
    m_steps.clear();
    // As with the prompter, the queue is emptied first so the leftovers are reported only once.
    failTest(QStringLiteral("scripted dialogs never opened: ") + names.join(QStringLiteral(", ")));
}

LogCapture::LogCapture() {
    // Each capture starts from an empty list; every message type is appended alike to the one
    // static list, so two captures alive at once would share their lines.
    lines().clear();
    // The handler in force before is kept so the destructor can put it back.
    m_previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
}

LogCapture::~LogCapture() { qInstallMessageHandler(m_previous); }

// A function-local static lets the capture-free lambda reach the list, because a QtMessageHandler
// is a plain function pointer.
QStringList& LogCapture::lines() {
    static QStringList captured;
    return captured;
}

void setText(QWidget* root, const QString& name, const QString& text) {
    // Line edits are searched before combo boxes, so a name that matches both resolves to the line
    // edit.
    if (auto* edit = root->findChild<QLineEdit*>(name)) {
        edit->setText(text);
        return;
    }
    if (auto* box = root->findChild<QComboBox*>(name)) {
        // An editable combo box takes the text as typed; a fixed one selects the item with that
        // text, and a text with no match sets index -1, leaving nothing selected.
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text));
        return;
    }
    failTest(QStringLiteral("no field ") + name);
}

void click(QWidget* root, const QString& name) {
    if (auto* button = root->findChild<QAbstractButton*>(name)) {
        button->click();
        return;
    }
    failTest(QStringLiteral("no button ") + name);
}

// The lookup order is line edit, label, combo box; the first class with a child of that name
// supplies the text.
QString fieldText(QWidget* root, const QString& name) {
    if (auto* e = root->findChild<QLineEdit*>(name))
        return e->text();
    if (auto* l = root->findChild<QLabel*>(name))
        return l->text();
    if (auto* b = root->findChild<QComboBox*>(name))
        return b->currentText();
    failTest(QStringLiteral("no field ") + name);
    // After the failure an empty string is returned so the caller still gets a value.
    return {};
}

// Each test makes the code-table rows it needs, so the template holds none
// of the starting lists; TestWorld::addStartingSet puts them back.
static void withoutStartingSet(Db& db) {
    for (const QString& table : schema::startingSetTables())
        db.exec(QStringLiteral("delete from ") + table);
}

QString templateDatabasePath() {
    // Both statics live for the whole test program: the file is built on the first call, later
    // calls return the same path, and the folder is removed only when the program ends.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = dir.filePath(QString::fromLatin1(Database::fileName));
        QString error;
        // A fixed moment is passed, so the template does not depend on when the tests run.
        if (!schema::createDatabaseFile(candidate, QDateTime(QDate(2024, 7, 1), QTime(9, 0)), &error))
            qFatal("cannot build the test database: %s", qPrintable(error));
        Database upgraded;
        if (!upgraded.open(dir.path(), QStringLiteral("template-upgrade")))
            qFatal("cannot open the test database");
        // The start-up upgrade runs once here, so every copy already holds what the program would
        // leave after upgrading.
        const QStringList failures = schema::upgrade(upgraded);
        if (!failures.isEmpty())
            qFatal("upgrade failed: %s", qPrintable(failures.join(QLatin1Char(';'))));
        withoutStartingSet(upgraded);
        // A truncating checkpoint writes the write-ahead log back into the main file and empties
        // it, so copying that single file captures every change.
        upgraded.exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        upgraded.close();
        // path is set only after every step succeeded; each failure ends the program through
        // qFatal.
        path = candidate;
    }
    return path;
}

// Any value other than exactly postgres, an unset variable included, selects SQLite.
Engine testEngine() { return qgetenv("GARAGE_TEST_ENGINE") == "postgres" ? Engine::PostgreSQL : Engine::SQLite; }

bool onServerEngine() { return testEngine() == Engine::PostgreSQL; }

ServerLink testServerLink(const QString& database) {
    ServerLink link;
    link.host = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
    // An unset, zero or non-numeric PGPORT gives 5432.
    link.port = qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432;
    link.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
    link.password = qEnvironmentVariable("PGPASSWORD");
    link.database = database;
    // The tests' server (pg_virtualenv's) has no TLS; the plain link still
    // uses TLS where a server offers it.
    link.security = LinkSecurity::Plain;
    return link;
}

namespace {

// A test program run for the server engine without a server is skipped as a
// whole (CTest's skip status), not failed.
const bool g_serverChecked = [] {
    // This runs while the file's statics are initialised, so a server-engine run without PGHOST
    // exits before any test object is built.
    if (qgetenv("GARAGE_TEST_ENGINE") == "postgres" && qEnvironmentVariableIsEmpty("PGHOST")) {
        std::fprintf(stderr, "no PostgreSQL server (PGHOST) for the server-engine run: skipped\n");
        std::exit(77);
    }
    return true;
}();

// The server's databases of this test program: a template built once, and a
// fresh copy of it for each test, dropped when the test ends.
class ServerDatabases {
public:
    static ServerDatabases& instance() {
        // The instance is created on first use, with its admin connection, and destroyed when the
        // program exits, which drops the template.
        static ServerDatabases databases;
        return databases;
    }
    QString fresh() {
        ensureTemplate();
        // Names join the process id and a running count, e.g. garage_t_4321_1 and then
        // garage_t_4321_2, so test programs running side by side and successive tests do not
        // clash.
        const QString name = QStringLiteral("garage_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_count);
        m_admin.exec(QStringLiteral("create database %1 template %2").arg(name, m_template));
        return name;
    }
    void drop(const QString& name) {
        try {
            // with (force) also ends sessions still connected to the database; a failure is only
            // logged, so the destructor's cleanup does not throw.
            m_admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
        } catch (const SqlError& e) {
            qWarning("cannot drop %s: %s", qPrintable(name), e.what());
        }
    }
    ~ServerDatabases() {
        if (!m_template.isEmpty())
            drop(m_template);
    }

private:
    ServerDatabases() {
        // Without the maintenance connection no test can get a database, so failing here ends the
        // program.
        if (!m_admin.openServer(testServerLink(), QStringLiteral("test-admin")))
            qFatal("cannot reach the test server: %s", qPrintable(m_admin.lastError()));
    }
    void ensureTemplate() {
        if (!m_template.isEmpty())
            return;
        const QString name = QStringLiteral("garage_tpl_%1").arg(QCoreApplication::applicationPid());
        // A template left over from an earlier run that had the same process id is dropped first.
        m_admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
        // Texts in code-point order, as on the embedded engine.
        m_admin.exec(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                         .arg(name));
        {
            // The block closes the template connection before any clone is made, because
            // PostgreSQL refuses to copy a template database while other sessions are connected to
            // it.
            Database db;
            if (!db.openServer(testServerLink(name), QStringLiteral("test-template")))
                qFatal("cannot open the test template: %s", qPrintable(db.lastError()));
            QString error;
            if (!schema::createServerSchema(db, QDateTime(QDate(2024, 7, 1), QTime(9, 0)), &error))
                qFatal("cannot build the test database: %s", qPrintable(error));
            const QStringList failures = schema::upgrade(db);
            if (!failures.isEmpty())
                qFatal("upgrade failed: %s", qPrintable(failures.join(QLatin1Char(';'))));
            withoutStartingSet(db);
        }
        // m_template is set only after the build finished, so the destructor drops only a finished
        // template.
        m_template = name;
    }
    Database m_admin;
    QString m_template;
    int m_count = 0;
};

}  // namespace

TestWorld::TestWorld() {
    // The program folder is pointed at this test's temporary folder first, so everything that
    // resolves paths from it, datalink::store included, writes there.
    programfolder::set(m_dir.path());
    if (onServerEngine()) {
        m_serverDatabase = ServerDatabases::instance().fresh();
        if (!m_db.openServer(testServerLink(m_serverDatabase), QStringLiteral("test-main")))
            qFatal("cannot open the test database: %s", qPrintable(m_db.lastError()));
        // The folder is linked to the test's server database, as a linked
        // workstation is: a module the program opens itself finds it.
        if (!datalink::store(testServerLink(m_serverDatabase)))
            qFatal("cannot store the test's server link");
    } else {
        const QString target = m_dir.filePath(QString::fromLatin1(Database::fileName));
        if (!QFile::copy(templateDatabasePath(), target))
            qFatal("cannot copy the test database");
        // Owner read and write are set on the copy so the database in it can be opened for
        // writing.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        if (!m_db.open(m_dir.path(), QStringLiteral("test-main")))
            qFatal("cannot open the test database: %s", qPrintable(m_db.lastError()));
    }
    // These settings are process-wide; the destructor resets each of them.
    setDm(&m_db);
    attempts::reset();
    seams::install(&prompter);
    seams::install(&files);
    seams::install(&shell);
    seams::install(&clock);
    // Each dialog opened through modal is handed to this world's dialog script.
    modal::setRunner([this](QDialog& d) { return dialogs.run(d); });
    ListScreen::setTypingDelay(0);
    BackgroundValue::setInPlace(true);
    // Each test starts signed out and signs in explicitly with signIn().
    session::signOut();
}

TestWorld::~TestWorld() {
    // Leftover scripted answers and dialogs are reported first, while the test is still the
    // running one.
    prompter.verifyFinished();
    dialogs.verifyFinished();
    modal::setRunner(nullptr);
    seams::install(static_cast<Prompter*>(nullptr));
    seams::install(static_cast<FileDialogs*>(nullptr));
    seams::install(static_cast<Shell*>(nullptr));
    seams::install(static_cast<Clock*>(nullptr));
    // LockWait is cleared too although the constructor installs none, which removes any a test
    // installed.
    seams::install(static_cast<LockWait*>(nullptr));
    setDm(nullptr);
    session::signOut();
    // The connection is closed before the test's server database is dropped.
    m_db.close();
    if (!m_serverDatabase.isEmpty())
        ServerDatabases::instance().drop(m_serverDatabase);
}

QString TestWorld::file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

bool TestWorld::openConnection(Database& into, const QString& name) const {
    // The file engine opens the folder's copy, and the server engine connects to this test's own
    // database, so both see the same data as db().
    return m_serverDatabase.isEmpty() ? into.open(m_dir.path(), name)
                                      : into.openServer(testServerLink(m_serverDatabase), name);
}

std::unique_ptr<Database> TestWorld::secondConnection(const QString& name) {
    auto other = std::make_unique<Database>();
    if (!openConnection(*other, name))
        qFatal("cannot open a second connection");
    return other;
}

void TestWorld::signIn(const QString& xh, const QString& name) { session::signIn({xh, name}); }

void TestWorld::addStartingSet() { schema::addStartingSet(m_db); }

void insertRow(Db& db, const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    SqlParams params;
    int i = 0;
    // Parameters are numbered in the map's key order, e.g. {a: 1, b: 2} gives insert into t(a,b)
    // values(:p0,:p1); table and column names go into the statement text as given.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
        names << it.key();
        marks << QStringLiteral(":p%1").arg(i);
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    db.exec(QStringLiteral("insert into %1(%2) values(%3)")
                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
}

bool isTotalsRow(const SqlTable& rows, int row) {
    // Rows out of range and empty rows are not totals rows; the first cell is trimmed before the
    // comparison.
    return row >= 0 && row < rows.rowCount() && !rows.rows[row].isEmpty() &&
           rows.rows[row].first().toString().trimmed() == QStringLiteral("合计");
}

int countRows(Db& db, const QString& table, const QString& where, const SqlParams& params) {
    QString statement = QStringLiteral("select count(*) from ") + table;
    // where goes into the statement as written, its placeholders bound from params; an empty where
    // counts the whole table.
    if (!where.isEmpty())
        statement += QStringLiteral(" where ") + where;
    return db.scalar(statement, params).toInt();
}

void refuseWrites(Db& db, const QString& table, const QString& when) {
    // The name joins table and event, e.g. refuse_khinfo_insert, so one table can refuse several
    // events at once.
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, when);
    if (db.engine() == Engine::PostgreSQL) {
        // On PostgreSQL a trigger must call a function, so one shared raising function is created
        // or replaced first.
        db.exec(QStringLiteral("create or replace function garage_test_refuse() returns trigger language plpgsql as "
                               "$$ begin raise exception 'refused'; end $$"));
        db.exec(QStringLiteral("create trigger %1 before %2 on %3 for each row execute function garage_test_refuse()")
                    .arg(name, when, table));
        return;
    }
    // On SQLite a temp trigger raises the error itself and exists only for this connection.
    db.exec(QStringLiteral("create temp trigger %1 before %2 on %3 begin select raise(abort, 'refused'); end")
                .arg(name, when, table));
}

namespace {
void insertWith(Db& db, const QString& table, QVariantMap values, const QVariantMap& more) {
    // values is a copy taken by value, so entries of more replace defaults of the same name
    // without touching the caller's map.
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        values.insert(it.key(), it.value());
    insertRow(db, table, values);
}
}  // namespace

void addCustomer(Db& db, const QString& code, const QString& name, const QVariantMap& more) {
    insertWith(db, QStringLiteral("khinfo"),
               {{QStringLiteral("khcode"), code},
                {QStringLiteral("khmc"), name},
                {QStringLiteral("khpinyin"), customers::mnemonicOf(name)}},
               more);
}

void addVehicle(Db& db, const QString& plate, const QString& ownerCode, const QVariantMap& more) {
    insertWith(db, QStringLiteral("carinfo"),
               {{QStringLiteral("cpcode"), plate}, {QStringLiteral("khcode"), ownerCode}}, more);
}

void addPart(Db& db, const QString& code, const QString& origin, const QVariantMap& more) {
    // Each part gets the same name and 是 in useys unless more overrides them.
    insertWith(db, QStringLiteral("pjdata"),
               {{QStringLiteral("pjcode"), code},
                {QStringLiteral("parea"), origin},
                {QStringLiteral("pjname"), QStringLiteral("刹车片")},
                {QStringLiteral("useys"), QStringLiteral("是")}},
               more);
}

void addSupplier(Db& db, const QString& code, const QString& name, const QVariantMap& more) {
    insertWith(db, QStringLiteral("gysinfo"), {{QStringLiteral("gcode"), code}, {QStringLiteral("gname"), name}}, more);
}

void addEmployee(Db& db, int number, const QString& name, const QVariantMap& more) {
    insertWith(db, QStringLiteral("employee"), {{QStringLiteral("rycode"), number}, {QStringLiteral("ryname"), name}},
               more);
}

void addDepot(Db& db, int code, const QString& name) {
    insertRow(db, QStringLiteral("depot"), {{QStringLiteral("kfcode"), code}, {QStringLiteral("kfname"), name}});
}

Decimal d(const QString& text) {
    const std::optional<Decimal> value = Decimal::parse(text);
    // Text that does not parse stops the whole test program through qFatal, not only the running
    // test.
    if (!value)
        qFatal("not a decimal: \"%s\"", qPrintable(text));
    return *value;
}

void addInvoiceType(Db& db, const QString& name, double rate) {
    insertRow(db, QStringLiteral("fplbxx"), {{QStringLiteral("fplb"), name}, {QStringLiteral("shl"), rate}});
}

void addStock(Db& db, const QString& part, const QString& origin, int depot, double qty, double cost,
              const QVariantMap& more) {
    insertWith(db, QStringLiteral("pjkctabx"),
               {{QStringLiteral("pjcode"), part},
                {QStringLiteral("parea"), origin},
                {QStringLiteral("kfcode"), depot},
                {QStringLiteral("qty"), qty},
                {QStringLiteral("costprice"), cost}},
               more);
}

void addRepairOrder(Db& db, const QString& wxNo, const QString& wxjd, const QVariantMap& more) {
    insertWith(db, QStringLiteral("wx_receive"),
               {{QStringLiteral("wx_no"), wxNo},
                {QStringLiteral("wx_date"), QStringLiteral("2024-07-14 08:00:00")},
                {QStringLiteral("cpcode"), QStringLiteral("京A12345")},
                {QStringLiteral("khmc"), QStringLiteral("张三")},
                {QStringLiteral("wxjd"), wxjd}},
               more);
}

RepairLedgerScreen* showInLedger(MainWindow& frame, const QString& wxNo) {
    frame.operatorSignedIn();
    frame.show();
    // The ledger is opened through the main window's own action and then located by
    // openRepairLedger.
    frame.runAction(QStringLiteral("wxywcx"));
    RepairLedgerScreen* ledger = openRepairLedger();
    // Null when no ledger opened or it could not show the order.
    return ledger && ledger->showOrder(wxNo) ? ledger : nullptr;
}

int runOnScreenOf(int argc, char* argv[], int width, int height, const std::function<int()>& run) {
    // The folder is destroyed after the application, because locals are destroyed in reverse
    // order, so the configuration file stays readable for the whole run.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    // A configuration that cannot be written returns 1, a failing exit status, without running any
    // test.
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                   "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    // The variable is set before QApplication is built, because the platform and its screen
    // configuration are chosen during that construction.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    return run();
}
