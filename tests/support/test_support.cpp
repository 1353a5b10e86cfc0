#include "support/test_support.h"
#include "app/session.h"
#include "data/program_folder.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>

void ScriptedPrompter::message(const QString& text, const QString& caption, MessageIcon icon) {
    prompts << RecordedPrompt{QStringLiteral("message"), text, caption, icon};
}

bool ScriptedPrompter::confirm(const QString& text, const QString& caption, MessageIcon icon) {
    prompts << RecordedPrompt{QStringLiteral("confirm"), text, caption, icon};
    if (m_answers.isEmpty()) {
        unexpected << text;
        return false;
    }
    return m_answers.dequeue();
}

bool ScriptedPrompter::askYesNo(const QString& text, const QString& caption, MessageIcon icon, bool) {
    prompts << RecordedPrompt{QStringLiteral("yesno"), text, caption, icon};
    if (m_answers.isEmpty()) {
        unexpected << text;
        return false;
    }
    return m_answers.dequeue();
}

QStringList ScriptedPrompter::texts() const {
    QStringList all;
    for (const RecordedPrompt& p : prompts)
        all << p.text;
    return all;
}

QString templateDatabasePath() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = dir.filePath(QString::fromLatin1(Tdm::fileName));
        QString error;
        if (!schema::createDatabaseFile(candidate, QDateTime(QDate(2024, 7, 1), QTime(9, 0)), &error))
            qFatal("cannot build the test database: %s", qPrintable(error));
        Tdm upgraded;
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
    const QString target = m_dir.filePath(QString::fromLatin1(Tdm::fileName));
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
    session::signOut();
}

TestWorld::~TestWorld() {
    seams::install(static_cast<Prompter*>(nullptr));
    seams::install(static_cast<FileDialogs*>(nullptr));
    seams::install(static_cast<Shell*>(nullptr));
    seams::install(static_cast<Clock*>(nullptr));
    setDm(nullptr);
    session::signOut();
    m_db.close();
}

QString TestWorld::file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

std::unique_ptr<Tdm> TestWorld::secondConnection(const QString& name) {
    auto other = std::make_unique<Tdm>();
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
    db.exec(QStringLiteral("insert into %1(%2) values(%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
}

int countRows(Db& db, const QString& table, const QString& where, const SqlParams& params) {
    QString statement = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        statement += QStringLiteral(" where ") + where;
    return db.scalar(statement, params).toInt();
}
