// The document being edited, without a window: its totals always follow the
// lines it holds (added, changed, removed, imported), a part is held once,
// the dirty flag and the reset, and the grid model following the document.

#include "app/document_line_model.h"
#include "purchase/stock_in.h"
#include "support/test_support.h"

#include <QSignalSpy>

using stockin::Line;

namespace {

// The line builder for stock-in documents; quantity and price are parsed from text so they stay
// exact decimals.
Line line(const char* code, const char* qty, const char* price) {
    Line l;
    l.pjcode = QLatin1String(code);
    l.pjname = QStringLiteral("机油");
    l.parea = QStringLiteral("广州");
    l.rkqty = d(qty);
    l.rkdj = d(price);
    return l;
}

}  // namespace

// Each test makes its own document with newDocument(); none touches a database.
class StockInDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void totalsFollowEveryChange() {
        std::unique_ptr<stockin::Document> doc(stockin::newDocument());
        QSignalSpy totals(doc.get(), &DocumentEvents::totalsChanged);
        QVERIFY(doc->addLine(line("P1", "1", "33.33")));
        QVERIFY(doc->addLine(line("P2", "3", "0.335")));  // 1.005 -> 1.01, halves away
        // 33.33 + 1.01 = 34.34.
        QCOMPARE(doc->totals().amount, d("34.34"));
        doc->editHeader([](stockin::Header& h) { h.taxRate = d("0.17"); });
        QCOMPARE(doc->totals().tax, d("5.84"));  // 0.17 x 34.34 = 5.8378
        // 34.34 + 5.84 = 40.18.
        QCOMPARE(doc->totals().total, d("40.18"));
        doc->updateLine(0, line("P1", "2", "33.33"));
        // 2 × 33.33 = 66.66, plus 1.01 = 67.67.
        QCOMPARE(doc->totals().amount, d("67.67"));
        doc->removeLine(1);
        QCOMPARE(doc->totals().amount, d("66.66"));
        QCOMPARE(doc->totals().lines, 1);
        // An import replaces the lines; the totals are those of the new lines.
        const int dropped = doc->setLines({line("P3", "1", "1"), line("P4", "2", "2"), line("P3", "5", "5")});
        QCOMPARE(dropped, 1);
        QCOMPARE(doc->totals().amount, d("5"));
        QCOMPARE(stockin::totalsText(doc->totals()),
                 QStringLiteral("入库配件记录数：2条，合计金额：5元，税额：0.85元，总金额：5.85元。"));
        // Six signals: two adds, the header edit, the update, the removal and the import.
        QCOMPARE(totals.count(), 6);
    }

    void aPartIsHeldOnce() {
        std::unique_ptr<stockin::Document> doc(stockin::newDocument());
        QVERIFY(doc->addLine(line("P1", "1", "2")));
        // " P1 " matches P1, so part codes are compared without surrounding spaces.
        Line again = line(" P1 ", "5", "6");
        QVERIFY(!doc->addLine(again));
        QVERIFY(doc->addLine(line("P2", "1", "2")));
        QVERIFY(!doc->updateLine(1, again));  // would make P1 twice
        QVERIFY(doc->updateLine(0, again));   // the same line changed
        QCOMPARE(doc->lineCount(), 2);
        QCOMPARE(doc->line(0).rkqty, d("5"));
    }

    void dirtyUntilReset() {
        std::unique_ptr<stockin::Document> doc(stockin::newDocument());
        QSignalSpy dirty(doc.get(), &DocumentEvents::dirtyChanged);
        QVERIFY(!doc->isDirty());
        doc->addLine(line("P1", "1", "2"));
        doc->addLine(line("P2", "1", "2"));
        QVERIFY(doc->isDirty());
        stockin::Header fresh;
        fresh.number = QStringLiteral("RK2024070002");
        doc->reset(fresh);
        QVERIFY(!doc->isDirty());
        QVERIFY(!doc->hasLines());
        QCOMPARE(doc->header().number, QStringLiteral("RK2024070002"));
        QCOMPARE(doc->totals().amount, Decimal());
        // Two signals: false to true on the first add (the second add changes nothing), then back
        // to false on reset.
        QCOMPARE(dirty.count(), 2);
    }

    void gridModelFollowsTheDocument() {
        std::unique_ptr<stockin::Document> doc(stockin::newDocument());
        DocumentLineModel model;
        // Only the rkqty column is given a setter, and that setter refuses text that does not
        // parse or a quantity of zero or less.
        model.bind(doc.get(),
                   QList<DocumentColumn<Line>>{
                       {QStringLiteral("pjcode"), QStringLiteral("配件编号"), [](const Line& l) { return l.pjcode; }},
                       {QStringLiteral("rkqty"), QStringLiteral("入库数量"),
                        [](const Line& l) { return QVariant::fromValue(l.rkqty); }, false,
                        [](Line& l, const QVariant& v) {
                            const auto q = Decimal::parse(v.toString());
                            if (!q || *q <= Decimal())
                                return false;
                            l.rkqty = *q;
                            return true;
                        }},
                       {QStringLiteral("rkjine"), QStringLiteral("入库金额"),
                        [](const Line& l) { return QVariant::fromValue(l.amount()); }}});
        doc->addLine(line("P1", "2", "5.85"));
        doc->addLine(line("P2", "1", "1"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("入库数量"));
        // 2 × 5.85 = 11.7.
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("11.7"));
        // An edit in the grid goes through the document, whose totals follow.
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("3")));
        // 3 × 5.85 = 17.55, plus 1 = 18.55.
        QCOMPARE(doc->totals().amount, d("18.55"));
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("-1")));
        QCOMPARE(doc->line(0).rkqty, d("3"));
        doc->removeLine(0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("P2"));
        doc->reset();
        QCOMPARE(model.rowCount(), 0);
        // 4.5 × 1.3 as a double is not exactly 5.85, and displayText still shows 5.85.
        QCOMPARE(DocumentLineModel::displayText(4.5 * 1.3), QStringLiteral("5.85"));
    }
};

QTEST_GUILESS_MAIN(StockInDocumentTest)
#include "test_stock_in_document.moc"
