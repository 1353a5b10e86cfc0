/*
 * Validates, stores and searches spare parts in pjdata, whose key is the pair of part code and
 * origin (pjcode, parea). checkDraft checks the texts and parses the nine number fields, listed in
 * numberFields, into PartNumbers. partParams then binds the field table's texts, those numbers and
 * the pinyin mnemonic for the insert and update statements, each of which runs in posting::run.
 * Selling prices come from a cost and a depot band's factors, rounded in decimal to hundredths.
 * changePartKey renames a key pair in every table listed by keyTables.
 */
#include "masterdata/parts.h"
#include "app/field_rules.h"

#include "data/posting.h"
#include "data/program_folder.h"
#include "data/text_helpers.h"
#include "masterdata/lookups.h"

#include <QRegularExpression>
#include <QSettings>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace parts {

namespace {

QString t(const QString& s) { return s.trimmed(); }

// Ties a draft text to four things: the PartNumbers member it parses into, the caption that
// messages name, the measure whose limit checkDraft applies, and the parameter partParams binds
// the parsed number to.
struct NumberField {
    const QString PartDraft::*field;
    double PartNumbers::*value;
    const char* caption;  // UTF-8
    fieldrules::Measure measure;
    const char* param;  // the statements' parameter
};

using fieldrules::Measure;
// checkDraft walks this table in order, so the first bad number reported is the earliest one here:
// a bad reference price is reported before a bad cost.
const NumberField numberFields[] = {
    {&PartDraft::wdprice, &PartNumbers::wdprice, "参考价", Measure::Money, "wdj"},
    {&PartDraft::costprice, &PartNumbers::costprice, "成本价", Measure::Money, "cbj"},
    {&PartDraft::lsj, &PartNumbers::lsj, "零售价", Measure::Money, "ls"},
    {&PartDraft::pfj, &PartNumbers::pfj, "批发价", Measure::Money, "pf"},
    {&PartDraft::llj, &PartNumbers::llj, "领料价", Measure::Money, "ll"},
    {&PartDraft::spj, &PartNumbers::spj, "索赔价", Measure::Money, "sp"},
    {&PartDraft::sastock, &PartNumbers::sastock, "安全库存", Measure::Quantity, "aqkc"},
    {&PartDraft::mbzsl, &PartNumbers::mbzsl, "每包装数", Measure::Quantity, "bzsl"},
    {&PartDraft::weight, &PartNumbers::weight, "重量", Measure::Quantity, "zhl"},
};

// The fields' texts, the parsed numbers and the name's mnemonic.
SqlParams partParams(const PartDraft& d, const PartNumbers& n) {
    SqlParams p = paramsOf(fields(), d);
    // The number fields' entries in fields() name no parameter, so they are bound here as parsed
    // doubles rather than texts. A blank field has already become 0.
    for (const NumberField& f : numberFields)
        p.insert(QLatin1String(f.param), n.*(f.value));
    // pjnamepy is recomputed from the name on every insert and update.
    p.insert(QStringLiteral("pjpy"), codeFromName(d.pjname));
    return p;
}

QString settingsFile() { return programfolder::file(QStringLiteral("sset.ini")); }

}  // namespace

const QList<DraftField<PartDraft>>& fields() {
    using D = PartDraft;
    static const QList<DraftField<D>> table{
        {{"pjcode", "edtbh", "配件编号："}, &D::pjcode, "pjh"},
        {{"pjname", "edtmc", "配件名称："}, &D::pjname, "pjm"},
        {{"parea", "cbcd", "配件产地：", FieldRule::Choice}, &D::parea, "cd"},
        {{"chexi", "cbcx", "车系：", FieldRule::Choice}, &D::chexi, "cxi"},
        {{"chexing", "cbcxing", "车型：", FieldRule::Choice}, &D::chexing, "cx"},
        {{"useys", "cbsfy", "是否在用：", FieldRule::Choice, "是|否"}, &D::useys, "sfy"},
        {{"pinpai", "cbpp", "配件品牌：", FieldRule::Choice}, &D::pinpai, "pp"},
        {{"units", "edtdw", "计量单位："}, &D::units, "dw"},
        {{"hplace", "edthw", "货位："}, &D::hplace, "hw"},
        {{"sastock", "edtaqkc", "安全库存："}, &D::sastock},
        {{"tongyong", "edtsm", "通用说明："}, &D::tongyong, "tysm"},
        {{"mbzsl", "edtbzs", "每包装数："}, &D::mbzsl},
        {{"weight", "edtzl", "重量："}, &D::weight},
        {{"wdprice", "edtwdj", "参考价："}, &D::wdprice},
        {{"costprice", "edtcbj", "成本价："}, &D::costprice},
        {{"lsj", "edtlsj", "零售价："}, &D::lsj},
        {{"pfj", "edtpfj", "批发价："}, &D::pfj},
        {{"llj", "edtllj", "领料价："}, &D::llj},
        {{"spj", "edtspj", "索赔价："}, &D::spj}};
    return table;
}

std::optional<double> numberField(const QString& text) {
    const QString v = text.trimmed();
    // A blank field counts as 0.
    if (v.isEmpty())
        return 0.0;
    // The fields take digits and one point only: no sign, no exponent.
    static const QRegularExpression plain(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    // "12", "12." and ".5" pass; "-1", "1e3", "1,000" and a lone "." do not.
    if (!plain.match(v).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = v.toDouble(&ok);
    // A digit string too long for a double is refused, either by the ok flag or by the finiteness
    // test.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numberFieldText(double value) {
    // Zero and non-finite values both print as "0". Otherwise, for example, 0.1 gives "0.1" and
    // 1e20 gives "100000000000000000000".
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Without a precision, to_chars writes the shortest text that reads back
    // as the same double; the fixed form never uses an exponent. The longest
    // such text (the smallest subnormal) has fewer than 400 characters.
    char buffer[512];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

namespace {

// A finite double as the decimal its shortest text shows: digits x 10^exponent.
struct DecimalValue {
    std::uint64_t digits = 0;  // at most 17 decimal digits
    int exponent = 0;
    bool negative = false;
};

// The sign is kept apart because the digits come from fabs(value). The shortest round-trip text
// has at most 17 significant digits, so the digits fit in 64 bits.
DecimalValue decimalOf(double value) {
    DecimalValue d;
    d.negative = value < 0;
    // Without a precision, to_chars gives the shortest text that reads back
    // as the same double, e.g. "9.999e+01" for 99.99.
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(r.ptr - buffer));
    const std::size_t e = text.find('e');
    int fractionDigits = 0;
    bool inFraction = false;
    for (const char c : text.substr(0, e)) {
        if (c == '.') {
            inFraction = true;
            continue;
        }
        d.digits = d.digits * 10 + std::uint64_t(c - '0');
        if (inFraction)
            ++fractionDigits;
    }
    // For 99.99, the text "9.999e+01" gives digits 9999, three fraction digits and exponent 1 - 3
    // = -2, that is 9999 x 10^-2.
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) - fractionDigits;
    return d;
}

}  // namespace

double priceFromFactor(double cost, double factor) {
    const double product = cost * factor;
    // Beyond 10^13 a hundredth is below the double's own resolution (and no
    // price is that large): the plain product is kept.
    if (!std::isfinite(product) || std::fabs(product) >= 1e13)
        return product;
    // A zero cost or zero factor gives 0 directly.
    if (cost == 0 || factor == 0)
        return 0;
    // Multiplied exactly as the decimals a person typed (99.99 x 1.5 is
    // 149.985, which rounds up), not as their binary approximations.
    const DecimalValue a = decimalOf(cost);
    const DecimalValue b = decimalOf(factor);
    using u128 = unsigned __int128;
    // Each operand has fewer than 10^17 digits' worth of value, so their product is below 10^34.
    u128 hundredths = u128(a.digits) * b.digits;  // below 10^34
    // Trace for 99.99 x 1.5: the digits are 9999 and 15, their product is 149985, and shift = -2 +
    // -1 + 2 = -1.
    int shift = a.exponent + b.exponent + 2;      // hundredths = product * 10^shift
    if (shift >= 0) {
        // The value is below 10^13, so at most 15 digits remain after this.
        while (shift-- > 0)
            hundredths *= 10;
    } else if (shift < -36) {
        hundredths = 0;  // far below half a hundredth
    } else {
        u128 divisor = 1;
        while (shift++ < 0)
            divisor *= 10;
        const u128 remainder = hundredths % divisor;
        hundredths /= divisor;
        // Rounds half up on the magnitude. In the trace, the divisor is 10 and the remainder 5, so
        // 14998 becomes 14999, which is 149.99. The sign is applied afterwards, so -99.99 x 1.5
        // gives -149.99.
        if (remainder * 2 >= divisor)
            ++hundredths;
    }
    // At most 15 digits remain, which both uint64 and double hold exactly before the division by
    // 100.
    const double rounded = double(std::uint64_t(hundredths)) / 100.0;
    return a.negative != b.negative ? -rounded : rounded;
}

QString msg::notANumber(const QString& caption, const QString& text) {
    // A minus sign is the one thing the fields refuse in an otherwise good
    // number: say so rather than call it no number.
    const QString t = text.trimmed();
    // "-12.5" passes numberField once the sign is removed, so it gets the negative refusal. "-abc"
    // gets the not-a-number message.
    if (t.startsWith(QLatin1Char('-')) && numberField(t.mid(1)))
        return fieldrules::negativeRefusal(caption, t);
    return fieldrules::notANumber(caption, t);
}

// The name's limit is on its gbkLength, whereas code and unit are limited by character count.
bool nameFits(const QString& name) { return gbkLength(name) <= maxNameBytes; }

QString codeFromName(const QString& name) { return pinyinInitials(name.trimmed()); }

Outcome checkDraft(const PartDraft& d, PartNumbers* numbers) {
    // Code, name, origin and cost are required. Cost must be typed even though a blank number
    // field elsewhere counts as 0.
    if (t(d.pjcode).isEmpty() || t(d.pjname).isEmpty() || t(d.parea).isEmpty() || t(d.costprice).isEmpty())
        return Outcome::failure(msg::emptyFields());
    if (Outcome o = fieldrules::check({{fieldrules::Kind::Name, QStringLiteral("配件编号"), d.pjcode},
                                       {fieldrules::Kind::Name, QStringLiteral("配件名称"), d.pjname}});
        !o)
        return o;
    if (t(d.pjcode).size() > maxCodeChars)
        return Outcome::failure(msg::codeTooLong());
    if (!nameFits(t(d.pjname)))
        return Outcome::failure(msg::nameTooLong());
    if (t(d.units).size() > maxUnitChars)
        return Outcome::failure(msg::unitTooLong());
    PartNumbers parsed;
    for (const NumberField& f : numberFields) {
        // Only an upper limit is tested, because the pattern in numberField already refuses a
        // minus sign.
        const std::optional<double> value = numberField(d.*(f.field));
        if (!value)
            return Outcome::failure(msg::notANumber(QString::fromUtf8(f.caption), d.*(f.field)));
        if (*value > fieldrules::limitOf(f.measure).toDouble())
            return Outcome::failure(fieldrules::limitRefusal(f.measure, QString::fromUtf8(f.caption), d.*(f.field)));
        parsed.*(f.value) = *value;
    }
    // numbers may be null when a caller only wants the check.
    if (numbers)
        *numbers = parsed;
    return Outcome::success();
}

Outcome createPart(Database& db, const PartDraft& draft) {
    PartNumbers n;
    if (Outcome check = checkDraft(draft, &n); !check)
        return check;
    return posting::run(db, msg::addFailed(), [&]() -> Outcome {
        // The key is tested inside the same run as the insert. byKey trims both parts of the key.
        if (!byKey(db, draft.pjcode, draft.parea).isEmpty())
            return Outcome::failure(msg::duplicate());
        insertPart(db, draft, n);
        return Outcome::success();
    });
}

// Makes no checks of its own; createPart runs checkDraft and the duplicate test before calling it.
// The line breaks inside the statement are only whitespace to SQL.
void insertPart(const Db& db, const PartDraft& draft, const PartNumbers& numbers) {
    db.exec(QStringLiteral("insert into pjdata(chexi,chexing,pjcode,pjname,parea,useys,\r\n"
                           "pinpai,units,wdprice,hplace,sastock,tongyong,weight,mbzsl,costprice,\r\n"
                           "pjnamepy,lsj,pfj,llj,spj) values(:cxi,:cx,:pjh,:pjm,:cd,:sfy,:pp,\r\n"
                           ":dw,:wdj,:hw,:aqkc,:tysm,:zhl,:bzsl,:cbj,:pjpy,:ls,:pf,:ll,:sp)"),
            partParams(draft, numbers));
}

Outcome updatePart(Database& db, const PartDraft& draft) {
    PartNumbers n;
    if (Outcome check = checkDraft(draft, &n); !check)
        return check;
    return posting::run(db, msg::updateFailed(), [&]() -> Outcome {
        // The key columns appear only in the where clause. Changing a part's key goes through
        // changePartKey instead.
        const int changed =
            db.exec(QStringLiteral("update pjdata set chexi=:cxi,chexing=:cx,pjname=:pjm,useys=:sfy,pinpai=:pp,\r\n"
                                   "units=:dw,wdprice=:wdj,costprice=:cbj,hplace=:hw,sastock=:aqkc,tongyong=:tysm,\r\n"
                                   "weight=:zhl,mbzsl=:bzsl,pjnamepy=:pjpy,lsj=:ls,pfj=:pf,llj=:ll,spj=:sp\r\n"
                                   " where pjcode=:pjh and parea=:cd"),
                    partParams(draft, n));
        // No row changed means the part with this key is no longer stored.
        if (changed == 0)
            return Outcome::failure(msg::updateFailed() + msg::partMissing());
        return Outcome::success();
    });
}

QString deleteRefusal(const Db& db, const QString& pjcode, const QString& parea) {
    const SqlParams p{{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}};
    // Stock-in lines are tested first, then stock. A part that has any stock-in line is refused
    // even when its quantity is now zero.
    const int sl =
        db.scalar(QStringLiteral("select count(*) as sl from rkmx where pjcode=:pjh and parea=:cd"), p).toInt();
    if (sl > 0)
        return msg::hasStockIn();
    if (db.exists(QStringLiteral("select pjcode from pjkctabx where pjcode=:pjh and parea=:cd and qty<>0"), p))
        return msg::hasStock();
    return {};
}

Outcome deletePart(Database& db, const QString& pjcode, const QString& parea) {
    const SqlParams p{{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}};
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // The refusal is tested again inside the run, so the test and the delete happen together
        // under the write lock.
        if (const QString refusal = deleteRefusal(db, pjcode, parea); !refusal.isEmpty())
            return Outcome::failure(refusal);
        db.exec(QStringLiteral("delete from pjdata where pjcode=:pjh and parea=:cd"), p);
        return Outcome::success();
    });
}

SellingPrices pricesFromCost(const Db& db, int kfcode, double cost) {
    SellingPrices prices;
    // Bands are the warehouse's depot rows whose range, from ks_je to js_je inclusive, contains
    // the cost.
    const SqlTable bands =
        db.select(QStringLiteral("select * from depot where kfcode=:kf and ks_je<=:je and js_je>=:je"),
                  {{QStringLiteral("kf"), kfcode}, {QStringLiteral("je"), cost}});
    const std::pair<const char*, std::optional<double> SellingPrices::*> factors[] = {
        {"xsjjv", &SellingPrices::retail},
        {"pfjjv", &SellingPrices::wholesale},
        {"lljjv", &SellingPrices::requisition},
        {"dljjv", &SellingPrices::claim}};
    // A factor of 0 leaves its price unset. When several bands match, a later row's nonzero factor
    // overwrites an earlier one. Example: cost 99.99 with xsjjv 1.5 gives a retail price of
    // 149.99.
    for (int r = 0; r < bands.rowCount(); ++r) {
        for (const auto& [column, price] : factors) {
            const double factor = bands.number(r, QString::fromLatin1(column));
            if (factor != 0)
                prices.*price = priceFromFactor(cost, factor);
        }
    }
    return prices;
}

NewPartLine newPartLine(const PartDraft& d, const QString& warehouseText) {
    // Copies the trimmed texts without parsing them; sastock becomes safetyStock and costprice
    // becomes price.
    NewPartLine s;
    s.warehouse = warehouseText.trimmed();
    s.chexi = t(d.chexi);
    s.chexing = t(d.chexing);
    s.pjcode = t(d.pjcode);
    s.pjname = t(d.pjname);
    s.parea = t(d.parea);
    s.units = t(d.units);
    s.safetyStock = t(d.sastock);
    s.wholesale = t(d.pfj);
    s.requisition = t(d.llj);
    s.retail = t(d.lsj);
    s.claim = t(d.spj);
    s.tongyong = t(d.tongyong);
    s.wdprice = t(d.wdprice);
    s.price = t(d.costprice);
    return s;
}

ListQuery listQuery() {
    auto like = [](const char* name, const char* caption, const char* column, const char* param, bool choice) {
        // Each text filter becomes a like condition that uses backslash as its escape character.
        // choice selects a text-choice filter rather than a plain text filter.
        const QString condition =
            QStringLiteral("%1 like :%2 escape '\\'").arg(QLatin1String(column), QLatin1String(param));
        return choice ? ListFilter::textChoice(QLatin1String(name), QString::fromUtf8(caption), condition,
                                               {QLatin1String(param)})
                      : ListFilter::text(QLatin1String(name), QString::fromUtf8(caption), condition,
                                         {QLatin1String(param)});
    };
    ListQuery q;
    q.from = QStringLiteral("select * from pjdata");
    q.filters = {like("cbcx", "车系：", "chexi", "cxi", true),
                 like("cbcxing", "车型：", "chexing", "cx", true),
                 like("edtpjh", "配件编码：", "pjcode", "pjh", false),
                 like("edtpjm", "配件名称：", "pjname", "pjm", false),
                 like("cbcd", "产地：", "parea", "cd", true),
                 ListFilter::check(QStringLiteral("chc"), QStringLiteral("显示全部配件资料"),
                                   QStringLiteral("useys like '%是%'"), true)};
    // A row is identified by the pair of code and origin, as everywhere in pjdata.
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea")};
    return q;
}

SqlTable search(const Db& db, const PartFilter& f) {
    // Maps each member of PartFilter to the name of the filter it fills.
    const SqlStatement st = listQuery().all({{QStringLiteral("edtpjh"), f.code},
                                             {QStringLiteral("edtpjm"), f.name},
                                             {QStringLiteral("cbcx"), f.series},
                                             {QStringLiteral("cbcxing"), f.model},
                                             {QStringLiteral("cbcd"), f.origin},
                                             {QStringLiteral("chc"), f.showAll}},
                                            {});
    return db.select(st.sql, st.params);
}

SqlTable byKey(const Db& db, const QString& pjcode, const QString& parea) {
    // Both parts of the key are trimmed before they are compared.
    return db.select(QStringLiteral("select * from pjdata where pjcode=:pjh and parea=:cd"),
                     {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}});
}

QStringList seriesValues(const Db& db) {
    // Each value list reads a whole code table and takes one column from it, in the order the rows
    // are returned.
    return lookups::columnTexts(db, QStringLiteral("select * from brandtab"), QStringLiteral("chexi"));
}
QStringList modelValues(const Db& db) {
    return lookups::columnTexts(db, QStringLiteral("select * from modeltab"), QStringLiteral("chexing"));
}
QStringList originValues(const Db& db) {
    return lookups::columnTexts(db, QStringLiteral("select * from cdtab"), QStringLiteral("parea"));
}
QStringList brandValues(const Db& db) {
    return lookups::columnTexts(db, QStringLiteral("select * from pptab"), QStringLiteral("pinpai"));
}

bool pinyinCodeSwitch() {
    QSettings ini(settingsFile(), QSettings::IniFormat);
    // The switch is on only when the stored value trims to exactly "1"; a missing key leaves it
    // off.
    return ini.value(QStringLiteral("softsz/zbm")).toString().trimmed() == QLatin1String("1");
}

void setPinyinCodeSwitch(bool on) {
    QSettings ini(settingsFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("softsz/zbm"), on ? QStringLiteral("1") : QStringLiteral("0"));
    // sync writes the file at once rather than when the settings object is destroyed.
    ini.sync();
}

QStringList keyTables() {
    // The quotation lines (bjmx) are renamed too, so no quotation keeps a
    // pair that no longer exists in the catalogue.
    return {QStringLiteral("cr_kmx"),   QStringLiteral("dbmx"),   QStringLiteral("kcxz"),
            QStringLiteral("pj_kredr"), QStringLiteral("pjdata"), QStringLiteral("pjkctabx"),
            QStringLiteral("pjll_qty"), QStringLiteral("pjllmx"), QStringLiteral("pjxs_qty"),
            QStringLiteral("pjxsmx"),   QStringLiteral("rkmx"),   QStringLiteral("stockorder"),
            QStringLiteral("wx_pjmx"),  QStringLiteral("bjmx")};
}

Outcome changePartKey(Database& db, const QString& oldCode, const QString& oldArea, const QString& newCode,
                      const QString& newArea) {
    // The new code and new origin are both required, and the new code is length-checked; the name
    // is not touched here.
    if (t(newCode).isEmpty() || t(newArea).isEmpty())
        return Outcome::failure(msg::keyEmpty());
    if (t(newCode).size() > maxCodeChars)
        return Outcome::failure(msg::codeTooLong());
    const SqlParams p{{QStringLiteral("pjh"), t(newCode)},
                      {QStringLiteral("cd"), t(newArea)},
                      {QStringLiteral("pjh1"), t(oldCode)},
                      {QStringLiteral("cd1"), t(oldArea)}};
    return posting::run(db, msg::updateFailed(), [&]() -> Outcome {
        // A new pair that is already in use is refused, tested inside the run before any table is
        // renamed.
        if (!byKey(db, newCode, newArea).isEmpty())
            return Outcome::failure(msg::keyExists());
        // Each table is updated with the same four parameters, in the order keyTables gives.
        for (const QString& table : keyTables()) {
            // Table names come from the fixed list of keyTables().
            const int changed = db.exec(
                QStringLiteral("update %1 set pjcode=:pjh,parea=:cd where \r\npjcode=:pjh1 and parea=:cd1").arg(table),
                p);
            // The part itself is gone (another workstation deleted it): nothing
            // is renamed, not even lines that still name the old pair.
            if (table == QLatin1String("pjdata") && changed == 0)
                return Outcome::failure(msg::updateFailed() + msg::partMissing());
        }
        return Outcome::success();
    });
}

}  // namespace parts
