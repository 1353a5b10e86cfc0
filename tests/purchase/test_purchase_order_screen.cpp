// The purchase-order screens driven through their widgets: an order typed
// in the tab, completed in the document dialog, opened again, changed and
// completed under the same number; turned into a pending stock-in from the
// order query and executed from the execution tab, raising the stock at the
// moving average and the supplier's payable.

#include "app/session.h"
#include "masterdata/ui/part_screens.h"
#include "masterdata/ui/supplier_screens.h"
#include "purchase/ui/purchase_order_query.h"
#include "purchase/ui/purchase_order_screen.h"
#include "reports/ui/document_printer.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// The shop is set up for the period 202407, with one depot, one invoice type, two suppliers, a
// purchaser and two parts; P1 starts with 6 in stock at a cost of 4.5.
void setUpShop(TestWorld& world) {
    Db& db = world.db();
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', cg_bj=0, rk_bj=0")));
    QVERIFY_SQL(db.exec(QStringLiteral("update softsetup set jhyfbj=1, pjdatasetup=0")));
    addDepot(db, 1, QStringLiteral("总库"));
    addInvoiceType(db, QStringLiteral("普通发票"), 0);
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"),
                {{QStringLiteral("glxr"), QStringLiteral("王五")}});
    // G2's name begins with G1's name, so choosing 华通汽配 must match it exactly and not by prefix.
    addSupplier(db, QStringLiteral("G2"), QStringLiteral("华通汽配城"));
    addEmployee(db, 1, QStringLiteral("李四"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("北京"),
            {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}, {QStringLiteral("wdprice"), 14}});
    // The stock of 6 at 4.5 is worth 27, which is the first term of the moving average checked
    // after execution.
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 1, 6, 4.5);
    addPart(db, QStringLiteral("P2"), QStringLiteral("上海"), {{QStringLiteral("pjname"), QStringLiteral("刹车片")}});
}

QComboBox* box(QWidget* root, const QString& name) { return child<QComboBox>(root, name); }

// setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so the
// signal is emitted by hand to run the screen's reaction to a choice.
void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The part found by `search`, Enter on it, the line editor filled by `fill`.
void addLine(TestWorld& world, PurchaseOrderScreen& screen, const QString& search,
             std::function<void(PurchaseOrderLineEditor&)> fill) {
    // The search text filters the parts model; the first hit is made current, and Return opens the
    // line editor, whose handler is registered just before the key press.
    setText(&screen, QStringLiteral("edttj"), search);
    QTableView* grid = screen.partsGrid();
    QVERIFY(screen.partsModel()->rowCount() > 0);
    grid->setCurrentIndex(screen.partsModel()->index(0, 0));
    world.dialogs.expect<PurchaseOrderLineEditor>(QStringLiteral("TJH_cgbjFrm"), std::move(fill));
    QTest::keyClick(grid, Qt::Key_Return);
}

std::function<void(PurchaseOrderLineEditor&)> enter(const QString& qty, const QString& price) {
    // qty and price are captured by value, so the returned fill outlives the strings it was built
    // from.
    return [qty, price](PurchaseOrderLineEditor& e) {
        setText(&e, QStringLiteral("edtcgl"), qty);
        setText(&e, QStringLiteral("edtcgj"), price);
        click(&e, QStringLiteral("SpeedButton1"));
    };
}

// "完成采购", the dialog checked and completed with the purchaser, not printed.
void completeOrder(TestWorld& world, PurchaseOrderScreen& screen, const QString& totals) {
    // world is captured by reference and totals by value; the handler checks the totals and the
    // supplier, sets the purchaser, confirms completion and declines printing.
    world.dialogs.expect<PurchaseOrderDialog>(QStringLiteral("TJH_cgdFrm"), [&world, totals](PurchaseOrderDialog& d) {
        QCOMPARE(d.totalsText(), totals);
        QCOMPARE(fieldText(&d, QStringLiteral("cbgys")), QStringLiteral("华通汽配"));
        box(&d, QStringLiteral("cbcgy"))->setEditText(QStringLiteral("李四"));
        world.prompter.expect(QStringLiteral("purchaseorder.complete"), true);
        world.prompter.expect(QStringLiteral("purchaseorder.print"), false);
        click(&d, QStringLiteral("SpeedButton1"));
    });
    // ToolButton1 opens the document dialog that the handler above drives.
    click(&screen, QStringLiteral("ToolButton1"));
}

}  // namespace

class PurchaseOrderScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test starts with a printer check that reports no printer, and cleanup clears it
        // again.
        printing::setPrinterCheck([] { return QStringLiteral("没有安装打印机。"); });
    }
    void cleanup() { printing::setPrinterCheck({}); }

    void orderFromTypingToExecution() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        Db& db = world.db();

        // ---- typed and completed
        PurchaseOrderScreen screen;
        screen.show();
        // Earlier prompts are dropped so that lastText below belongs to the ToolButton3 click.
        world.prompter.clear();
        // With no warehouse chosen, ToolButton3 is refused with the warehouse prompt.
        click(&screen, QStringLiteral("ToolButton3"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库或选择“不限仓库”"));
        choose(box(&screen, QStringLiteral("cbck")), QStringLiteral("总库"));
        // The series narrows the list.
        box(&screen, QStringLiteral("cbcx"))->setEditText(QStringLiteral("没有的车系"));
        QCOMPARE(screen.partsModel()->rowCount(), 0);
        box(&screen, QStringLiteral("cbcx"))->setEditText(QString());
        // A typed name is the one supplier of exactly that name.
        choose(box(&screen, QStringLiteral("cbgys")), QStringLiteral("华通汽配"));
        // Choosing the supplier fills edtlxr from G1's glxr.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtlxr")), QStringLiteral("王五"));
        addLine(world, screen, QStringLiteral("P1"), [&world](PurchaseOrderLineEditor& e) {
            // The editor shows the stock of 6 and proposes 14, P1's wdprice, as the price.
            QCOMPARE(fieldText(&e, QStringLiteral("edtdqkc")), QStringLiteral("6"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtcgj")), QStringLiteral("14"));
            // A quantity of 0 is refused and the editor stays open; 5 at 6 is then saved, a line
            // worth 30.
            setText(&e, QStringLiteral("edtcgl"), QStringLiteral("0"));
            click(&e, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), QStringLiteral("采购数量，采购单价不能为零。"));
            QVERIFY(e.isVisible());
            setText(&e, QStringLiteral("edtcgl"), QStringLiteral("5"));
            setText(&e, QStringLiteral("edtcgj"), QStringLiteral("6"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        // The same part again is refused in the editor.
        addLine(world, screen, QStringLiteral("P1"), [&world](PurchaseOrderLineEditor& e) {
            setText(&e, QStringLiteral("edtcgl"), QStringLiteral("1"));
            click(&e, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), purchaseorder::alreadyInOrder);
            click(&e, QStringLiteral("SpeedButton2"));
        });
        QCOMPARE(screen.document()->lineCount(), 1);
        // The stored order has the number CG2024070001, the supplier, a total of 30, the
        // purchaser, the operator 管理员 and the date and time.
        completeOrder(world, screen, QStringLiteral("采购配件记录数：1条，合计金额：30元。"));
        QCOMPARE(countRows(db, QStringLiteral("stockordermx"),
                           QStringLiteral("cg_no='CG2024070001' and gcode='G1' and gname='华通汽配' and cgdhj=30 "
                                          "and cg_name='李四' and czy='管理员' and cg_date='2024-07-15 10:30:00'")),
                 1);
        QVERIFY(!screen.hasLines());

        // ---- opened again, a line added, completed under the same number
        world.dialogs.expect<PurchaseOrderPicker>(QStringLiteral("TJH_cgddkFrm"), [](PurchaseOrderPicker& p) {
            QCOMPARE(p.model()->rowCount(), 1);
            // Once both dates are set, only the orders of those days (the last one whole).
            child<QDateEdit>(&p, QStringLiteral("derq1"))->setDate(QDate(2024, 7, 16));
            child<QDateEdit>(&p, QStringLiteral("derq2"))->setDate(QDate(2024, 7, 31));
            QCOMPARE(p.model()->rowCount(), 0);
            child<QDateEdit>(&p, QStringLiteral("derq1"))->setDate(QDate(2024, 7, 1));
            child<QDateEdit>(&p, QStringLiteral("derq2"))->setDate(QDate(2024, 7, 15));
            QCOMPARE(p.model()->rowCount(), 1);
            p.grid()->setCurrentIndex(p.model()->index(0, 0));
            click(&p, QStringLiteral("SpeedButton2"));
        });
        // ToolButton7 opens the picker, and its SpeedButton2 loads the current order back under
        // the same number and supplier.
        click(&screen, QStringLiteral("ToolButton7"));
        QCOMPARE(screen.document()->lineCount(), 1);
        QCOMPARE(fieldText(&screen, QStringLiteral("edtcgdh")), QStringLiteral("CG2024070001"));
        QCOMPARE(box(&screen, QStringLiteral("cbgys"))->currentText(), QStringLiteral("华通汽配"));
        // Completion started the screen afresh: the warehouse is chosen again.
        choose(box(&screen, QStringLiteral("cbck")), QStringLiteral("总库"));
        // P2 at 2 × 3.5 = 7 raises the total from 30 to 37.
        addLine(world, screen, QStringLiteral("P2"), enter(QStringLiteral("2"), QStringLiteral("3.5")));
        completeOrder(world, screen, QStringLiteral("采购配件记录数：2条，合计金额：37元。"));
        // One stockordermx row now holds 37 and stockorder holds two lines, so the order was
        // updated and not stored twice.
        QCOMPARE(countRows(db, QStringLiteral("stockordermx")), 1);
        QCOMPARE(countRows(db, QStringLiteral("stockordermx"), QStringLiteral("cg_no='CG2024070001' and cgdhj=37")), 1);
        QCOMPARE(countRows(db, QStringLiteral("stockorder"), QStringLiteral("cg_no='CG2024070001'")), 2);

        // ---- the order query: a pending stock-in of the order
        PurchaseOrderQueryScreen query;
        query.show();
        click(&query, QStringLiteral("ToolButton3"));
        QCOMPARE(query.rowCount(), 1);
        query.grid()->setCurrentIndex(query.model()->index(0, 0));
        // Viewed and printed (as PDF, no printer here).
        world.dialogs.expect<PurchaseOrderViewer>(QStringLiteral("TJH_cgylFrm"), [&world](PurchaseOrderViewer& v) {
            QCOMPARE(fieldText(&v, QStringLiteral("edtgys")), QStringLiteral("华通汽配"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtcgy")), QStringLiteral("李四"));
            QCOMPARE(v.totalsText(), QStringLiteral("采购配件记录数：2条，合计金额：37元。"));
            world.prompter.expect(QStringLiteral("print.offerPdf"), true);
            world.files.answers.enqueue(world.file(QStringLiteral("cg.pdf")));
            click(&v, QStringLiteral("SpeedButton1"));
            click(&v, QStringLiteral("SpeedButton2"));
        });
        click(&query, QStringLiteral("ToolButton1"));
        QVERIFY(QFile::exists(world.file(QStringLiteral("cg.pdf"))));
        // The warehouse and the invoice type are chosen in the pending dialog before it is saved
        // with SpeedButton1.
        world.dialogs.expect<PendingStockInDialog>(QStringLiteral("TJH_cgscrkFrm"), [](PendingStockInDialog& d) {
            box(&d, QStringLiteral("cbck"))->setCurrentText(QStringLiteral("总库"));
            box(&d, QStringLiteral("cbfplx"))->setCurrentText(QStringLiteral("普通发票"));
            click(&d, QStringLiteral("SpeedButton1"));
        });
        click(&query, QStringLiteral("ToolButton6"));
        // ToolButton6 creates a pending stock-in of 37 for the order, while P1's stock stays at 6
        // until it is executed.
        QCOMPARE(countRows(db, QStringLiteral("rkmxsum"),
                           QStringLiteral("rkjd=1 and cg_no='CG2024070001' and yfbj=1 and hjjine=37")),
                 1);
        QCOMPARE(countRows(db, QStringLiteral("pjkctabx"), QStringLiteral("qty=6")), 1);

        // ---- executed once
        PendingStockInScreen pending;
        pending.show();
        QCOMPARE(pending.rowCount(), 1);
        pending.grid()->setCurrentIndex(pending.model()->index(0, 0));
        world.prompter.expect(QStringLiteral("pending.execute"), true);
        // After execution P1 holds 6 + 5 = 11 at (6 × 4.5 + 5 × 6) / 11 = 57 / 11 ≈ 5.18, P2 holds
        // 2 at 3.5, and G1's payable is 37.
        click(&pending, QStringLiteral("ToolButton1"));
        QCOMPARE(pending.rowCount(), 0);
        const SqlTable p1 = db.select(QStringLiteral("select qty,costprice from pjkctabx where pjcode='P1'"));
        QCOMPARE(p1.number(0, QStringLiteral("qty")), 11.0);
        // 57/11 has no exact binary form, so the cost is compared within 1e-9.
        QVERIFY(qAbs(p1.number(0, QStringLiteral("costprice")) - 57.0 / 11.0) < 1e-9);
        QCOMPARE(countRows(db, QStringLiteral("pjkctabx"), QStringLiteral("pjcode='P2' and qty=2 and costprice=3.5")),
                 1);
        QCOMPARE(db.scalar(QStringLiteral("select gysyfk from gysinfo where gcode='G1'")).toDouble(), 37.0);
        QCOMPARE(countRows(db, QStringLiteral("cw_yfkmx"), QStringLiteral("qkjine=37 and jqbj=1")), 1);
    }

    // The quick editors in the order's mode: a supplier made from the list's
    // "new" entry becomes the order's; a part made by "新增配件" is listed.
    void quickEditors() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        // The origin 广州 is added so that the part editor's cbcd can list it.
        insertRow(world.db(), QStringLiteral("cdtab"), {{QStringLiteral("parea"), QStringLiteral("广州")}});
        PurchaseOrderScreen screen;
        screen.show();
        world.dialogs.expect<SupplierEditor>(QStringLiteral("TGX_gysbjFrm"), [](SupplierEditor& e) {
            QCOMPARE(e.mode(), SupplierEditor::Mode::PurchaseOrderNew);
            setText(&e, QStringLiteral("edtmc"), QStringLiteral("采购新商"));
            setText(&e, QStringLiteral("edtlxr"), QStringLiteral("钱七"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        // The list's new-supplier entry opens SupplierEditor in PurchaseOrderNew mode; the saved
        // supplier becomes current, fills the contact field and sets the header's gcode and gname.
        choose(box(&screen, QStringLiteral("cbgys")), QStringLiteral("...< 新增供应商 >..."));
        QCOMPARE(box(&screen, QStringLiteral("cbgys"))->currentText(), QStringLiteral("采购新商"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtlxr")), QStringLiteral("钱七"));
        QVERIFY(!screen.document()->header().gcode.isEmpty());
        QCOMPARE(screen.document()->header().gname, QStringLiteral("采购新商"));

        // chcckxz is checked before ToolButton5 opens PartEditor in PurchaseOrderNew mode.
        child<QCheckBox>(&screen, QStringLiteral("chcckxz"))->setChecked(true);
        world.dialogs.expect<PartEditor>(QStringLiteral("TGX_pjbjFrm"), [](PartEditor& e) {
            QCOMPARE(e.mode(), PartEditor::Mode::PurchaseOrderNew);
            setText(&e, QStringLiteral("edtbh"), QStringLiteral("N1"));
            setText(&e, QStringLiteral("edtmc"), QStringLiteral("雨刮片"));
            auto* origin = e.findChild<QComboBox*>(QStringLiteral("cbcd"));
            origin->setCurrentIndex(origin->findText(QStringLiteral("广州")));
            setText(&e, QStringLiteral("edtcbj"), QStringLiteral("12"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("ToolButton5"));
        // Searching N1 lists the part just saved.
        setText(&screen, QStringLiteral("edttj"), QStringLiteral("N1"));
        QCOMPARE(screen.partsModel()->rowCount(), 1);
    }

    // Another operator's order is neither opened nor deleted.
    void anotherOperatorsOrder() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        // The order is stored under the operator 别人, not the one signed in, who is recorded as 管理员
        // in the first test.
        insertRow(world.db(), QStringLiteral("stockordermx"),
                  {{QStringLiteral("cg_no"), QStringLiteral("CG2024070009")},
                   {QStringLiteral("cg_date"), QStringLiteral("2024-07-10 09:00:00")},
                   {QStringLiteral("gcode"), QStringLiteral("G1")},
                   {QStringLiteral("gname"), QStringLiteral("华通汽配")},
                   {QStringLiteral("czy"), QStringLiteral("别人")}});
        PurchaseOrderScreen screen;
        screen.show();
        // Opening the order is refused with notAuthor, and SpeedButton1 leaves the picker, so the
        // screen stays without lines.
        world.dialogs.expect<PurchaseOrderPicker>(QStringLiteral("TJH_cgddkFrm"), [&world](PurchaseOrderPicker& p) {
            p.grid()->setCurrentIndex(p.model()->index(0, 0));
            click(&p, QStringLiteral("SpeedButton2"));
            QCOMPARE(world.prompter.lastText(), purchaseorder::notAuthor);
            click(&p, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("ToolButton7"));
        QVERIFY(!screen.hasLines());

        PurchaseOrderQueryScreen query;
        query.show();
        click(&query, QStringLiteral("ToolButton3"));
        query.grid()->setCurrentIndex(query.model()->index(0, 0));
        // Deleting it from the query is refused with notAuthor as well, and the order row stays.
        click(&query, QStringLiteral("ToolButton4"));
        QCOMPARE(world.prompter.lastText(), purchaseorder::notAuthor);
        QCOMPARE(countRows(world.db(), QStringLiteral("stockordermx")), 1);
    }
};

QTEST_MAIN(PurchaseOrderScreenTest)
#include "test_purchase_order_screen.moc"
