/*
 * Applies the reception screen's typed cells and catalogue picks to the order's item lines, held
 * in the Document base. That base's header holds the order's labour rate and default mechanic.
 * type checks and applies one cell to an item, and typeInto does the same on a held row, writing
 * it back only when accepted. resetLabour and assignCodes work on a copy of all lines before
 * writing them back.
 */
#include "repair/repair_order_document.h"

namespace repairorder {

namespace {

// An hours or rate cell: empty (none) or a number not below zero.
bool typedNumber(const QString& text, std::optional<Decimal>& number) {
    // Cleared first, so an empty cell yields none; e.g. "" gives true with none, "2.5" gives 2.5,
    // and "-1" or "abc" give false.
    number.reset();
    if (text.isEmpty())
        return true;
    number = Decimal::parse(text);
    return number && !number->isNegative();
}

}  // namespace

OrderDocument::OrderDocument(QObject* parent)
    : Document([](const ItemDefaults&, const QList<Item>& items) { return repairorder::totals(items); },
               [](const Item&, const Item&) { return false; }, parent) {}

void OrderDocument::setOrderRate(Decimal rate) {
    editHeader([&](ItemDefaults& d) { d.rate = rate; });
}

void OrderDocument::setDefaultMechanic(const QString& name) {
    editHeader([&](ItemDefaults& d) { d.mechanic = name.trimmed(); });
}

void OrderDocument::load(const QList<Item>& items) {
    setLines(items);
    markClean();
}

bool OrderDocument::type(Item& item, ItemField field, const QString& typed) {
    const QString text = typed.trimmed();
    // Text cells return at once; hours and rate leave the switch for the number handling below.
    switch (field) {
    case ItemField::Name: item.xmmc = text; return true;
    case ItemField::Remark: item.remark = text; return true;
    case ItemField::Mechanic:
        item.mechanic = text;
        if (!text.isEmpty())
            setDefaultMechanic(text);
        return true;
    case ItemField::Hours:
    case ItemField::Rate: break;
    }
    std::optional<Decimal> number;
    if (!typedNumber(text, number))
        return false;
    if (field == ItemField::Hours) {
        item.hours = number;
    } else {
        item.rate = number;
        // A changed rate also takes the current default mechanic.
        item.mechanic = defaultMechanic();
    }
    // Only a named row gets its amount recomputed, using the order's rate.
    if (!item.xmmc.trimmed().isEmpty())
        recomputeLabour(item, orderRate());
    return true;
}

bool OrderDocument::typeInto(int row, ItemField field, const QString& text) {
    if (row < 0 || row >= lineCount())
        return false;
    Item item = line(row);
    // The row is edited as a copy and written back only when type accepts the value.
    return type(item, field, text) && updateLine(row, item);
}

void OrderDocument::addBlankItem() {
    Item blank;
    blank.mechanic = defaultMechanic();
    addLine(blank);
}

bool OrderDocument::takeFromCatalogue(const Item& item, CatalogueTake take) {
    // Names or codes are compared trimmed; addLine's result says whether the item was taken.
    for (const Item& held : lines()) {
        const bool same = take == CatalogueTake::OnePerName ? held.xmmc.trimmed() == item.xmmc.trimmed()
                                                            : held.xmdm.trimmed() == item.xmdm.trimmed();
        if (same)
            return false;
    }
    return addLine(item);
}

void OrderDocument::resetLabour() {
    QList<Item> items = lines();
    repairorder::resetLabour(items, orderRate());
    // Row by row, so the grid keeps its current cell.
    for (int row = 0; row < items.size(); ++row)
        updateLine(row, items.at(row));
}

CodeResult OrderDocument::assignCodes(bool newOrder, int next) {
    QList<Item> items = lines();
    const CodeResult r = assignItemCodes(items, newOrder, next);
    // Lines are replaced only on success, so a refusal leaves every row untouched.
    if (r.ok)
        setLines(items);
    return r;
}

}  // namespace repairorder
