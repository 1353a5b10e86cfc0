/*
 * Keeps print templates as rows of zprin, found by trimmed name or by rowid, and enforces the
 * store's rules: names are non-empty and unique, and base templates cannot be deleted. Every write
 * (add, save, remove, restoreDelivered) runs its statements inside posting::run under a failure
 * message. add and remove repeat their checks there against the rows as they stand at that moment,
 * so a check the editor ran earlier need not still hold. Delivered templates come from the
 * program's resource folder, which both lists the restorable names and supplies their sources.
 */
#include "reports/print_templates.h"

#include "data/posting.h"

#include <QDir>
#include <QFile>

namespace printtemplates {

// Built once on first call and shared by every later caller.
const QStringList& baseTemplateNames() {
    static const QStringList names = {
        QStringLiteral("接待单"),           QStringLiteral("结算单"),           QStringLiteral("领料单"),
        QStringLiteral("派工单"),           QStringLiteral("入库单（普通票）"), QStringLiteral("入库单（增值票）"),
        QStringLiteral("销售单（普通票）"), QStringLiteral("销售单（增值票）"),
    };
    return names;
}

// Trimming makes " 结算单 " count as a base template, matching how names are stored and looked up.
bool isBaseTemplate(const QString& name) { return baseTemplateNames().contains(name.trimmed()); }

QString variantName(const QString& baseName, double taxRate) {
    // Only a rate above zero picks the VAT variant: 0.13 gives "销售单（增值票）", while 0 or a negative
    // rate gives "（普通票）".
    return baseName.trimmed() + (taxRate > 0 ? QStringLiteral("（增值票）") : QStringLiteral("（普通票）"));
}

QList<TemplateRow> list(Db& db) {
    // Ordering by rowid lists templates in the order they were inserted.
    const SqlTable t = db.select(QStringLiteral("select rowid as id, bbmc from zprin order by rowid"));
    QList<TemplateRow> rows;
    for (int r = 0; r < t.rowCount(); ++r)
        rows.append({t.value(r, QStringLiteral("id")).toLongLong(), t.value(r, QStringLiteral("bbmc")).toString()});
    return rows;
}

std::optional<QByteArray> load(Db& db, const QString& name) {
    // trim() on the stored column also matches rows saved with surrounding spaces; when several
    // rows match, "order by rowid limit 1" returns the oldest.
    const SqlTable t = db.select(QStringLiteral("select bbmb from zprin where trim(bbmc)=:n order by rowid limit 1"),
                                 {{QStringLiteral("n"), name.trimmed()}});
    if (t.isEmpty())
        return std::nullopt;
    return t.value(0, QStringLiteral("bbmb")).toByteArray();
}

std::optional<QByteArray> loadById(Db& db, qint64 id) {
    const SqlTable t =
        db.select(QStringLiteral("select bbmb from zprin where rowid=:id"), {{QStringLiteral("id"), id}});
    if (t.isEmpty())
        return std::nullopt;
    return t.value(0, QStringLiteral("bbmb")).toByteArray();
}

Outcome checkNewName(Db& db, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Outcome::failure(QStringLiteral("必须输入报表名称才能新增。"));
    // Both sides are compared trimmed, so "A " and "A" count as the same name.
    if (db.exists(QStringLiteral("select 1 from zprin where trim(bbmc)=:n"), {{QStringLiteral("n"), trimmed}}))
        return Outcome::failure(QStringLiteral("报表名称“%1”已经存在，不能重复增加。").arg(trimmed));
    return Outcome::success();
}

Outcome add(Database& db, const QString& name, const QByteArray& source) {
    return posting::run(db, QStringLiteral("保存失败。"), [&]() -> Outcome {
        // Checked again inside the write, because a row of that name may have been added since the
        // editor's own check.
        const Outcome check = checkNewName(db, name);
        if (!check)
            return check;
        db.exec(QStringLiteral("insert into zprin(bbmc,bbmb) values(:n,:b)"),
                {{QStringLiteral("n"), name.trimmed()}, {QStringLiteral("b"), source}});
        return Outcome::success();
    });
}

Outcome save(Database& db, qint64 id, const QByteArray& source) {
    return posting::run(db, QStringLiteral("保存失败。"), [&]() -> Outcome {
        const int changed = db.exec(QStringLiteral("update zprin set bbmb=:b where rowid=:id"),
                                    {{QStringLiteral("b"), source}, {QStringLiteral("id"), id}});
        // rowid identifies at most one row, so the count is 0 or 1; 0 means the row was deleted in
        // the meantime.
        if (changed != 1)
            return Outcome::failure(QStringLiteral("保存失败：报表已经不存在。"));
        return Outcome::success();
    });
}

Outcome checkDelete(const QString& name) {
    if (isBaseTemplate(name))
        return Outcome::failure(QStringLiteral("基础报表不能删除。"));
    return Outcome::success();
}

Outcome remove(Database& db, qint64 id) {
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // The rule is applied to the stored name, not to whatever name the caller shows.
        const QString name =
            db.scalar(QStringLiteral("select bbmc from zprin where rowid=:id"), {{QStringLiteral("id"), id}})
                .toString();
        const Outcome check = checkDelete(name);
        if (!check)
            return check;
        db.exec(QStringLiteral("delete from zprin where rowid=:id"), {{QStringLiteral("id"), id}});
        return Outcome::success();
    });
}

namespace {
// The delivered templates are resources of the program, one file per
// template named after it.
const QString deliveredFolder = QStringLiteral(":/templates");
}  // namespace

QStringList deliveredNames() {
    QStringList names;
    // completeBaseName drops the final suffix, so "结算单.html" is listed as "结算单"; QDir::Name sorts
    // the list.
    for (const QFileInfo& info : QDir(deliveredFolder).entryInfoList(QDir::Files, QDir::Name))
        names << info.completeBaseName();
    return names;
}

std::optional<QByteArray> deliveredSource(const QString& name) {
    const QString trimmed = name.trimmed();
    // Only names found among the folder's files are opened.
    if (trimmed.isEmpty() || !deliveredNames().contains(trimmed))
        return std::nullopt;
    // The file is looked up as name plus ".html", so a listed file with another suffix fails to
    // open and yields nothing.
    QFile file(deliveredFolder + QLatin1Char('/') + trimmed + QStringLiteral(".html"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

Outcome restoreDelivered(Database& db, const QString& name) {
    const QString trimmed = name.trimmed();
    const std::optional<QByteArray> source = deliveredSource(trimmed);
    if (!source)
        return Outcome::failure(QStringLiteral("报表“%1”不是系统提供的报表，没有默认格式可以恢复。").arg(trimmed));
    return posting::run(db, QStringLiteral("恢复失败。"), [&]() -> Outcome {
        // An old database may hold the name twice: every copy is restored.
        const int changed = db.exec(QStringLiteral("update zprin set bbmb=:b where trim(bbmc)=:n"),
                                    {{QStringLiteral("b"), *source}, {QStringLiteral("n"), trimmed}});
        // No row matched, meaning the template was deleted, so it is inserted again under the
        // trimmed name.
        if (changed == 0)
            db.exec(QStringLiteral("insert into zprin(bbmc,bbmb) values(:n,:b)"),
                    {{QStringLiteral("n"), trimmed}, {QStringLiteral("b"), *source}});
        return Outcome::success(QStringLiteral("报表“%1”已恢复为系统提供的默认格式。").arg(trimmed));
    });
}

}  // namespace printtemplates
