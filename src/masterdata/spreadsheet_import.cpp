/*
 * Imports spreadsheet rows as customers (khinfo), vehicles with their owners (carinfo plus
 * khinfo), suppliers (gysinfo) or parts (pjdata), and writes the matching sample sheets. Per-kind
 * column tables map sheet columns to fields and conversion rules, and the sample titles come from
 * the same tables. importSheet's Importer works inside one posting::run call. prepare sets up the
 * code block or the known code-table values. Rows from 2 are then stored until a row's key cells
 * are empty, and the first refused row ends the import. Each table's insert is prepared once.
 * Repeated parts are set aside. New code-table values are written after the last row.
 */
#include "masterdata/spreadsheet_import.h"

#include "app/field_rules.h"
#include "data/posting.h"
#include "data/row_inserter.h"
#include "data/text_helpers.h"
#include "data/xlsx_export.h"
#include "masterdata/parts.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace sheetimport {

namespace {

using spreadsheet::Cell;
using spreadsheet::Sheet;

// How a cell becomes a column's value.
enum class Type {
    Text,     // the trimmed text
    Mileage,  // a whole number of kilometres; empty: 0
    Price,    // a number; empty: 0
    Number,   // a number; empty: left empty
};

// One sheet column's mapping. field is the stored column and is empty only for a column that
// appears just as a sample title. caption is that title, and it is also the name used in a number
// refusal.
struct Column {
    int sheet;  // column of the sheet, from 1
    const char* field;
    const char* caption;
    Type type = Type::Text;
};

// Customer sheets use columns 1 to 20 with no gap.
const QList<Column> customerColumns = {
    {1, "khmc", "客户名称"},       {2, "kaddress", "地址"},    {3, "kpostalcode", "邮编"},   {4, "khfax", "传真"},
    {5, "qqcode", "QQ号"},         {6, "lxr1", "联系人"},      {7, "lxphone1", "电话"},      {8, "handset1", "手机"},
    {9, "lxr2", "联系人2"},        {10, "lxphone2", "电话2"},  {11, "handset2", "手机2"},    {12, "khqc", "客户全称"},
    {13, "kpaddress", "开票地址"}, {14, "khbank", "开户银行"}, {15, "bankcode", "银行账号"}, {16, "taxcode", "税号"},
    {17, "frdb", "法人代表"},      {18, "email", "邮箱"},      {19, "kcity", "省/市/地区"},  {20, "khremark", "备注"}};

// A vehicle row's owner fields sit in column 1 and columns 16 to 27. Columns 2 to 15 belong to the
// vehicle.
const QList<Column> ownerColumns = {{1, "khmc", "客户名称"},     {16, "kaddress", "地址"},  {17, "kcity", "省/市/地区"},
                                    {18, "kpostalcode", "邮编"}, {19, "khfax", "传真"},     {20, "lxr1", "联系人"},
                                    {21, "qqcode", "QQ号"},      {22, "lxphone1", "电话"},  {23, "handset1", "手机"},
                                    {24, "lxr2", "联系人2"},     {25, "lxphone2", "电话2"}, {26, "handset2", "手机2"},
                                    {27, "khremark", "备注"}};

// Columns 12 to 15 of a vehicle row are not listed here. setTrappedVehicleFields reads them with
// its own rules.
const QList<Column> vehicleColumns = {
    {2, "cpcode", "车牌号"},   {3, "vincode", "VIN码"},    {4, "fdjcode", "发动机号"},
    {5, "motorman", "司机"},   {6, "papercode", "证件号"}, {7, "pinpai", "品牌"},
    {8, "model", "车型"},      {9, "wxcolor", "颜色"},     {10, "mileage", "行驶里程", Type::Mileage},
    {11, "cccode", "出厂编号"}};

const QList<Column> supplierColumns = {
    {1, "gname", "供应商名称"}, {2, "gcity", "省/市/地区"},  {3, "gaddress", "地址"},       {4, "gpostalcode", "邮编"},
    {5, "gfax", "传真"},        {6, "glxr", "联系人"},       {7, "qqcode", "QQ号"},         {8, "glxphone", "电话"},
    {9, "ghandset", "手机"},    {10, "gkhbank", "开户银行"}, {11, "gbankcode", "银行账号"}, {12, "gtax", "税号"},
    {13, "gweb", "网址"},       {14, "gemail", "邮箱"},      {15, "gremark", "备注"}};

// Column 7 of the parts sheet is not read.
const QList<Column> partColumns = {{1, "pjcode", "配件编号"},
                                   {2, "pjname", "配件名称"},
                                   {3, "parea", "产地"},
                                   {4, "pinpai", "品牌"},
                                   {5, "chexi", "车系"},
                                   {6, "chexing", "车型"},
                                   {8, "units", "单位"},
                                   {9, "wdprice", "参考价", Type::Price},
                                   {10, "costprice", "成本价", Type::Price},
                                   {11, "lsj", "零售价", Type::Price},
                                   {12, "pfj", "批发价", Type::Price},
                                   {13, "llj", "领料价", Type::Price},
                                   {14, "spj", "索赔价", Type::Price},
                                   {15, "hplace", "货位"},
                                   {16, "sastock", "安全库存", Type::Number},
                                   {17, "tongyong", "通用说明"},
                                   {18, "mbzsl", "每包装数量", Type::Number},
                                   {19, "weight", "重量", Type::Number}};

// row is the sheet's own row number, with the title row as 1. Row 5 refused with "车牌号为空。" gives
// msg::failed() followed by two "\r" and "第5行：车牌号为空。".
QString rowRefusal(int row, const QString& why) {
    return msg::failed() + QStringLiteral("\r\r第%1行：%2").arg(row).arg(why);
}

// A number from a number cell, or from a text holding only a number.
std::optional<double> numberOf(const Cell& cell) {
    if (cell.kind == Cell::Kind::Number)
        return cell.number;
    // Date and other cell kinds count as no number, even when their text looks like one.
    if (cell.kind != Cell::Kind::Text)
        return std::nullopt;
    bool ok = false;
    // Text such as " 12.5 " parses to 12.5. A parse that yields infinity or NaN is refused by the
    // finiteness check.
    const double v = cell.text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// The column's value of a row, or the reason the column cannot take it.
QVariant valueOf(const Sheet& sheet, int row, const Column& c, QString& why) {
    const Cell& cell = sheet.cell(row, c.sheet);
    const QString text = cell.text.trimmed();
    const auto caption = [&] { return QString::fromUtf8(c.caption); };
    switch (c.type) {
    case Type::Text: return text;
    case Type::Mileage:
        if (text.isEmpty())
            return 0;
        // The mileage text must pass the Mileage field rule, so a text like "12.5" is refused with
        // the rule's own message before toLongLong runs.
        if (!fieldrules::fits(fieldrules::Kind::Mileage, text)) {
            why = fieldrules::refusal(fieldrules::Kind::Mileage, caption(), text);
            return {};
        }
        return text.toLongLong();
    case Type::Price:
    case Type::Number: {
        // An empty price is stored as 0.0, but an empty Number column (sastock, mbzsl, weight) is
        // stored as a null value.
        if (text.isEmpty())
            return c.type == Type::Price ? QVariant(0.0) : QVariant();
        const auto number = numberOf(cell);
        // A cell that is not a number sets why, and the caller stops on it. The null value
        // returned with it is never stored.
        if (!number)
            why = fieldrules::notANumber(caption(), text);
        return number ? QVariant(*number) : QVariant();
    }
    }
    // Reached only for a type the switch does not list.
    return {};
}

// Adds the columns' values of a row to `values`; false with `why` set when
// one cannot be taken.
bool addColumns(const Sheet& sheet, int row, const QList<Column>& columns, SqlParams& values, QString& why) {
    // why must come in empty, because any text in it after a column counts as a refusal. The
    // values already added are left behind, and the callers throw them away.
    for (const Column& c : columns) {
        const QVariant v = valueOf(sheet, row, c, why);
        if (!why.isEmpty())
            return false;
        values.insert(QString::fromUtf8(c.field), v);
    }
    return true;
}

// The loop in run stops at the first row this accepts. For parts, any of code, name or origin
// being empty ends it. For the other kinds, column 1 ends it, and for vehicles that column is the
// owner's name.
bool keyEmpty(const Sheet& sheet, Kind kind, int row) {
    if (kind == Kind::Parts)
        return sheet.text(row, 1).isEmpty() || sheet.text(row, 2).isEmpty() || sheet.text(row, 3).isEmpty();
    return sheet.text(row, 1).isEmpty();
}

// Codes of one import: prefix + block + "D" + serial from 10001.
class CodeBlock {
public:
    // The stem drops the last five characters, which are the serial. "KH_00000042D10001" gives the
    // stem "KH_00000042D", and next() then yields "KH_00000042D10001", then "KH_00000042D10002",
    // and so on.
    CodeBlock(const QString& first) : stem_(first.left(first.size() - 5)) {}
    QString next() { return stem_ + QString::number(serial_++); }

private:
    QString stem_;
    int serial_ = 10001;
};

QString nowText(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// A date cell, or a text holding a date, as the stored date text.
std::optional<QString> dateText(const Cell& cell, bool withTime) {
    // A date-time cell keeps its time only when withTime is set. Otherwise its first 10 characters
    // are kept.
    if (cell.kind == Cell::Kind::Date || cell.kind == Cell::Kind::DateTime) {
        return withTime || cell.kind == Cell::Kind::Date ? cell.text : cell.text.left(10);
    }
    const QString text = cell.text.trimmed();
    // A text in any of these forms is stored as yyyy-MM-dd, so a slash or dot date with one-digit
    // month and day comes back zero-padded. A text carrying a time matches none of them.
    for (const char* format : {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyy.M.d"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return std::nullopt;
}

// The four vehicle fields set in this order; a cell the field cannot take
// leaves it and the ones after it at their defaults.
void setTrappedVehicleFields(const Sheet& sheet, int row, const QDateTime& now, SqlParams& v) {
    // These defaults hold until a cell replaces them. check_date is the import time, cc_date and
    // sb_date are null, and sbmi is "0".
    v.insert(QStringLiteral("check_date"), nowText(now));
    v.insert(QStringLiteral("cc_date"), QVariant());
    v.insert(QStringLiteral("sbmi"), QStringLiteral("0"));
    v.insert(QStringLiteral("sb_date"), QVariant());
    const Cell& check = sheet.cell(row, 15);
    if (!check.text.trimmed().isEmpty()) {
        const auto d = dateText(check, true);
        // A bad check-date cell ends the setting with no refusal, so the row is still stored. For
        // example, if column 15 is valid but column 12 holds "abc", check_date is set while
        // cc_date, sbmi and sb_date keep their defaults, even when columns 13 and 14 are valid.
        if (!d)
            return;
        v.insert(QStringLiteral("check_date"), *d);
    }
    const Cell& made = sheet.cell(row, 12);
    if (!made.text.trimmed().isEmpty()) {
        const auto d = dateText(made, false);
        if (!d)
            return;
        v.insert(QStringLiteral("cc_date"), *d);
    }
    // The first-service mileage in column 14 is checked by the Mileage rule and stored as its
    // text.
    const QString firstService = sheet.text(row, 14);
    if (!firstService.isEmpty()) {
        if (!fieldrules::fits(fieldrules::Kind::Mileage, firstService))
            return;
        v.insert(QStringLiteral("sbmi"), firstService);
    }
    const Cell& serviced = sheet.cell(row, 13);
    if (!serviced.text.trimmed().isEmpty()) {
        // sb_date is set last, so an unreadable cell in column 13 leaves only that field null.
        const auto d = dateText(serviced, false);
        if (d)
            v.insert(QStringLiteral("sb_date"), *d);
    }
}

class Importer {
public:
    Importer(Database& db, Kind kind, const Sheet& sheet, const QDateTime& now, const Progress& progress)
        : db_(db), kind_(kind), sheet_(sheet), now_(now), nowText_(nowText(now)), progress_(progress),
          rows_(dataRows(sheet)) {}

    // prepare must run first, because the store methods use codes_ or codeTables_. The code tables
    // are written only after the loop ends without a refusal.
    Result run() {
        return posting::run(db_, msg::failed(), [&]() -> Result {
            prepare();
            int read = 0;
            // Row 1 holds the titles. Rows after the first row with empty key cells are never
            // read.
            for (int row = 2; row <= sheet_.rowCount() && !keyEmpty(sheet_, kind_, row); ++row) {
                if (const QString why = store(row); !why.isEmpty())
                    return Result::failure(rowRefusal(row, why));
                ++read;
                // The progress call for row 2 reports 1 of rows_. If a row with empty key cells
                // comes before the sheet's end, the count never reaches rows_.
                if (progress_)
                    progress_(row - 1, rows_);
            }
            finishCodeTables();
            result_.ok = true;
            // Duplicate parts are counted in read but not stored. For example, 10 rows read with 3
            // duplicates gives 7 imported.
            result_.imported = read - int(result_.duplicates.size());
            return result_;
        });
    }

private:
    void prepare() {
        // Vehicles take customer codes, since firstCode gives KH_ for every kind except suppliers.
        // Each vehicle row stores its owner as a customer.
        if (kind_ == Kind::Customers || kind_ == Kind::Vehicles || kind_ == Kind::Suppliers)
            codes_.emplace(firstCode(db_, kind_, now_.date()));
        if (kind_ == Kind::Parts)
            loadCodeTables();
    }

    QString store(int row) {
        switch (kind_) {
        // Customers from the customer sheet are stored with huiy "否". Vehicle owners are stored
        // with an empty value.
        case Kind::Customers: return storeCustomer(row, customerColumns, QStringLiteral("否"));
        case Kind::Vehicles: return storeVehicle(row);
        case Kind::Suppliers: return storeSupplier(row);
        case Kind::Parts: return storePart(row);
        }
        return {};
    }

    // Every row of a table names the same fields: its insert is prepared
    // once, and each row is bound by position.
    void insert(const QString& table, const SqlParams& values) {
        auto found = inserters_.find(table);
        if (found == inserters_.end())
            found = inserters_.emplace(table, std::make_unique<RowInserter>(db_, table, values.keys())).first;
        RowInserter& inserter = *found->second;
        // The columns are the first row's names in the map's order: a row
        // naming the same fields is read in step, without a lookup each.
        QVariantList row;
        row.reserve(values.size());
        auto next = values.cbegin();
        // Each column takes the next value in the map when the names match. Any other column is
        // looked up by name.
        for (const QString& column : inserter.columns()) {
            if (next != values.cend() && next.key() == column)
                row << (next++).value();
            else
                row << values.value(column);
        }
        inserter.insert(row);
    }

    QString storeCustomer(int row, const QList<Column>& columns, const QString& member, QString* code = nullptr) {
        SqlParams v;
        QString why;
        if (!addColumns(sheet_, row, columns, v, why))
            return why;
        // Owner rows have none of these columns, so they are filled with empty text to give every
        // khinfo row these fields.
        for (const char* empty : {"khbank", "bankcode", "taxcode", "kpaddress", "email", "khqc", "frdb"})
            if (!v.contains(QLatin1String(empty)))
                v.insert(QLatin1String(empty), QString());
        // codes_ is set by prepare for each kind that stores customers or suppliers. Each stored
        // customer, including each vehicle owner, takes the next serial.
        const QString khcode = codes_->next();
        v.insert(QStringLiteral("khcode"), khcode);
        v.insert(QStringLiteral("khpinyin"), pinyinInitials(v.value(QStringLiteral("khmc")).toString()));
        v.insert(QStringLiteral("huiy"), member);
        v.insert(QStringLiteral("register_date"), nowText_);
        v.insert(QStringLiteral("khysk"), 0);
        insert(QStringLiteral("khinfo"), v);
        if (code)
            *code = khcode;
        return {};
    }

    QString storeVehicle(int row) {
        SqlParams v;
        QString why;
        if (!addColumns(sheet_, row, vehicleColumns, v, why))
            return why;
        const QString plate = v.value(QStringLiteral("cpcode")).toString();
        if (plate.isEmpty())
            return QStringLiteral("车牌号为空。");
        // value() gives 0 for a plate not seen yet. Data rows start at 2, so any hit is greater
        // than 0 and names the earlier row.
        if (const int earlier = platesInSheet_.value(plate); earlier > 0)
            return QStringLiteral("车牌号“%1”与第%2行重复。").arg(plate).arg(earlier);
        if (db_.exists(QStringLiteral("select cpcode from carinfo where cpcode=:cp"), {{QStringLiteral("cp"), plate}}))
            return QStringLiteral("车牌号“%1”已存在。").arg(plate);
        // The plate is recorded only after all three plate checks pass, and the owner is stored
        // only after them too.
        platesInSheet_.insert(plate, row);
        QString owner;
        // The owner comes from columns 1 and 16 to 27 of the same row. Its new code then links the
        // vehicle.
        if (const QString refused = storeCustomer(row, ownerColumns, QString(), &owner); !refused.isEmpty())
            return refused;
        v.insert(QStringLiteral("khcode"), owner);
        setTrappedVehicleFields(sheet_, row, now_, v);
        insert(QStringLiteral("carinfo"), v);
        return {};
    }

    QString storeSupplier(int row) {
        SqlParams v;
        QString why;
        if (!addColumns(sheet_, row, supplierColumns, v, why))
            return why;
        // Supplier codes are GYS_ codes from this import's block.
        v.insert(QStringLiteral("gcode"), codes_->next());
        v.insert(QStringLiteral("gpinyin"), pinyinInitials(v.value(QStringLiteral("gname")).toString()));
        v.insert(QStringLiteral("ywlx"), QStringLiteral("存在"));
        v.insert(QStringLiteral("gysyfk"), 0);
        insert(QStringLiteral("gysinfo"), v);
        return {};
    }

    QString storePart(int row) {
        SqlParams v;
        QString why;
        if (!addColumns(sheet_, row, partColumns, v, why))
            return why;
        const QString code = v.value(QStringLiteral("pjcode")).toString();
        const QString name = v.value(QStringLiteral("pjname")).toString();
        const QString origin = v.value(QStringLiteral("parea")).toString();
        // These are the same limits the parts editor applies. The name is measured in GBK bytes
        // through nameFits.
        if (code.size() > parts::maxCodeChars)
            return parts::msg::codeTooLong();
        if (!parts::nameFits(name))
            return parts::msg::nameTooLong();
        if (v.value(QStringLiteral("units")).toString().size() > parts::maxUnitChars)
            return parts::msg::unitTooLong();
        // The key is the trimmed code and origin. A pair repeated in the sheet or already in
        // pjdata is set aside as a duplicate rather than refused, so the import goes on.
        const auto key = qMakePair(code, origin);
        if (partsInSheet_.contains(key) ||
            db_.exists(QStringLiteral("select pjcode from pjdata where pjcode=:pjh and parea=:cd"),
                       {{QStringLiteral("pjh"), code}, {QStringLiteral("cd"), origin}})) {
            result_.duplicates << DuplicatePart{code, name, origin};
            return {};
        }
        partsInSheet_.insert(key);
        v.insert(QStringLiteral("pjnamepy"), pinyinInitials(name));
        v.insert(QStringLiteral("useys"), QStringLiteral("是"));
        insert(QStringLiteral("pjdata"), v);
        // Each stored part adds its brand, series, model and origin texts to the tables' entries,
        // the empty text included.
        for (auto& table : codeTables_)
            table.entries.insert(v.value(table.column).toString());
        return {};
    }

    // onFile holds the values already in the table. entries holds those met in the rows stored by
    // this import.
    struct CodeTable {
        QString table;
        QString column;
        QSet<QString> onFile;
        QSet<QString> entries;
    };

    void loadCodeTables() {
        codeTables_ = {{QStringLiteral("pptab"), QStringLiteral("pinpai"), {}, {}},
                       {QStringLiteral("brandtab"), QStringLiteral("chexi"), {}, {}},
                       {QStringLiteral("modeltab"), QStringLiteral("chexing"), {}, {}},
                       {QStringLiteral("cdtab"), QStringLiteral("parea"), {}, {}}};
        for (auto& t : codeTables_) {
            // Each of the four tables is read whole, once per parts import, before any row is
            // stored.
            const SqlTable rows = db_.select(QStringLiteral("select %1 from %2").arg(t.column, t.table));
            for (int r = 0; r < rows.rowCount(); ++r)
                t.onFile.insert(rows.value(r, t.column).toString());
        }
    }

    // Entries of brand, series, model and origin that the catalogue did
    // not know, the empty text included, each added once.
    void finishCodeTables() {
        for (const auto& t : codeTables_) {
            // Only values not yet on file are added. They are sorted, so they are inserted in text
            // order.
            QStringList added = (t.entries - t.onFile).values();
            added.sort();
            for (const QString& entry : added)
                db_.exec(QStringLiteral("insert into %1(%2,shuoming) values(:v,'')").arg(t.table, t.column),
                         {{QStringLiteral("v"), entry}});
        }
    }

    Database& db_;
    Kind kind_;
    const Sheet& sheet_;
    QDateTime now_;
    QString nowText_;  // the date every stored row is registered with
    Progress progress_;
    int rows_;
    Result result_;
    std::optional<CodeBlock> codes_;
    QHash<QString, int> platesInSheet_;
    QSet<QPair<QString, QString>> partsInSheet_;
    QList<CodeTable> codeTables_;
    // Holds one prepared inserter per table name, created on the table's first row.
    std::map<QString, std::unique_ptr<RowInserter>> inserters_;
};

// The columns an import reads, in sheet order.
QList<Column> columnsOf(Kind kind) {
    QList<Column> columns;
    switch (kind) {
    case Kind::Customers: columns = customerColumns; break;
    case Kind::Suppliers: columns = supplierColumns; break;
    case Kind::Parts:
        columns = partColumns;
        // Column 7 exists only as a sample title. Its field is empty, and no import reads it.
        columns << Column{7, "", "（不导入）"};
        break;
    case Kind::Vehicles:
        // Owner columns, vehicle columns and the four columns 12 to 15 that
        // setTrappedVehicleFields reads together cover columns 1 to 27.
        columns = ownerColumns + vehicleColumns;
        columns << Column{12, "cc_date", "出厂日期"} << Column{13, "sb_date", "首保日期"}
                << Column{14, "sbmi", "首保里程"} << Column{15, "check_date", "登记日期"};
        break;
    }
    // After sorting, each kind's columns run from 1 to its last column with no gap. Title i
    // therefore heads sheet column i + 1, which writeSample relies on.
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.sheet < b.sheet; });
    return columns;
}

// One example row of each sample, by sheet column.
QMap<int, QString> exampleRow(Kind kind) {
    switch (kind) {
    case Kind::Vehicles:
        return {{1, "张三"}, {2, "京A12345"}, {3, "LSVAA4189E2123456"}, {7, "大众"},        {8, "朗逸"},
                {9, "白色"}, {10, "35000"},   {12, "2020-05-06"},       {15, "2026-01-02"}, {23, "13800138000"}};
    case Kind::Customers: return {{1, "华通汽修"}, {2, "北京市朝阳区某路1号"}, {6, "王经理"}, {8, "13800138000"}};
    case Kind::Suppliers: return {{1, "华通汽配"}, {2, "北京"}, {6, "李经理"}, {9, "13900139000"}};
    case Kind::Parts:
        return {{1, "BP-001"}, {2, "前刹车片"}, {3, "国产"}, {4, "博世"}, {8, "套"}, {9, "180"}, {10, "120"}};
    }
    return {};
}

}  // namespace

QString sampleFileName(Kind kind) {
    switch (kind) {
    case Kind::Vehicles: return QStringLiteral("车辆信息导入样式.xlsx");
    case Kind::Customers: return QStringLiteral("客户信息导入样式.xlsx");
    case Kind::Suppliers: return QStringLiteral("供应商信息导入样式.xlsx");
    // The parts sample's name ends in "样本", unlike the "样式" of the other three.
    case Kind::Parts: return QStringLiteral("配件信息导入样本.xlsx");
    }
    return {};
}

QStringList sampleTitles(Kind kind) {
    QStringList titles;
    for (const Column& c : columnsOf(kind))
        titles << QString::fromUtf8(c.caption);
    return titles;
}

bool writeSample(Kind kind, const QString& path, QString* error) {
    const QStringList titles = sampleTitles(kind);
    // Starts as one null value per title, so sheet columns the example row does not name stay
    // empty.
    QVariantList example(titles.size());
    const auto row = exampleRow(kind);
    for (auto it = row.begin(); it != row.end(); ++it)
        example[it.key() - 1] = it.value();
    return writeTitledSheet(path, titles, {example}, error);
}

// Counts the rows below the title row. An empty sheet gives 0, not -1.
int dataRows(const Sheet& sheet) { return std::max(0, sheet.rowCount() - 1); }

QString firstCode(const Db& db, Kind kind, const QDate& today) {
    const bool supplier = kind == Kind::Suppliers;
    // Customers and vehicle owners share the KH_ codes in khinfo.
    const QString prefix = supplier ? QStringLiteral("GYS_") : QStringLiteral("KH_");
    const QString table = supplier ? QStringLiteral("gysinfo") : QStringLiteral("khinfo");
    const QString column = supplier ? QStringLiteral("gcode") : QStringLiteral("khcode");
    // The last imported code: the prefix, eight characters, "D".
    const QString last =
        db.scalar(QStringLiteral("select %1 from %2 where %1 like :p escape '\\' order by %1 desc limit 1")
                      .arg(column, table),
                  {{QStringLiteral("p"),
                    QString(prefix).replace(u'_', QStringLiteral("\\_")) + QStringLiteral("________D%")}})
            .toString();
    // If the greatest code holds eight digits after the prefix, the next block follows it.
    // "KH_00000041D10023" gives block "00000042" and the first code "KH_00000042D10001". With no
    // match, or with other characters there, the block is today's date as yyyyMMdd.
    const QString digits = last.mid(prefix.size(), 8);
    const bool numbered =
        digits.size() == 8 && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const QString block = numbered ? QString::number(digits.toLongLong() + 1).rightJustified(8, u'0')
                                   : today.toString(QStringLiteral("yyyyMMdd"));
    return prefix + block + QStringLiteral("D10001");
}

// Each call builds a new Importer, so no duplicates, plates or inserters carry over from one
// import to the next.
Result importSheet(Database& db, Kind kind, const Sheet& sheet, const QDateTime& now, const Progress& progress) {
    return Importer(db, kind, sheet, now, progress).run();
}

}  // namespace sheetimport
