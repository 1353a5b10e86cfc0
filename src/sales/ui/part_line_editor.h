#pragma once
// PartLineEditor: what the line editors of the outgoing parts documents
// (sale, sales return, requisition, requisition return) share. The part is
// shown read-only (warehouse, series, model, code, name, origin, unit and a
// stock figure: the stock, or what went out of it net); the quantity and the
// price are entered into the columns the subclass names (xsqty/xsprice,
// llqty/llprice). Opening puts the cursor on the quantity; Enter on the
// price presses "确定".
//
//   MyEditor::MyEditor(QWidget* p) : PartLineEditor("llqty", "llprice", p) {
//       addPartFields("edtkc", "当前库存：");
//       addEntries("edtxsl", "领料数量：", "edtxdj", "领料单价：");
//       addButtons(...);
//   }

#include "app/ui/record_editor.h"
#include "data/money.h"
#include "data/outcome.h"
#include "data/seams.h"

#include <QLineEdit>
#include <optional>

class PartLineEditor : public RecordEditor {
    Q_OBJECT
protected:
    PartLineEditor(const QString& qtyColumn, const QString& priceColumn, QWidget* parent);

    // The read-only part fields, the stock figure last (column "qty").
    void addPartFields(const char* stockField, const char* stockCaption);
    // A read-only field of the customer's last price (column "lastprice").
    void addLastPrice(const char* caption);
    void addEntries(const char* qtyField, const char* qtyCaption, const char* priceField, const char* priceCaption);

    // The part of a line in the fields, quantity 0 and the line's price.
    template <class Line>
    void showPart(const Line& l, const QString& warehouse) {
        setValue(QStringLiteral("kfname"), warehouse);
        setValue(QStringLiteral("chexi"), l.chexi);
        setValue(QStringLiteral("chexing"), l.chexing);
        setValue(QStringLiteral("pjcode"), l.pjcode);
        setValue(QStringLiteral("pjname"), l.pjname);
        setValue(QStringLiteral("parea"), l.parea);
        setValue(QStringLiteral("units"), l.units);
        setValue(m_qtyColumn, QStringLiteral("0"));
        setValue(m_priceColumn, l.price.toString());
    }

    // The entered quantity and price: empty counts as 0; nothing when the
    // text is no number.
    std::optional<Decimal> enteredQuantity() const;
    std::optional<Decimal> enteredPrice() const;
    QLineEdit* quantityField() const;

    // The current line with the entered quantity and price joins the
    // document; refused with `already` when the document holds that line.
    template <class Document, class Line>
    bool addToDocument(Document* document, Line& current, Decimal qty, Decimal price, const QString& already) {
        Line line = current;
        line.qty = qty;
        line.price = price;
        if (document && !document->addLine(line)) {
            seams::inform(already);
            return false;
        }
        current = line;
        setSavedRecord(values());
        return true;
    }

    // "确定" of an editor that takes parts out: entries that are no number
    // are refused ("录入有误，请检查。"), then check(qty, price), then the
    // line joins the document.
    template <class Document, class Line, class Check>
    bool saveIssued(Document* document, Line& current, Check check, const QString& already) {
        const std::optional<Decimal> qty = enteredQuantity();
        const std::optional<Decimal> price = enteredPrice();
        if (!qty || !price) {
            seams::inform(QStringLiteral("录入有误，请检查。"));
            quantityField()->setFocus();
            return false;
        }
        if (const Outcome o = check(*qty, *price); !o) {
            seams::inform(o.message);
            quantityField()->setFocus();
            return false;
        }
        return addToDocument(document, current, *qty, *price, already);
    }

    // "确定" of a return editor: a line the document holds is refused, an
    // entry that is no number is not taken (nothing is said), then
    // check(qty, the document's quantity of the part), then the line joins.
    template <class Document, class Line, class InDocument, class Check>
    bool saveReturned(Document* document, Line& current, InDocument inDocument, Check check, const QString& already) {
        if (document && document->indexOf(current) >= 0) {
            seams::inform(already);
            return false;
        }
        const std::optional<Decimal> qty = enteredQuantity();
        const std::optional<Decimal> price = enteredPrice();
        if (!qty || !price)
            return false;
        const Decimal held = document ? inDocument(document->lines(), current.pjcode, current.parea) : Decimal();
        if (const Outcome o = check(*qty, held); !o) {
            seams::inform(o.message);
            quantityField()->setFocus();
            return false;
        }
        return addToDocument(document, current, *qty, *price, already);
    }

    void prepare() override;

private:
    QLineEdit* addField(const char* name, const char* caption, const QString& column);

    QString m_qtyColumn;
    QString m_priceColumn;
};

// The editor of a line that takes parts out of stock (sale, requisition):
// the document it adds to, the line to be, the stock shown with the
// customer's last price, and the price floor its check holds the entry to.
template <class Document, class Line>
class IssuedPartLineEditor : public PartLineEditor {
public:
    void setDocument(Document* document) { m_document = document; }
    // The line to be (quantity 0, the default price), the stock shown, the
    // warehouse's name, the customer's last price and the price floor.
    void setOpening(const Line& line, double stockQty, const QString& warehouse, Decimal lastPrice,
                    std::optional<Decimal> floor) {
        m_line = line;
        m_stock = stockQty;
        m_floor = floor;
        showPart(line, warehouse);
        setValue(QStringLiteral("qty"), numberText(stockQty));
        setValue(QStringLiteral("lastprice"), lastPrice.toString());
    }
    const Line& line() const { return m_line; }

protected:
    using PartLineEditor::PartLineEditor;

    Document* m_document = nullptr;
    Line m_line;
    double m_stock = 0;
    std::optional<Decimal> m_floor;
};

// The editor of a line that brings parts back (sales return, requisition
// return): the document it adds to, the line returned from, and what went
// out of stock of the part net (shown as the stock figure), which bounds
// the quantity.
template <class Document, class Line>
class ReturnedPartLineEditor : public PartLineEditor {
public:
    void setDocument(Document* document) { m_document = document; }
    // The line returned from (quantity 0, its price), the warehouse's name
    // and what went out of the part net.
    void setOpening(const Line& line, const QString& warehouse, Decimal outNet) {
        m_line = line;
        m_outNet = outNet;
        showPart(line, warehouse);
        setValue(QStringLiteral("qty"), outNet.toString());
    }
    const Line& line() const { return m_line; }

protected:
    using PartLineEditor::PartLineEditor;

    Document* m_document = nullptr;
    Line m_line;
    Decimal m_outNet;
};
