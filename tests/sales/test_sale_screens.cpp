// The parts counter's tabs driven through their widgets: a sale typed,
// completed and stored with the customer forgotten afterwards; the customer
// by exact name; the line editor's refusals (stock, price floor, a part
// twice); stock taken meanwhile keeping the document; a return of part of
// a sale raising stock back; the sales query with its total and viewer.

#include "app/session.h"
#include "app/ui/screen_registry.h"
#include "sales/ui/parts_sale_screen.h"
#include "sales/ui/quotation_line_editor.h"
#include "sales/ui/quotation_open_dialog.h"
#include "sales/ui/requisition_line_editors.h"
#include "sales/ui/sale_customer_picker.h"
#include "sales/ui/sale_line_editors.h"
#include "sales/ui/sale_viewer.h"
#include "sales/ui/sales_query_screens.h"
#include "sales/ui/sales_return_screen.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

namespace {

// A warehouse, two invoice types, customers 张三 and 张三丰, a salesman,
// P1 with 10 in stock at cost 5 (retail 9, wholesale 8); numbering unused.
void setUpShop(TestWorld& world) {
    Db& db = world.db();
    // The month set here is the one the screens number from: a fresh sale screen shows
    // XS2024070001, and the next sale after a stored one shows XS2024070002.
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', xs_bj=0")));
    addDepot(db, 1, QStringLiteral("总库"));
    addInvoiceType(db, QStringLiteral("普通发票"), 0);
    // A 13% invoice type, so a sale under it carries tax: 9.99 × 0.13 = 1.2987, shown as 1.3.
    addInvoiceType(db, QStringLiteral("增值税发票"), 0.13);
    // K1 carries a contact, 王经理, which the sale screen copies into edtdw once K1 is chosen.
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"),
                {{QStringLiteral("lxr1"), QStringLiteral("王经理")},
                 {QStringLiteral("handset1"), QStringLiteral("13800000001")}});
    // K2's name begins with K1's name, so a prefix match on 张三 could land on the wrong customer;
    // customerByExactName relies on this pair.
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("张三丰"));
    addEmployee(db, 1, QStringLiteral("李四"));
    addPart(
        db, QStringLiteral("P1"), QStringLiteral("北京"),
        {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}, {QStringLiteral("units"), QStringLiteral("个")}});
    // Ten in stock at cost 5: the sale editor offers 10 as stock and the retail price 9 as its
    // default price, and the 10% set in lineEditorRefusals turns cost 5 into the lowest price 5.5.
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 1, 10, 5,
             {{QStringLiteral("xsprice"), 9}, {QStringLiteral("pfprice"), 8}});
}

QComboBox* box(QWidget* root, const QString& name) { return child<QComboBox>(root, name); }

void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    // A missing entry fails the test and names the text; the return keeps setCurrentIndex from
    // running with -1, which would clear the list.
    if (index < 0) {
        QTest::qFail(qPrintable(QStringLiteral("no entry ") + text), __FILE__, __LINE__);
        return;
    }
    list->setCurrentIndex(index);
    // Qt sends activated only for a user's choice, never from setCurrentIndex, so it is emitted
    // here for screens that react to a choice rather than to any index change.
    emit list->activated(index);
}

// Reads the first row of the stock table; setUpShop makes exactly one, P1 in warehouse 1.
double stockQty(TestWorld& world) {
    return world.db().select(QStringLiteral("select qty from pjkctabx")).number(0, QStringLiteral("qty"));
}

// Enter on the first part of the grid; `fill` drives the sale editor.
void addLine(TestWorld& world, PartsSaleScreen& screen, std::function<void(SaleLineEditor&)> fill) {
    QTableView* grid = screen.partsGrid();
    // Return acts on the grid's current row, so the first part is made current before the key is
    // sent.
    grid->setCurrentIndex(screen.partsModel()->index(0, 0));
    // The expectation is registered before the key press, so it is waiting when Return opens the
    // editor; fill then runs on that editor.
    world.dialogs.expect<SaleLineEditor>(QStringLiteral("TXH_xsbjFrm"), std::move(fill));
    QTest::keyClick(grid, Qt::Key_Return);
}

std::function<void(SaleLineEditor&)> enter(const QString& qty, const QString& price) {
    // qty and price are captured by value because the lambda is kept by the dialog expectation and
    // runs after enter() has returned.
    return [qty, price](SaleLineEditor& e) {
        setText(&e, QStringLiteral("edtxsl"), qty);
        setText(&e, QStringLiteral("edtxdj"), price);
        // SpeedButton1 is the accept button of the line editors in these tests; SpeedButton2 is
        // used to leave an editor that refused its entry.
        click(&e, QStringLiteral("SpeedButton1"));
    };
}

// A sale screen with 张三 and the warehouse chosen.
void prepare(PartsSaleScreen& screen) {
    screen.show();
    choose(box(&screen, QStringLiteral("cbkh")), QStringLiteral("张三"));
    choose(box(&screen, QStringLiteral("cbck")), QStringLiteral("总库"));
}

}  // namespace

class SaleScreensTest : public QObject {
    Q_OBJECT

private slots:
    void typedSaleIsStoredAndTheCustomerForgotten() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        PartsSaleScreen screen;
        screen.show();
        // A fresh screen shows the first number of the month set by setUpShop, and the rate-0
        // invoice type 普通发票.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtxsdh")), QStringLiteral("XS2024070001"));
        QCOMPARE(box(&screen, QStringLiteral("cbfp"))->currentText(), QStringLiteral("普通发票"));
        // The picker's first match of "张三" is 张三 (K1), chosen by its code.
        world.dialogs.expect<SaleCustomerPicker>(QStringLiteral("TXH_khcxFrm"), [](SaleCustomerPicker& p) {
            setText(&p, QStringLiteral("edtkh"), QStringLiteral("张三"));
            click(&p, QStringLiteral("SpeedButton1"));
        });
        // Choosing findCustomerEntry opens the picker queued above instead of naming a customer;
        // the header then takes K1 from the picker's choice.
        choose(box(&screen, QStringLiteral("cbkh")), sales::findCustomerEntry);
        QCOMPARE(screen.document()->header().khcode, QStringLiteral("K1"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdw")), QStringLiteral("王经理"));
        // The invoice type moves to the 13% one before the line is entered, so the status line
        // below carries tax.
        choose(box(&screen, QStringLiteral("cbck")), QStringLiteral("总库"));
        choose(box(&screen, QStringLiteral("cbfp")), QStringLiteral("增值税发票"));
        addLine(world, screen, [](SaleLineEditor& e) {
            // The editor opens with stock 10, the retail price 9 and 0 in edtkhjg, before the
            // quantity and price are overwritten.
            QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("10"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtxdj")), QStringLiteral("9"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtkhjg")), QStringLiteral("0"));
            setText(&e, QStringLiteral("edtxsl"), QStringLiteral("3"));
            setText(&e, QStringLiteral("edtxdj"), QStringLiteral("3.33"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        // Worked totals: 3 × 3.33 = 9.99, tax 9.99 × 0.13 = 1.2987 shown as 1.3, and 9.99 + 1.3 =
        // 11.29 in all.
        QCOMPARE(fieldText(&screen, QStringLiteral("lbstu")),
                 QStringLiteral("销售配件记录数：1条，合计金额：9.99元，税额：1.3元，总金额：11.29元。"));
        // Prompts are answered in the order queued: yes to completing the sale, no to printing it.
        world.prompter.expect(QStringLiteral("sale.complete"), true);
        world.prompter.expect(QStringLiteral("sale.print"), false);
        screen.complete();
        // Completion takes the 3 sold out of stock: 10 − 3 = 7.
        QCOMPARE(stockQty(world), 7.0);
        const SqlTable head = world.db().select(QStringLiteral("select * from pjxsmxsum"));
        QCOMPARE(head.rowCount(), 1);
        QCOMPARE(head.text(0, QStringLiteral("khcode")), QStringLiteral("K1"));
        // xsdjine_hs holds the total with tax, the 11.29 of the status line.
        QCOMPARE(head.number(0, QStringLiteral("xsdjine_hs")), 11.29);
        // Afresh: the next number, no customer.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtxsdh")), QStringLiteral("XS2024070002"));
        QVERIFY(screen.document()->header().khcode.isEmpty());
        // Index -1 means no entry is selected, so the next sale starts with no customer rather
        // than the last one.
        QCOMPARE(box(&screen, QStringLiteral("cbkh"))->currentIndex(), -1);
        QVERIFY(!screen.document()->hasLines());
    }

    // A name from the list is that customer exactly, never a longer name.
    void customerByExactName() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        PartsSaleScreen screen;
        screen.show();
        // 张三丰 is chosen first so that the later choice of 张三 must move the header from K2 back to
        // K1; a match on the prefix could leave K2.
        choose(box(&screen, QStringLiteral("cbkh")), QStringLiteral("张三丰"));
        QCOMPARE(screen.document()->header().khcode, QStringLiteral("K2"));
        choose(box(&screen, QStringLiteral("cbkh")), QStringLiteral("张三"));
        QCOMPARE(screen.document()->header().khcode, QStringLiteral("K1"));
        // The stored name is the chosen customer's full name.
        QCOMPARE(screen.document()->header().khmc, QStringLiteral("张三"));
    }

    void lineEditorRefusals_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // All three numeric refusals share one message; its lowest price is cost 5 raised by the
        // 10% set below: 5 × 1.1 = 5.5.
        const QString floor = QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于5.5");
        QTest::newRow("quantity 0") << "0"
                                    << "9" << floor;
        // 11 is one more than the 10 in stock.
        QTest::newRow("more than the stock") << "11"
                                             << "9" << floor;
        // 5.48 lies just under the 5.5 floor.
        QTest::newRow("below the 10% floor") << "1"
                                             << "5.48" << floor;
        // A lone point is no number at all and draws the general input message instead of the
        // limits.
        QTest::newRow("not a number") << "."
                                      << "9"
                                      << "录入有误，请检查。";
    }
    void lineEditorRefusals() {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestWorld world;
        world.signIn();
        setUpShop(world);
        // Sets pjfd to 10 on the czytab row xh '100', the figure the 5.5 floor is derived from.
        QVERIFY_SQL(world.db().exec(QStringLiteral("update czytab set pjfd=10 where xh='100'")));
        PartsSaleScreen screen;
        prepare(screen);
        addLine(world, screen, [&](SaleLineEditor& e) {
            setText(&e, QStringLiteral("edtxsl"), qty);
            setText(&e, QStringLiteral("edtxdj"), price);
            click(&e, QStringLiteral("SpeedButton1"));
            // A refused entry leaves the editor open with its message as the prompter's last text;
            // SpeedButton2 then leaves it, and no line reaches the document.
            QVERIFY(e.isVisible());
            QCOMPARE(world.prompter.lastText(), message);
            click(&e, QStringLiteral("SpeedButton2"));
        });
        QVERIFY(!screen.document()->hasLines());
    }

    void samePartTwiceIsRefused() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        PartsSaleScreen screen;
        prepare(screen);
        // The first line of P1 is accepted at 1 × 9.
        addLine(world, screen, enter(QStringLiteral("1"), QStringLiteral("9")));
        addLine(world, screen, [&](SaleLineEditor& e) {
            // Only the quantity is set; the price stays at the editor's default.
            setText(&e, QStringLiteral("edtxsl"), QStringLiteral("1"));
            click(&e, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), sales::alreadySold);
            click(&e, QStringLiteral("SpeedButton2"));
        });
        // The document still holds only the first line.
        QCOMPARE(screen.document()->lineCount(), 1);
    }

    // Another workstation sold the stock after the line was typed: the sale
    // stays on screen, nothing is stored, the number shown is still free.
    void stockTakenMeanwhileKeepsTheDocument() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        PartsSaleScreen screen;
        prepare(screen);
        // 4 of the 10 in stock is accepted when typed.
        addLine(world, screen, enter(QStringLiteral("4"), QStringLiteral("9")));
        // Stock is cut to 3 behind the screen, below the 4 already on the line.
        QVERIFY_SQL(world.db().exec(QStringLiteral("update pjkctabx set qty=3")));
        // Only the completion prompt is queued: the refusal comes before any question about
        // printing.
        world.prompter.expect(QStringLiteral("sale.complete"), true);
        screen.complete();
        // The refusal names the part by code and origin, the parts joined with \r.
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("配件编号：P1\r配件产地：北京\r的配件，库存数小于销售数，请修正后销售。"));
        QCOMPARE(screen.document()->lineCount(), 1);
        // No header is stored and the stock keeps its 3.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjxsmxsum")), 0);
        QCOMPARE(stockQty(world), 3.0);
        // The number shown is still the month's first, since nothing was stored under it.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtxsdh")), QStringLiteral("XS2024070001"));
        QCOMPARE(screen.document()->header().khcode, QStringLiteral("K1"));
    }

    // Part of a sale comes back; the stock rises by it.
    void returnOfPartOfASale() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        {
            // The sale lives in its own block, so its screen is destroyed before the return screen
            // opens; 5 of the 10 are sold.
            PartsSaleScreen sale;
            prepare(sale);
            addLine(world, sale, enter(QStringLiteral("5"), QStringLiteral("9")));
            world.prompter.expect(QStringLiteral("sale.complete"), true);
            world.prompter.expect(QStringLiteral("sale.print"), false);
            sale.complete();
        }
        QCOMPARE(stockQty(world), 5.0);
        SalesReturnScreen screen;
        screen.show();
        // Choosing the customer fills the grid with his sales, here the one line of 5.
        choose(box(&screen, QStringLiteral("cbkh")), QStringLiteral("张三"));
        QCOMPARE(screen.salesModel()->rowCount(), 1);
        screen.salesGrid()->setCurrentIndex(screen.salesModel()->index(0, 0));
        world.dialogs.expect<ReturnLineEditor>(QStringLiteral("TXH_thbjFrm"), [&](ReturnLineEditor& e) {
            QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("5"));
            // 6 is more than the 5 K1 bought, so the editor refuses with the limit 5 and stays
            // open for a second try.
            setText(&e, QStringLiteral("edtxsl"), QStringLiteral("6"));
            click(&e, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), sales::overReturnMessage(Decimal::fromInt(5)));
            // 2 lies within the limit and is accepted.
            setText(&e, QStringLiteral("edtxsl"), QStringLiteral("2"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        // addLineFromGrid opens the return editor queued above for the current grid row.
        screen.addLineFromGrid();
        QCOMPARE(screen.document()->lineCount(), 1);
        // The customer list is locked while the return has lines; completion unlocks it and clears
        // the customer.
        QVERIFY(!box(&screen, QStringLiteral("cbkh"))->isEnabled());
        world.prompter.expect(QStringLiteral("return.complete"), true);
        world.prompter.expect(QStringLiteral("return.print"), false);
        screen.complete();
        // The return raises stock from 5 to 7.
        QCOMPARE(stockQty(world), 7.0);
        // The return is stored as a sale line with a negative quantity.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjxsmx"), QStringLiteral("xsqty<0")), 1);
        QVERIFY(box(&screen, QStringLiteral("cbkh"))->isEnabled());
        QVERIFY(screen.document()->header().khcode.isEmpty());
    }

    // The quantity and price of an outgoing line take a third decimal (so
    // 2 × 3.335 can be 6.67); a fourth, a second point and letters are
    // refused. Only the stock-in holds its entries to two.
    void lineEditorsTakeThreeDecimals_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("qtyField");
        QTest::addColumn<QString>("priceField");
        QTest::newRow("sale") << "TXH_xsbjFrm"
                              << "edtxsl"
                              << "edtxdj";
        QTest::newRow("sales return") << "TXH_thbjFrm"
                                      << "edtxsl"
                                      << "edtxdj";
        QTest::newRow("quotation") << "TXH_bjbjFrm"
                                   << "edtxsl"
                                   << "edtxdj";
        QTest::newRow("requisition") << "TXH_llbjFrm"
                                     << "edtxsl"
                                     << "edtxdj";
        // The requisition return editor names its fields edttls and edttlj instead of edtxsl and
        // edtxdj.
        QTest::newRow("requisition return") << "TXH_tlbjFrm"
                                            << "edttls"
                                            << "edttlj";
    }
    void lineEditorsTakeThreeDecimals() {
        QFETCH(QString, editor);
        QFETCH(QString, qtyField);
        QFETCH(QString, priceField);
        TestWorld world;
        std::unique_ptr<QDialog> dialog;
        // The editor class is picked by the row's form name, and the objectName check below proves
        // the class carries that name.
        if (editor == QLatin1String("TXH_xsbjFrm"))
            dialog = std::make_unique<SaleLineEditor>();
        else if (editor == QLatin1String("TXH_thbjFrm"))
            dialog = std::make_unique<ReturnLineEditor>();
        else if (editor == QLatin1String("TXH_bjbjFrm"))
            dialog = std::make_unique<QuotationLineEditor>();
        else if (editor == QLatin1String("TXH_llbjFrm"))
            dialog = std::make_unique<RequisitionLineEditor>();
        else
            dialog = std::make_unique<RequisitionReturnLineEditor>();
        QCOMPARE(dialog->objectName(), editor);
        for (const QString& field : {qtyField, priceField}) {
            auto* edit = dialog->findChild<QLineEdit*>(field);
            QVERIFY(edit);
            // Cleared first so the editor's default text does not join the typed keys.
            edit->clear();
            // keyClicks sends the keys one by one through the field's input filter: 'a' is
            // dropped, the second point is dropped, and the 6 as a fourth decimal is dropped,
            // leaving 3.335.
            QTest::keyClicks(edit, QStringLiteral("3a.3.356"));
            QCOMPARE(edit->text(), QStringLiteral("3.335"));
        }
    }

    // A price of three decimals is stored and printed as typed; the line's
    // amount is rounded once, 2 × 3.335 = 6.67.
    void threeDecimalPriceIsKept() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        PartsSaleScreen screen;
        prepare(screen);
        addLine(world, screen, [](SaleLineEditor& e) {
            // The price is typed key by key so it passes the field's input filter as a user's
            // would; QLineEdit::setText does not run the validator.
            auto* price = e.findChild<QLineEdit*>(QStringLiteral("edtxdj"));
            price->clear();
            QTest::keyClicks(price, QStringLiteral("3.335"));
            setText(&e, QStringLiteral("edtxsl"), QStringLiteral("2"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        QCOMPARE(screen.document()->lineCount(), 1);
        world.prompter.expect(QStringLiteral("sale.complete"), true);
        world.prompter.expect(QStringLiteral("sale.print"), false);
        screen.complete();
        // The stored line is read back with its number, used below to load the sale.
        const SqlTable line = world.db().select(QStringLiteral("select xs_no,xsprice,xsjine from pjxsmx"));
        // Compared as decimals, so 3.335 must be stored exactly, not rounded to two places.
        QCOMPARE(line.decimal(0, QStringLiteral("xsprice")), *Decimal::parse(QStringLiteral("3.335")));
        // 2 × 3.335 = 6.670, exact at two places.
        QCOMPARE(line.decimal(0, QStringLiteral("xsjine")), *Decimal::parse(QStringLiteral("6.67")));
        // The print data is built from the sale as loaded from the database, not from the screen.
        const printing::PrintRequest r =
            sales::printRequest(sales::load(world.db(), line.text(0, QStringLiteral("xs_no"))));
        // frxmx is the dataset of print lines; its first price prints with all three decimals.
        QCOMPARE(
            printing::formatValue(r.data.dataSets.value(QStringLiteral("frxmx")).value(0, QStringLiteral("xsprice"))),
            QStringLiteral("3.335"));
    }

    // A quotation by this operator brings its customer (code and name, not
    // the one shown before) and its lines with the sale's rounding; one by
    // another operator is refused in the dialog.
    void quotationImport() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        // Two quotations of the same part for K2 are made, one under 管理员 and one under 其他人.
        for (const auto& [number, author] :
             {std::pair{"BJ2024070001", "管理员"}, std::pair{"BJ2024070002", "其他人"}}) {
            insertRow(world.db(), QStringLiteral("bjmxsum"),
                      {{QStringLiteral("bj_no"), QLatin1String(number)},
                       {QStringLiteral("bj_date"), QStringLiteral("2024-07-10 10:00:00")},
                       {QStringLiteral("khcode"), QStringLiteral("K2")},
                       {QStringLiteral("khmc"), QStringLiteral("张三丰")},
                       {QStringLiteral("czy"), QString::fromUtf8(author)}});
            insertRow(world.db(), QStringLiteral("bjmx"),
                      {{QStringLiteral("bj_no"), QLatin1String(number)},
                       {QStringLiteral("pjcode"), QStringLiteral("P1")},
                       {QStringLiteral("parea"), QStringLiteral("北京")},
                       {QStringLiteral("kfcode"), 1},
                       {QStringLiteral("bjqty"), 1},
                       {QStringLiteral("bjprice"), 2.345},
                       {QStringLiteral("bjjine"), 2.345},
                       {QStringLiteral("costprice"), 5}});
        }
        PartsSaleScreen screen;
        prepare(screen);
        // A line is typed before the import.
        addLine(world, screen, enter(QStringLiteral("1"), QStringLiteral("9")));
        // The import prompt is answered yes.
        world.prompter.expect(QStringLiteral("sale.importQuotation"), true);
        world.dialogs.expect<QuotationOpenDialog>(QStringLiteral("TXH_bjddkFrm"), [&](QuotationOpenDialog& d) {
            // The sale shows 张三, who has none: every customer's are listed.
            QCOMPARE(d.grid()->model()->rowCount(), 2);
            // Both rows are chosen in turn; the one by 其他人 is refused in the dialog with 非本操作员。.
            for (int row = 0; row < 2; ++row) {
                d.grid()->setCurrentIndex(d.grid()->model()->index(row, 0));
                d.chooseCurrent();
            }
        });
        screen.importQuotation();
        // That refusal appears once, for the one foreign quotation.
        QCOMPARE(world.prompter.texts().count(QStringLiteral("非本操作员。")), 1);
        // The header now holds K2 from the quotation in place of the 张三 chosen by prepare, and the
        // list shows it too.
        QCOMPARE(screen.document()->header().khcode, QStringLiteral("K2"));
        QCOMPARE(screen.document()->header().khmc, QStringLiteral("张三丰"));
        QCOMPARE(box(&screen, QStringLiteral("cbkh"))->currentText(), QStringLiteral("张三丰"));
        // One line remains, the quotation's, its amount 1 × 2.345 taken to 2.34 by the sale's
        // rounding.
        QCOMPARE(screen.document()->lineCount(), 1);
        QCOMPARE(screen.document()->line(0).amount(), *Decimal::parse(QStringLiteral("2.34")));
        world.prompter.expect(QStringLiteral("sale.complete"), true);
        world.prompter.expect(QStringLiteral("sale.print"), false);
        screen.complete();
        // The stored header keeps the imported name.
        QCOMPARE(world.db()
                     .select(QStringLiteral("select khcode,khmc,xsdjine from pjxsmxsum"))
                     .text(0, QStringLiteral("khmc")),
                 QStringLiteral("张三丰"));
        // Only the imported line of 1 leaves stock: 10 − 1 = 9.
        QCOMPARE(stockQty(world), 9.0);
    }

    // The menu items of "销货管理" open the tabs.
    void tabsFromTheMainWindow_data() {
        // Each row pairs a menu item code with the action whose tab it opens and the objectName of
        // the form in that tab.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("form");
        QTest::newRow("sale") << "B03"
                              << "pjxs"
                              << "TXH_pjxsFrm";
        QTest::newRow("return") << "B04"
                                << "pjth"
                                << "TXH_pjthFrm";
        QTest::newRow("sales query") << "B06"
                                     << "pjxstkcx"
                                     << "TXH_xscxFrm";
        QTest::newRow("requisition query") << "B07"
                                           << "lltlcx"
                                           << "TXH_llcxFrm";
    }
    void tabsFromTheMainWindow() {
        QFETCH(QString, item);
        QFETCH(QString, action);
        QFETCH(QString, form);
        TestWorld world;
        world.signIn();
        setUpShop(world);
        // Screens are registered before the window is built, so its menu items can open them.
        registerAllScreens();
        MainWindow frame;
        // The window learns of the sign-in before its menu items are checked.
        frame.operatorSignedIn();
        frame.show();
        QVERIFY(frame.isMenuItemAvailable(item));
        frame.triggerMenuItem(item);
        // tabScreen looks up the opened tab by its action name.
        QWidget* screen = frame.tabScreen(action);
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), form);
    }

    // The tabs fit a 1366x768 screen with room for the grids' rows.
    void layoutOnASmallScreen_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("sale") << "pjxs";
        QTest::newRow("return") << "pjth";
        QTest::newRow("sales query") << "pjxstkcx";
        QTest::newRow("requisition query") << "lltlcx";
    }
    void layoutOnASmallScreen() {
        QFETCH(QString, action);
        TestWorld world;
        world.signIn();
        setUpShop(world);
        registerAllScreens();
        MainWindow frame;
        frame.operatorSignedIn();
        // The window fills the available area of the 1366×768 screen that main() sets up.
        frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        frame.show();
        QWidget* screen = frame.runAction(action);
        QVERIFY(screen);
        // Pending events run so the layout has settled before sizes are read.
        QCoreApplication::processEvents();
        // The screen must be at least as large as its layout asks in both directions; the failure
        // message gives both sizes.
        const QSize needed = screen->minimumSizeHint();
        QVERIFY2(needed.width() <= screen->width() && needed.height() <= screen->height(),
                 qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(screen->width())
                                .arg(screen->height())));
        // Each grid must keep 100 pixels of height; its objectName names the one that fails.
        for (QTableView* grid : screen->findChildren<QTableView*>())
            QVERIFY2(grid->height() >= 100, qPrintable(grid->objectName()));
    }

    void salesQueryTotalsAndViewer() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        {
            PartsSaleScreen sale;
            prepare(sale);
            // A sale of 2 at 9, 18 in all, is stored before the query opens.
            addLine(world, sale, enter(QStringLiteral("2"), QStringLiteral("9")));
            world.prompter.expect(QStringLiteral("sale.complete"), true);
            world.prompter.expect(QStringLiteral("sale.print"), false);
            sale.complete();
        }
        SalesQueryScreen screen;
        screen.show();
        // derq1 and derq2 bound the July range that holds the sale's date.
        child<QDateEdit>(&screen, QStringLiteral("derq1"))->setDate(QDate(2024, 7, 1));
        child<QDateEdit>(&screen, QStringLiteral("derq2"))->setDate(QDate(2024, 7, 31));
        screen.startQuery();
        QCOMPARE(screen.rowCount(), 1);
        // 2 × 9 = 18; the invoice type stayed at the rate-0 default, so the total has no tax.
        QCOMPARE(screen.resultText(), QStringLiteral("查询到记录数：1 条，总金额：18 元。"));
        // viewDocument opens the viewer on the current row; its status line shows tax 0 and total
        // 18.
        world.dialogs.expect<SaleViewer>(QStringLiteral("TXH_xsylFrm"), [](SaleViewer& v) {
            QCOMPARE(v.title(), QStringLiteral("销 售 单"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtkhmc")), QStringLiteral("张三"));
            QCOMPARE(v.statusText(), QStringLiteral("销售配件记录数：1条，合计金额：18元，税额：0元，总金额：18元。"));
            // SpeedButton2 closes the viewer.
            click(&v, QStringLiteral("SpeedButton2"));
        });
        screen.viewDocument();
        // A reversed range is refused before querying.
        child<QDateEdit>(&screen, QStringLiteral("derq1"))->setDate(QDate(2024, 8, 1));
        screen.startQuery();
        // The refusal is the last prompt; the query does not run.
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择要查询的日期段。"));
    }
};

// Runs the tests on a 1366×768 screen, the size layoutOnASmallScreen measures against.
int main(int argc, char* argv[]) { return runOnScreen<SaleScreensTest>(argc, argv, 1366, 768); }

#include "test_sale_screens.moc"
