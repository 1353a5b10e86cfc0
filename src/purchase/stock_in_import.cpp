/*
 * Turns a spreadsheet into stock-in lines. importLines first compares the title row with
 * importTitles, then reads each data row from row 2 through lineOf, which checks the key texts,
 * parses the number columns in numbersOf and, for a part pjdata lacks, attaches a NewPart and runs
 * the catalogue's draft check without writing anything. Each accepted line is folded in through
 * mergeLines, so repeated parts add up. The first refused row ends the import, and only its
 * message is returned. writeImportSample writes the titles above one example row.
 */
#include "purchase/stock_in_import.h"

#include "data/xlsx_export.h"

namespace stockin {

namespace {

using spreadsheet::Sheet;

// Columns of the sheet, from 1.
enum Column {
    Code = 1,
    Name,
    Origin,
    Qty,
    Unit,
    Reference,
    Cost,
    Retail,
    Requisition,
    Wholesale,
    Claim,
    Brand,
    Series,
    Model,
    Place,
    // Because Code starts at 1, the last column's number equals the column count, 15; a column
    // added after Place must move this alias too.
    Columns = Place
};

const QString incomplete = QStringLiteral("需导入的表中配件编号、配件名称、产地不能为空，请补充完整。");
const QString notNumbers =
    QStringLiteral("数值类信息（如：价格、数量）不能为空，且必须为数值类型，无用的价格可设置为0，请核对。");
const QString wrongTitles = QStringLiteral("列信息必须与样表一致（列数：15列，标题不能存在空格），请核对。");

// For example, rowRefusal(3, incomplete) prefixes "第3行：". The row is the sheet's own row number,
// so the first data row is reported as 2.
QString rowRefusal(int row, const QString& why) { return QStringLiteral("第%1行：%2").arg(row).arg(why); }

// Only these three texts are required; unit, series, model, brand and place may be empty.
bool keyMissing(const Sheet& sheet, int row) {
    return sheet.text(row, Code).isEmpty() || sheet.text(row, Name).isEmpty() || sheet.text(row, Origin).isEmpty();
}

bool titlesMatch(const Sheet& sheet) {
    // A sheet with more or fewer columns fails before any title is read; each title must then
    // equal its importTitles entry exactly, position by position.
    if (sheet.columnCount() != Columns)
        return false;
    const QStringList titles = importTitles();
    for (int c = 1; c <= Columns; ++c)
        if (sheet.text(1, c) != titles[c - 1])
            return false;
    return true;
}

// The number columns of a row, each read once.
struct RowNumbers {
    Decimal qty, reference, cost, retail, requisition, wholesale, claim;
};

Posted<RowNumbers> numbersOf(const Sheet& sheet, int row) {
    // The column-to-member table parses each number column once and checks it in the same loop.
    // Its order decides which refusal a row with several bad cells gets.
    const std::pair<int, Decimal RowNumbers::*> columns[] = {
        {Qty, &RowNumbers::qty},       {Reference, &RowNumbers::reference},     {Cost, &RowNumbers::cost},
        {Retail, &RowNumbers::retail}, {Requisition, &RowNumbers::requisition}, {Wholesale, &RowNumbers::wholesale},
        {Claim, &RowNumbers::claim}};
    RowNumbers n;
    for (const auto& [column, field] : columns) {
        // A cell that Decimal::parse does not accept refuses the row with notNumbers.
        const std::optional<Decimal> value = Decimal::parse(sheet.text(row, column));
        if (!value)
            return Posted<RowNumbers>::failure(rowRefusal(row, notNumbers));
        // The quantity test comes before the sign test, so a zero or negative quantity gets the
        // quantity message. Prices of 0 pass.
        if (column == Qty && *value <= Decimal())
            return Posted<RowNumbers>::failure(rowRefusal(row, QStringLiteral("数量必须大于0。")));
        if (*value < Decimal())
            return Posted<RowNumbers>::failure(rowRefusal(row, QStringLiteral("价格不能为负数。")));
        n.*field = *value;
    }
    return Posted<RowNumbers>::success(n);
}

// One data row as a line; a part the catalogue lacks must pass the
// catalogue's own checks (lengths, number limits), named with the row.
Posted<Line> lineOf(const Db& db, const Sheet& sheet, int row) {
    if (keyMissing(sheet, row))
        return Posted<Line>::failure(rowRefusal(row, incomplete));
    const Posted<RowNumbers> n = numbersOf(sheet, row);
    if (!n)
        return Posted<Line>::failure(n.message);
    Line l;
    l.pjcode = sheet.text(row, Code);
    l.pjname = sheet.text(row, Name);
    l.parea = sheet.text(row, Origin);
    l.units = sheet.text(row, Unit);
    l.chexi = sheet.text(row, Series);
    l.chexing = sheet.text(row, Model);
    l.rkqty = n.value.qty;
    // The cost column becomes the line's price; the reference price is kept only for a new part.
    l.rkdj = n.value.cost;
    // Aggregate initialisation follows the declaration order of stock::Prices. Here wholesale
    // comes before requisition, unlike the sheet's columns, so reordering this list would store
    // the prices under other names.
    l.prices = {n.value.retail, n.value.wholesale, n.value.requisition, n.value.claim};
    // The lookup uses the code and origin as read. A known part keeps no brand, place or reference
    // price from the sheet.
    if (db.exists(QStringLiteral("select pjcode from pjdata where pjcode=:pjh and parea=:cd"),
                  {{QStringLiteral("pjh"), l.pjcode}, {QStringLiteral("cd"), l.parea}}))
        return Posted<Line>::success(l);
    // The texts and reference price are kept so that completion can create the part. checkDraft
    // only applies the catalogue's limits to it.
    l.newPart = NewPart{n.value.reference, sheet.text(row, Brand), sheet.text(row, Place)};
    if (const Outcome o = parts::checkDraft(newPartDraft(l)); !o)
        return Posted<Line>::failure(rowRefusal(row, o.message));
    return Posted<Line>::success(l);
}

// Codes and origins are compared trimmed, so "BP-001 " and "BP-001" merge into one line.
bool samePart(const Line& a, const Line& b) {
    return a.pjcode.trimmed() == b.pjcode.trimmed() && a.parea.trimmed() == b.parea.trimmed();
}

}  // namespace

QStringList importTitles() {
    return {QStringLiteral("配件编号"), QStringLiteral("配件名称"), QStringLiteral("产地"),   QStringLiteral("数量"),
            QStringLiteral("单位"),     QStringLiteral("参考价"),   QStringLiteral("成本价"), QStringLiteral("零售价"),
            QStringLiteral("领料价"),   QStringLiteral("批发价"),   QStringLiteral("代理价"), QStringLiteral("品牌"),
            QStringLiteral("车系"),     QStringLiteral("车型"),     QStringLiteral("货位")};
}

QString importSampleFile() { return QStringLiteral("入库信息导入样本.xlsx"); }

bool writeImportSample(const QString& path, QString* error) {
    return writeTitledSheet(path, importTitles(),
                            {{QStringLiteral("BP-001"), QStringLiteral("前刹车片"), QStringLiteral("国产"), 10,
                              QStringLiteral("套"), 180, 120, 200, 150, 160, 0, QStringLiteral("博世"),
                              QStringLiteral("朗逸"), QStringLiteral("1.6L"), QStringLiteral("A-01")}},
                            error);
}

Posted<QList<Line>> importLines(const Db& db, const Sheet& sheet, const ImportProgress& progress) {
    if (!titlesMatch(sheet))
        return Posted<QList<Line>>::failure(wrongTitles);
    // This counts the data rows without the title row; max keeps the count at 0 for a sheet with
    // no rows.
    const int rows = std::max(0, sheet.rowCount() - 1);
    QList<Line> lines;
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        const Posted<Line> line = lineOf(db, sheet, row);
        if (!line)
            return Posted<QList<Line>>::failure(line.message);
        // Merging each row as it is read lets duplicates within the sheet combine, so the result
        // never holds the same part twice.
        lines = mergeLines(lines, {line.value});
        if (progress)
            progress(row - 1, rows);
    }
    return Posted<QList<Line>>::success(lines);
}

// The document arrives by value, so the caller's list is untouched. A matching line keeps its
// prices and newPart and gains only the quantity: 10 then 5 gives one line of 15.
QList<Line> mergeLines(QList<Line> document, const QList<Line>& imported) {
    for (const Line& l : imported) {
        const auto found =
            std::find_if(document.begin(), document.end(), [&](const Line& d) { return samePart(d, l); });
        if (found != document.end())
            found->rkqty = found->rkqty + l.rkqty;
        else
            document.append(l);
    }
    return document;
}

}  // namespace stockin
