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
    Columns = Place
};

const QString incomplete = QStringLiteral("需导入的表中配件编号、配件名称、产地不能为空，请补充完整。");
const QString notNumbers =
    QStringLiteral("数值类信息（如：价格、数量）不能为空，且必须为数值类型，无用的价格可设置为0，请核对。");
const QString wrongTitles = QStringLiteral("列信息必须与样表一致（列数：15列，标题不能存在空格），请核对。");

QString rowRefusal(int row, const QString& why) { return QStringLiteral("第%1行：%2").arg(row).arg(why); }

bool keyMissing(const Sheet& sheet, int row) {
    return sheet.text(row, Code).isEmpty() || sheet.text(row, Name).isEmpty() || sheet.text(row, Origin).isEmpty();
}

std::optional<Decimal> number(const Sheet& sheet, int row, int column) {
    return Decimal::parse(sheet.text(row, column));
}

// The checks of every data row before anything is taken.
Outcome checkRows(const Sheet& sheet) {
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        if (keyMissing(sheet, row))
            return Outcome::failure(rowRefusal(row, incomplete));
        for (int column : {Qty, Reference, Cost, Retail, Requisition, Wholesale, Claim}) {
            const auto value = number(sheet, row, column);
            if (!value)
                return Outcome::failure(rowRefusal(row, notNumbers));
            if (column == Qty && *value <= Decimal())
                return Outcome::failure(rowRefusal(row, QStringLiteral("数量必须大于0。")));
            if (*value < Decimal())
                return Outcome::failure(rowRefusal(row, QStringLiteral("价格不能为负数。")));
        }
    }
    if (sheet.columnCount() != Columns)
        return Outcome::failure(wrongTitles);
    const QStringList titles = importTitles();
    for (int c = 1; c <= Columns; ++c)
        if (sheet.text(1, c) != titles[c - 1])
            return Outcome::failure(wrongTitles);
    return Outcome::success();
}

Line lineOf(const Db& db, const Sheet& sheet, int row) {
    Line l;
    l.pjcode = sheet.text(row, Code);
    l.pjname = sheet.text(row, Name);
    l.parea = sheet.text(row, Origin);
    l.units = sheet.text(row, Unit);
    l.chexi = sheet.text(row, Series);
    l.chexing = sheet.text(row, Model);
    l.rkqty = *number(sheet, row, Qty);
    l.rkdj = *number(sheet, row, Cost);
    l.prices = {*number(sheet, row, Retail), *number(sheet, row, Wholesale), *number(sheet, row, Requisition),
                *number(sheet, row, Claim)};
    if (!db.exists(QStringLiteral("select pjcode from pjdata where pjcode=:pjh and parea=:cd"),
                   {{QStringLiteral("pjh"), l.pjcode}, {QStringLiteral("cd"), l.parea}}))
        l.newPart = NewPart{*number(sheet, row, Reference), sheet.text(row, Brand), sheet.text(row, Place)};
    return l;
}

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
    if (const Outcome o = checkRows(sheet); !o)
        return Posted<QList<Line>>::failure(o.message);
    const int rows = std::max(0, sheet.rowCount() - 1);
    QList<Line> lines;
    for (int row = 2; row <= sheet.rowCount() && !keyMissing(sheet, row); ++row) {
        lines = mergeLines(lines, {lineOf(db, sheet, row)});
        if (progress)
            progress(row - 1, rows);
    }
    return Posted<QList<Line>>::success(lines);
}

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
