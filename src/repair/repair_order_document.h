#pragma once
// The repair order's items while the reception screen edits them: a
// Document whose lines are the order's items and whose header is what the
// item rules read from the order - its labour rate (from the charge
// standard) and the mechanic a row takes when it names none. The screen's
// item grid only shows this document and hands it what was typed:
//
//   - a typed name, mechanic or remark is taken trimmed; hours and rate are
//     empty or a number not below zero, anything else is refused and the
//     row stays as it was;
//   - changing the hours or the rate of a named row recomputes its amount
//     (an empty rate takes the order's rate first, the amount is rounded to
//     cents); a changed rate also gives the row the default mechanic;
//   - a mechanic typed becomes the default one, and a new typed row starts
//     with the default mechanic;
//   - the catalogue chooser holds an item once: "项目选中" one row per name,
//     "选中返回" one row per code;
//   - "重置工时" gives every row the order's rate and the unrounded product.
//
// Two rows are never "the same line": typed rows have no name or code until
// the person types one, and the chooser's rule above says which repeats are
// refused. Items get their codes only when the order is saved (assignCodes).

#include "app/document.h"
#include "repair/repair_orders.h"

namespace repairorder {

// What a row takes from its order when it does not say.
struct ItemDefaults {
    Decimal rate;      // the order's labour rate, from its charge standard
    QString mechanic;  // the first employee, then the last mechanic typed
};

// The cells of an item a person types in.
enum class ItemField { Name, Hours, Rate, Mechanic, Remark };

// How the catalogue chooser takes an item: "项目选中" keeps one row per
// name, "选中返回" one per code.
enum class CatalogueTake { OnePerName, OnePerCode };

class OrderDocument : public ::Document<ItemDefaults, Item, Totals> {
public:
    explicit OrderDocument(QObject* parent = nullptr);

    Decimal orderRate() const { return header().rate; }
    void setOrderRate(Decimal rate);
    const QString& defaultMechanic() const { return header().mechanic; }
    void setDefaultMechanic(const QString& name);

    // The items of a stored order (none for a new one), held as stored; the
    // document counts as unchanged afterwards.
    void load(const QList<Item>& items);

    // Applies a typed value to `item` as the cell rules say (a mechanic
    // typed becomes the default one). False refuses the value: the item and
    // the document stay as they were.
    bool type(Item& item, ItemField field, const QString& text);
    // The same on a held row.
    bool typeInto(int row, ItemField field, const QString& text);

    // A new typed row at the end: no name, the default mechanic.
    void addBlankItem();
    // Adds a catalogue item unless a row of the same name (or code) is held;
    // false when it was not taken.
    bool takeFromCatalogue(const Item& item, CatalogueTake take);
    // "重置工时" over every row.
    void resetLabour();
    // Codes the items before a save (assignItemCodes: rows without a name
    // leave); a refusal changes nothing and names the first failing row.
    CodeResult assignCodes(bool newOrder, int next = 1001);
};

}  // namespace repairorder
