#include "support/test_support.h"
#include "app/session.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/program_folder.h"
#include "data/schema.h"
#include "masterdata/customers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <QDir>
#include <QFile>

namespace {
// Fails the running test once with `text` (later failures of the same test
// would only repeat it).
void failTest(const QString& text) { QTest::qFail(qPrintable(text), __FILE__, __LINE__); }
}  // namespace

void ScriptedPrompter::expect(const QString& id, bool answer) { m_script.enqueue({id, answer}); }

bool ScriptedPrompter::ask(const Prompt& prompt) {
    prompts << prompt;
    if (prompt.kind == Prompt::Kind::Message)
        return true;
    if (m_script.isEmpty()) {
        unexpected << prompt.text;
        failTest(QStringLiteral("unexpected question %1: %2").arg(prompt.id, prompt.text));
        return false;
    }
    const Expected next = m_script.dequeue();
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
    m_script.clear();
    failTest(QStringLiteral("scripted answers never asked for: ") + ids.join(QStringLiteral(", ")));
}

void DialogScript::expect(const QString& objectName, std::function<void(QDialog&)> step) {
    m_steps.enqueue({objectName, std::move(step)});
}

int DialogScript::run(QDialog& dialog) {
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
    dialog.setResult(QDialog::Rejected);
    dialog.show();  // a dialog prepares itself for its mode when shown
    next.step(dialog);
    const int result = dialog.isVisible() ? QDialog::Rejected : dialog.result();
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
    failTest(QStringLiteral("scripted dialogs never opened: ") + names.join(QStringLiteral(", ")));
}

LogCapture::LogCapture() {
    lines().clear();
    m_previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
}

LogCapture::~LogCapture() { qInstallMessageHandler(m_previous); }

QStringList& LogCapture::lines() {
    static QStringList captured;
    return captured;
}

void setText(QWidget* root, const QString& name, const QString& text) {
    if (auto* edit = root->findChild<QLineEdit*>(name)) {
        edit->setText(text);
        return;
    }
    if (auto* box = root->findChild<QComboBox*>(name)) {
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

QString fieldText(QWidget* root, const QString& name) {
    if (auto* e = root->findChild<QLineEdit*>(name))
        return e->text();
    if (auto* l = root->findChild<QLabel*>(name))
        return l->text();
    if (auto* b = root->findChild<QComboBox*>(name))
        return b->currentText();
    failTest(QStringLiteral("no field ") + name);
    return {};
}

QString templateDatabasePath() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = dir.filePath(QString::fromLatin1(Database::fileName));
        QString error;
        if (!schema::createDatabaseFile(candidate, QDateTime(QDate(2024, 7, 1), QTime(9, 0)), &error))
            qFatal("cannot build the test database: %s", qPrintable(error));
        Database upgraded;
        if (!upgraded.open(dir.path(), QStringLiteral("template-upgrade")))
            qFatal("cannot open the test database");
        const QStringList failures = schema::upgrade(upgraded);
        if (!failures.isEmpty())
            qFatal("upgrade failed: %s", qPrintable(failures.join(QLatin1Char(';'))));
        upgraded.exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        upgraded.close();
        path = candidate;
    }
    return path;
}

TestWorld::TestWorld() {
    const QString target = m_dir.filePath(QString::fromLatin1(Database::fileName));
    if (!QFile::copy(templateDatabasePath(), target))
        qFatal("cannot copy the test database");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    programfolder::set(m_dir.path());
    if (!m_db.open(m_dir.path(), QStringLiteral("test-main")))
        qFatal("cannot open the test database: %s", qPrintable(m_db.lastError()));
    setDm(&m_db);
    seams::install(&prompter);
    seams::install(&files);
    seams::install(&shell);
    seams::install(&clock);
    modal::setRunner([this](QDialog& d) { return dialogs.run(d); });
    ListScreen::setTypingDelay(0);
    session::signOut();
}

TestWorld::~TestWorld() {
    prompter.verifyFinished();
    dialogs.verifyFinished();
    modal::setRunner(nullptr);
    seams::install(static_cast<Prompter*>(nullptr));
    seams::install(static_cast<FileDialogs*>(nullptr));
    seams::install(static_cast<Shell*>(nullptr));
    seams::install(static_cast<Clock*>(nullptr));
    setDm(nullptr);
    session::signOut();
    m_db.close();
}

QString TestWorld::file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

std::unique_ptr<Database> TestWorld::secondConnection(const QString& name) {
    auto other = std::make_unique<Database>();
    if (!other->open(m_dir.path(), name))
        qFatal("cannot open a second connection");
    return other;
}

void TestWorld::signIn(const QString& xh, const QString& name) { session::signIn({xh, name}); }

void insertRow(Db& db, const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    SqlParams params;
    int i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
        names << it.key();
        marks << QStringLiteral(":p%1").arg(i);
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    db.exec(QStringLiteral("insert into %1(%2) values(%3)")
                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
}

int countRows(Db& db, const QString& table, const QString& where, const SqlParams& params) {
    QString statement = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        statement += QStringLiteral(" where ") + where;
    return db.scalar(statement, params).toInt();
}

namespace {
void insertWith(Db& db, const QString& table, QVariantMap values, const QVariantMap& more) {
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
