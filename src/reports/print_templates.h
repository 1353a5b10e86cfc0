#pragma once
// The template store: one row of zprin per print template (bbmc = name,
// bbmb = the template's HTML bytes). Names are kept trimmed and unique, and
// the base templates that the document screens print with cannot be deleted.

#include "data/database.h"
#include "data/outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace printtemplates {

// The templates every installation keeps ("结算单", "销售单（普通票）", ...).
const QStringList& baseTemplateNames();
// True when the trimmed name is one of the base templates.
bool isBaseTemplate(const QString& name);

// "销售单" + the invoice variant: "（增值票）" when the tax rate is above 0,
// otherwise "（普通票）".
QString variantName(const QString& baseName, double taxRate);

struct TemplateRow {
    qint64 id = 0;  // the row's identity in zprin
    QString name;
};
// Every stored template in the order it was added.
QList<TemplateRow> list(Db& db);

// The template stored under the (trimmed) name; the first one when an old
// database holds several rows of that name.
std::optional<QByteArray> load(Db& db, const QString& name);
std::optional<QByteArray> loadById(Db& db, qint64 id);

// Checks a new name before the editor opens: not empty, not taken.
Outcome checkNewName(Db& db, const QString& name);
// Stores a new template under the trimmed name (same checks as above).
Outcome add(Database& db, const QString& name, const QByteArray& source);
// Replaces the source of an existing template.
Outcome save(Database& db, qint64 id, const QByteArray& source);
// The base-template rule, checked before the deletion is confirmed.
Outcome checkDelete(const QString& name);
// Deletes the template row after the base-template rule, checked again on
// the stored name (in a transaction; "删除失败。" on error).
Outcome remove(Database& db, qint64 id);

// The templates delivered with the program (every base template among
// them), as the database is first built with them.
QStringList deliveredNames();
std::optional<QByteArray> deliveredSource(const QString& name);
// Puts a delivered template back in its delivered form: its row is
// rewritten (or added again when it was deleted). Another name:
// "报表“<name>”不是系统提供的报表，没有默认格式可以恢复。"
Outcome restoreDelivered(Database& db, const QString& name);

}  // namespace printtemplates
