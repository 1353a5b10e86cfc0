/*
 * Validates and writes the price-band rows of table depot for the warehouse dialog. load lists the
 * rows, numberForName picks the warehouse number for a name, and parseBand turns the dialog's
 * texts into a WarehouseBand. addBand, modifyBand and deleteBand each do their work inside
 * posting::run, and each repeats its check there before writing. Every statement skips rows whose
 * kfcode is -1.
 */
#include "masterdata/warehouses.h"
#include "app/field_rules.h"
#include "data/posting.h"

namespace {
const QString kRepeated = QStringLiteral("仓库设置完全重复，请重新设置。");

// Every amount and factor is bound through this wrapper, so the check's lookup and the writes
// carry the same Decimal value.
QVariant bound(Decimal d) { return QVariant::fromValue(d); }

// The band's own rules, each message naming the field and its value: a
// name, no amount or factor below zero, the start not above the end.
Outcome checkBandValues(const WarehouseBand& band) {
    if (band.name.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("仓库名称不能为空。"));
    // This runs after the emptiness test, so a blank name gets its own message before the general
    // name rules apply.
    if (Outcome o = fieldrules::check({{fieldrules::Kind::Name, QStringLiteral("仓库名称"), band.name}}); !o)
        return o;
    // The array's order decides which field is reported first: with lower -1 and retail -2, only
    // the start amount is named.
    const std::pair<const char16_t*, Decimal> amounts[] = {{u"起始金额", band.lower},     {u"截止金额", band.upper},
                                                           {u"批发价", band.wholesale},   {u"零售价", band.retail},
                                                           {u"领料价", band.requisition}, {u"索赔价", band.claim}};
    for (const auto& [caption, value] : amounts)
        if (value.isNegative())
            return Outcome::failure(fieldrules::negativeRefusal(QString::fromUtf16(caption), value.toString()));
    // Equal bounds pass, so lower 100 with upper 100 is accepted as a one-point band.
    if (band.lower > band.upper)
        return Outcome::failure(
            QStringLiteral("起始金额“%1”不能大于截止金额“%2”。").arg(band.lower.toString(), band.upper.toString()));
    return Outcome::success();
}

// Under the write lock: the band's rules, then its name and amounts
// already stored on another row.
Outcome checkBand(const Db& db, const WarehouseBand& band, qint64 exceptRowId) {
    if (Outcome o = checkBandValues(band); !o)
        return o;
    // A repetition is the trimmed name plus both bounds rounded to 4 places, in any warehouse,
    // because kfcode is not compared. A start of 10.00001 therefore repeats a stored 10. addBand
    // passes -1 when no row is to be excluded.
    if (db.exists(
            QStringLiteral("select rowid from depot where kfcode<>-1 and trim(kfname)=:n"
                           " and round(ks_je,4)=:ks and round(js_je,4)=:js and rowid<>:id"),
            {{"n", band.name.trimmed()}, {"ks", bound(band.lower)}, {"js", bound(band.upper)}, {"id", exceptRowId}}))
        return Outcome::failure(kRepeated);
    return Outcome::success();
}

// These are the named parameters shared by the insert and the update; each caller adds kfcode or
// id. The name is trimmed here just as in checkBand, so the stored name is the one that was
// compared.
SqlParams bandParams(const WarehouseBand& b) {
    return {{"kfname", b.name.trimmed()}, {"ks", bound(b.lower)},  {"js", bound(b.upper)},
            {"pf", bound(b.wholesale)},   {"xs", bound(b.retail)}, {"ll", bound(b.requisition)},
            {"dl", bound(b.claim)}};
}
}  // namespace

namespace warehouses {

SqlTable load(const Db& db) {
    // rowid is listed so that modify and delete can target one band row. Sorting by kfcode lets
    // numberForName treat the last row as the highest number.
    return db.select(QStringLiteral("select rowid, * from depot where kfcode<>-1 order by kfcode"));
}

NameNumber numberForName(const SqlTable& loaded, const QString& name) {
    NameNumber n;
    for (int r = 0; r < loaded.rowCount(); ++r) {
        // The first listed row whose name equals the trimmed input decides the number, so every
        // band of that warehouse gets the same kfcode.
        if (loaded.text(r, QStringLiteral("kfname")) == name.trimmed()) {
            n.kfcode = loaded.value(r, QStringLiteral("kfcode")).toInt();
            n.existing = true;
            return n;
        }
    }
    // For example, if the last listed kfcode is 7 the new name gets 8, and an empty list gives 1.
    n.kfcode = loaded.isEmpty() ? 1 : loaded.value(loaded.rowCount() - 1, QStringLiteral("kfcode")).toInt() + 1;
    return n;
}

Posted<WarehouseBand> parseBand(const WarehouseBandTexts& t) {
    WarehouseBand out;
    struct Item {
        const QString& text;
        Decimal* target;
        const char16_t* caption;
    };
    // Each item refers to a dialog text and points into out, so the loop fills out in place and
    // stops at the first text that is not a number.
    const Item items[] = {{t.lower, &out.lower, u"起始金额"},           {t.upper, &out.upper, u"截止金额"},
                          {t.wholesale, &out.wholesale, u"批发价"},     {t.retail, &out.retail, u"零售价"},
                          {t.requisition, &out.requisition, u"领料价"}, {t.claim, &out.claim, u"索赔价"}};
    out.name = t.name.trimmed();
    for (const Item& i : items) {
        const std::optional<Decimal> v = Decimal::parse(i.text.trimmed());
        if (!v)
            return Posted<WarehouseBand>::failure(fieldrules::notANumber(QString::fromUtf16(i.caption), i.text));
        *i.target = *v;
    }
    return Posted<WarehouseBand>::success(out);
}

// The kfcode comes from the caller, normally numberForName. The repetition lookup and the insert
// share one posting::run.
Outcome addBand(Database& db, int kfcode, const WarehouseBand& band) {
    return posting::run(db, QStringLiteral("新增失败。"), [&]() -> Outcome {
        if (Outcome o = checkBand(db, band, -1); !o)
            return o;
        SqlParams p = bandParams(band);
        p.insert(QStringLiteral("kfcode"), kfcode);
        db.exec(QStringLiteral("insert into depot(kfcode,kfname,ks_je,js_je,pfjjv,xsjjv,lljjv,dljjv) "
                               "values(:kfcode,:kfname,:ks,:js,:pf,:xs,:ll,:dl)"),
                p);
        return Outcome::success();
    });
}

// The row is found again by kfcode and the remembered start amount rounded to 4 places. changed is
// cleared first, so any refusal leaves it false; it becomes true only after the update.
Outcome modifyBand(Database& db, int kfcode, Decimal rememberedLower, const WarehouseBand& band, bool* changed) {
    if (changed)
        *changed = false;
    return posting::run(db, QStringLiteral("修改失败。"), [&]() -> Outcome {
        const QVariant rowId = db.scalar(QStringLiteral("select rowid from depot where kfcode=:k and kfcode<>-1"
                                                        " and round(ks_je,4)=:ks order by rowid"),
                                         {{"k", kfcode}, {"ks", bound(rememberedLower)}});
        // The value rules are checked before the missing-row test, so a bad value is reported even
        // when the row is gone. A missing row passes -1, so no row is excluded from the repetition
        // lookup.
        if (Outcome o = checkBand(db, band, rowId.isValid() ? rowId.toLongLong() : -1); !o)
            return o;
        // Deleted or changed meanwhile by another workstation: nothing is saved.
        if (!rowId.isValid())
            return Outcome::failure(bandMissing);
        SqlParams p = bandParams(band);
        p.insert(QStringLiteral("id"), rowId);
        db.exec(QStringLiteral("update depot set kfname=:kfname,ks_je=:ks,js_je=:js,pfjjv=:pf,"
                               "xsjjv=:xs,lljjv=:ll,dljjv=:dl where rowid=:id and kfcode<>-1"),
                p);
        if (changed)
            *changed = true;
        return Outcome::success();
    });
}

// Only positive quantities for this kfcode are summed. A null sum (no such rows) passes. The test
// covers the whole warehouse, not just the one band being deleted.
Outcome checkDeletable(const Db& db, int kfcode) {
    const QVariant sl =
        db.scalar(QStringLiteral("select sum(qty) as sl from pjkctabx where kfcode=:kfh and qty>0"), {{"kfh", kfcode}});
    if (!sl.isNull() && sl.toDouble() > 0)
        return Outcome::failure(QStringLiteral("存在库存，不能删除。"));
    return Outcome::success();
}

Outcome deleteBand(Database& db, int kfcode, qint64 rowId) {
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // Stock may have arrived since the question was asked.
        if (Outcome o = checkDeletable(db, kfcode); !o)
            return o;
        // Only the chosen band row is removed; other bands with the same kfcode stay.
        db.exec(QStringLiteral("delete from depot where rowid=:id and kfcode<>-1"), {{"id", rowId}});
        return Outcome::success();
    });
}

}  // namespace warehouses
