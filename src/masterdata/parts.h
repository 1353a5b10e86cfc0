#pragma once
// The parts catalogue (pjdata): the list search, creating and changing a
// part with its limits and number fields checked before anything is
// written, the selling prices a warehouse's factors derive from a cost,
// deleting a part nobody needs, the "拼音码" switch kept in sset.ini, and
// the key change that renames a part's (code, origin) pair everywhere.

#include "app/form_fields.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace parts {

// Field texts as typed; texts are trimmed, number fields must each hold one
// well-formed number (an empty number field counts as 0).
struct PartDraft {
    QString pjcode, parea, pjname, chexi, chexing;
    QString useys = QStringLiteral("是");
    QString pinpai, units, hplace, tongyong;
    QString sastock = QStringLiteral("0"), mbzsl = QStringLiteral("0"), weight = QStringLiteral("0");
    QString wdprice = QStringLiteral("0"), costprice = QStringLiteral("0"), lsj = QStringLiteral("0"),
            pfj = QStringLiteral("0"), llj = QStringLiteral("0"), spj = QStringLiteral("0");
};

// The part's fields, in the editor's order (the price fields last): the
// editor lays its entries out from them and fills its draft from them, and
// create and update bind the draft's texts through them. The number fields
// are bound by the postings as the numbers checkDraft parsed.
const QList<DraftField<PartDraft>>& fields();

inline constexpr int maxNameBytes = 50;  // GBK bytes of pjname
inline constexpr int maxUnitChars = 2;
inline constexpr int maxCodeChars = 50;

namespace msg {
inline QString emptyFields() { return QStringLiteral("配件编号、配件名称、产地、成本价（参与定位时）不能为空。"); }
inline QString duplicate() { return QStringLiteral("配件资料重复。"); }
inline QString addFailed() { return QStringLiteral("新增失败。"); }
inline QString updateFailed() { return QStringLiteral("修改失败。"); }
inline QString nameTooLong() { return QStringLiteral("配件名称不能超过50个字节（25个汉字）。"); }
inline QString unitTooLong() { return QStringLiteral("计量单位不能超过2个字符。"); }
inline QString codeTooLong() { return QStringLiteral("配件编号不能超过50个字符。"); }
// "零售价“1.2.3”不是有效的数字。", "成本价“-1”不能为负数。"
QString notANumber(const QString& caption, const QString& text);
inline QString partMissing() { return QStringLiteral("此配件资料不存在，可能已被其他操作员删除。"); }
inline QString hasStockIn() {
    return QStringLiteral("此配件存在入库记录，不能删除，\r不再使用的配件，可将配件修改为停用。");
}
inline QString hasStock() { return QStringLiteral("此配件还有库存，不能删除，\r不再使用的配件，可将配件修改为停用。"); }
inline QString confirmZeroCost() { return QStringLiteral("确定成本价设置为 0 吗？"); }
inline QString keyEmpty() { return QStringLiteral("请输入要修改的配件编号及产地。"); }
inline QString keyExists() {
    return QStringLiteral("信息重复，存在与当前录入的配件编号和产地相同的记录，请重新录入。");
}
}  // namespace msg

// The number fields parsed; filled by checkDraft. The columns hold doubles
// and a cost is an average of many stock-ins, so every value keeps the full
// precision of the double it was typed or shown as; nothing here rounds.
struct PartNumbers {
    double sastock = 0, mbzsl = 0, weight = 0, wdprice = 0, costprice = 0, lsj = 0, pfj = 0, llj = 0, spj = 0;
};

// Checks what the editor's "增加" checks before writing: non-empty code,
// name, origin and cost; the length limits; one well-formed number, not
// below zero, in every number field (the message names the field and the
// text). On success `numbers` holds the parsed values. The editor makes
// these checks before it asks about a zero cost.
Outcome checkDraft(const PartDraft& draft, PartNumbers* numbers = nullptr);

// A number field's value: empty is 0, otherwise digits with at most one
// point (the fields take nothing else).
std::optional<double> numberField(const QString& text);
// The text a number field shows for a stored value: the shortest decimal
// text that reads back as the very same double ("8.5", "10.123456789"),
// never in exponent form.
QString numberFieldText(double value);

// Whether a name fits the 50 GBK bytes the catalogue holds.
bool nameFits(const QString& name);
// Code made from the name's pinyin initials (the "拼音码" switch).
QString codeFromName(const QString& name);

Outcome createPart(Database& db, const PartDraft& draft);
// Writes a draft checkDraft passed, with the numbers it parsed, as a new
// part, inside a posting the caller runs (createPart runs its own); the
// caller has made sure the key is free.
void insertPart(const Db& db, const PartDraft& draft, const PartNumbers& numbers);
Outcome updatePart(Database& db, const PartDraft& draft);

// Refused while a stock-in line or stock on hand still refers to the part.
// deleteRefusal gives the reason (empty when the part may go).
QString deleteRefusal(const Db& db, const QString& pjcode, const QString& parea);
Outcome deletePart(Database& db, const QString& pjcode, const QString& parea);

// Selling prices a warehouse derives from a cost. A price without a value
// is left as the person typed it.
struct SellingPrices {
    std::optional<double> retail, wholesale, requisition, claim;
};
// The warehouse's bands (depot rows of kfcode) whose range [ks_je, js_je]
// holds the cost give the prices: priceFromFactor(cost, factor) for the
// factors xsjjv, pfjjv, lljjv, dljjv. A factor of 0 sets nothing; where
// bands overlap, the later row wins. A cost outside every band, or an
// unknown warehouse, sets no price at all.
SellingPrices pricesFromCost(const Db& db, int kfcode, double cost);
// cost x factor rounded to 2 decimals with halves away from zero, both taken
// as the decimals their shortest texts show and multiplied exactly, so
// 99.99 x 1.5 = 149.985 gives 149.99.
double priceFromFactor(double cost, double factor);

// What a part created from the stock-in screen hands to its line editor
// ("入库配件编辑"): the part's fields, quantity 0 and the cost as the price.
struct NewPartLine {
    QString warehouse, chexi, chexing, pjcode, pjname, parea, units;
    QString safetyStock;  // edtkc
    QString wholesale, requisition, retail, claim, tongyong, wdprice;
    QString quantity = QStringLiteral("0");
    QString price;
};
NewPartLine newPartLine(const PartDraft& draft, const QString& warehouseText);

// Catalogue search: fragments of code, name, series, model and origin,
// matched literally; only parts in use unless showAll.
struct PartFilter {
    QString code, name, series, model, origin;
    bool showAll = false;
};
// The catalogue list: series (cbcx), model (cbcxing), code (edtpjh), name
// (edtpjm) and origin (cbcd) fragments, and "显示全部配件资料" (chc): without
// it only parts in use are listed. In key order.
ListQuery listQuery();
SqlTable search(const Db& db, const PartFilter& filter);
SqlTable byKey(const Db& db, const QString& pjcode, const QString& parea);

// The code-table values offered by the editor's lists.
QStringList seriesValues(const Db& db);
QStringList modelValues(const Db& db);
QStringList originValues(const Db& db);
QStringList brandValues(const Db& db);

// The "拼音码" switch: sset.ini in the program folder, [softsz] zbm = 1/0.
bool pinyinCodeSwitch();
void setPinyinCodeSwitch(bool on);

// Every table that refers to a part by (pjcode, parea), in the order the
// key change rewrites them.
QStringList keyTables();

// Renames the part (oldCode, oldArea) to (newCode, newArea) in every table
// of keyTables(), all in one transaction: all tables change or none.
Outcome changePartKey(Database& db, const QString& oldCode, const QString& oldArea, const QString& newCode,
                      const QString& newArea);

}  // namespace parts
