#include "masterdata/warehouses.h"
#include "data/transaction.h"

#include <cmath>

namespace {
const QString kBandRule = QStringLiteral("名称不能为空，起始金额不能大于截止金额。");
const QString kRepeated = QStringLiteral("仓库设置完全重复，请重新设置。");

bool same(double a, double b) { return std::fabs(a - b) < 1e-9; }

Outcome checkBand(const SqlTable& loaded, const WarehouseBand& band, qint64 exceptRowId) {
    if (band.name.trimmed().isEmpty() || band.lower > band.upper)
        return Outcome::failure(kBandRule);
    for (int r = 0; r < loaded.rowCount(); ++r) {
        if (loaded.value(r, QStringLiteral("rowid")).toLongLong() == exceptRowId)
            continue;
        if (loaded.text(r, QStringLiteral("kfname")) == band.name.trimmed() &&
            same(loaded.number(r, QStringLiteral("ks_je")), band.lower) &&
            same(loaded.number(r, QStringLiteral("js_je")), band.upper))
            return Outcome::failure(kRepeated);
    }
    return Outcome::success();
}

SqlParams bandParams(const WarehouseBand& b) {
    return {{"kfname", b.name.trimmed()}, {"ks", b.lower},      {"js", b.upper},  {"pf", b.wholesale},
            {"xs", b.retail},             {"ll", b.requisition}, {"dl", b.claim}};
}
}  // namespace

namespace warehouses {

SqlTable load(const Db& db) {
    return db.select(QStringLiteral("select rowid, * from depot where kfcode<>-1 order by kfcode"));
}

NameNumber numberForName(const SqlTable& loaded, const QString& name) {
    NameNumber n;
    for (int r = 0; r < loaded.rowCount(); ++r) {
        if (loaded.text(r, QStringLiteral("kfname")) == name.trimmed()) {
            n.kfcode = loaded.value(r, QStringLiteral("kfcode")).toInt();
            n.existing = true;
            return n;
        }
    }
    n.kfcode = loaded.isEmpty() ? 1 : loaded.value(loaded.rowCount() - 1, QStringLiteral("kfcode")).toInt() + 1;
    return n;
}

Outcome parseBand(const QString& name, const QString& lower, const QString& upper, const QString& wholesale,
                  const QString& retail, const QString& requisition, const QString& claim, WarehouseBand& out) {
    struct Item {
        const QString& text;
        double* target;
        const char16_t* caption;
    };
    const Item items[] = {{lower, &out.lower, u"起始金额"},   {upper, &out.upper, u"截止金额"},
                          {wholesale, &out.wholesale, u"批发价"}, {retail, &out.retail, u"零售价"},
                          {requisition, &out.requisition, u"领料价"}, {claim, &out.claim, u"索赔价"}};
    out.name = name.trimmed();
    for (const Item& i : items) {
        bool ok = false;
        const double v = i.text.trimmed().toDouble(&ok);
        if (!ok)
            return Outcome::failure(QString::fromUtf16(i.caption) + QStringLiteral("不是有效的数字。"));
        *i.target = v;
    }
    return Outcome::success();
}

Outcome addBand(Tdm& db, const SqlTable& loaded, int kfcode, const WarehouseBand& band) {
    if (Outcome o = checkBand(loaded, band, -1); !o)
        return o;
    try {
        WriteTransaction tx(db);
        SqlParams p = bandParams(band);
        p.insert(QStringLiteral("kfcode"), kfcode);
        db.exec(QStringLiteral("insert into depot(kfcode,kfname,ks_je,js_je,pfjjv,xsjjv,lljjv,dljjv) "
                               "values(:kfcode,:kfname,:ks,:js,:pf,:xs,:ll,:dl)"),
                p);
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("新增失败。"));
    }
    return Outcome::success();
}

Outcome modifyBand(Tdm& db, const SqlTable& loaded, int kfcode, double rememberedLower, const WarehouseBand& band,
                   bool* changed) {
    if (changed)
        *changed = false;
    qint64 rowId = -1;
    for (int r = 0; r < loaded.rowCount() && rowId < 0; ++r)
        if (loaded.value(r, QStringLiteral("kfcode")).toInt() == kfcode &&
            same(loaded.number(r, QStringLiteral("ks_je")), rememberedLower))
            rowId = loaded.value(r, QStringLiteral("rowid")).toLongLong();
    if (Outcome o = checkBand(loaded, band, rowId); !o)
        return o;
    if (rowId < 0)
        return Outcome::failure(bandMissing);
    try {
        WriteTransaction tx(db);
        SqlParams p = bandParams(band);
        p.insert(QStringLiteral("id"), rowId);
        const int n = db.exec(QStringLiteral("update depot set kfname=:kfname,ks_je=:ks,js_je=:js,pfjjv=:pf,"
                                             "xsjjv=:xs,lljjv=:ll,dljjv=:dl where rowid=:id and kfcode<>-1"),
                              p);
        // Deleted meanwhile by another workstation: nothing was saved.
        if (n == 0)
            return Outcome::failure(bandMissing);
        tx.commit();
        if (changed)
            *changed = true;
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("修改失败。"));
    }
    return Outcome::success();
}

Outcome checkDeletable(const Db& db, int kfcode) {
    const QVariant sl = db.scalar(
        QStringLiteral("select sum(qty) as sl from pjkctabx where kfcode=:kfh and qty>0"), {{"kfh", kfcode}});
    if (!sl.isNull() && sl.toDouble() > 0)
        return Outcome::failure(QStringLiteral("存在库存，不能删除。"));
    return Outcome::success();
}

Outcome deleteBand(Tdm& db, int kfcode, qint64 rowId) {
    try {
        WriteTransaction tx(db);
        // Stock may have arrived since the question was asked.
        if (Outcome o = checkDeletable(db, kfcode); !o)
            return o;
        db.exec(QStringLiteral("delete from depot where rowid=:id and kfcode<>-1"), {{"id", rowId}});
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("删除失败。"));
    }
    return Outcome::success();
}

}  // namespace warehouses
