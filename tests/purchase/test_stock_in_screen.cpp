// The stock-in tab driven through its widgets, on a 1366x768 screen: a
// stock-in typed, completed and (or not) printed lands in rkmxsum, rkmx and
// the stock row; refusals before and inside the posting keep the document;
// the supplier is picked, created or chosen by an exact name; the line
// editor refuses what cannot be posted; the shared document flows (delete a
// line, discard, close with lines) as the stock-in screen uses them; new
// and changed parts from the screen; the viewer of a stored document; the
// tab opened from the main window; the layout on the small screen.

#include "app/session.h"
#include "app/ui/screen_registry.h"
#include "masterdata/ui/part_screens.h"
#include "masterdata/ui/supplier_screens.h"
#include "purchase/ui/stock_in_line_editor.h"
#include "purchase/ui/stock_in_screen.h"
#include "purchase/ui/stock_in_viewer.h"
#include "purchase/ui/supplier_picker.h"
#include "reports/ui/document_printer.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Totals text for a document without lines. It is shown on a new screen, and again after posting,
// discarding or deleting the last line.
const QString emptyTotals = QStringLiteral("入库配件记录数：0 条，合计金额：0 元，税额：0 元，总金额：0 元。");

// Two warehouses, two invoice types, suppliers whose names share a start,
// a purchaser, a part with stock in the first warehouse (10 at 5) and a
// part without any; the month's numbering unused.
void setUpShop(TestWorld& world) {
    Db& db = world.db();
    // Resets the month's numbering to 202407 with counter 0, so the first document number is
    // RK2024070001.
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', rk_bj=0")));
    addDepot(db, 1, QStringLiteral("总库"));
    addDepot(db, 2, QStringLiteral("二库"));
    // Rates 0 and 0.17. Choosing an invoice type copies its rate into edtsl and recomputes the
    // tax.
    addInvoiceType(db, QStringLiteral("普通发票"), 0);
    addInvoiceType(db, QStringLiteral("增值税发票"), 0.17);
    // Both supplier names start with 华通. A search for 华通 lists G1 and G2, and an exact-name choice
    // must not mistake one for the other.
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"),
                {{QStringLiteral("glxr"), QStringLiteral("王五")},
                 {QStringLiteral("ghandset"), QStringLiteral("13800000001")},
                 {QStringLiteral("qqcode"), QStringLiteral("12345")}});
    addSupplier(db, QStringLiteral("G2"), QStringLiteral("华通汽配城"),
                {{QStringLiteral("glxr"), QStringLiteral("赵六")}});
    addEmployee(db, 1, QStringLiteral("李四"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("北京"),
            {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")},
             {QStringLiteral("costprice"), 4},
             {QStringLiteral("wdprice"), 14},
             {QStringLiteral("units"), QStringLiteral("个")}});
    // P1 has stock in warehouse 1: quantity 10 at cost 5, with its own selling prices. The line
    // editor shows these in place of the catalogue's.
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 1, 10, 5,
             {{QStringLiteral("xsprice"), 9},
              {QStringLiteral("pfprice"), 8},
              {QStringLiteral("llprice"), 7},
              {QStringLiteral("dlprice"), 6}});
    // P2 has no stock row, so the line editor falls back to the catalogue costprice 30 and lsj 45.
    addPart(db, QStringLiteral("P2"), QStringLiteral("上海"),
            {{QStringLiteral("pjname"), QStringLiteral("刹车片")},
             {QStringLiteral("costprice"), 30},
             {QStringLiteral("lsj"), 45},
             {QStringLiteral("pfj"), 40}});
}

QComboBox* box(QWidget* root, const QString& name) { return child<QComboBox>(root, name); }

// Chooses an entry of a list as a person does (activated follows).
void choose(QComboBox* list, const QString& text) {
    // findText matches the whole entry text. A missing entry marks the test failed; the caller
    // carries on.
    const int index = list->findText(text);
    if (index < 0) {
        QTest::qFail(qPrintable(QStringLiteral("no entry ") + text), __FILE__, __LINE__);
        return;
    }
    // setCurrentIndex alone does not emit activated, which the screen reacts to. The signal is
    // emitted by hand, as a user's pick would.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The supplier through the picker: the first supplier listed for `search`.
void pickSupplier(TestWorld& world, StockInScreen& screen, const QString& search) {
    // The picker opens modally from the activated handler, so its expectation must be registered
    // before the choice. It searches and confirms, taking the first row found.
    world.dialogs.expect<SupplierPicker>(QStringLiteral("TJH_gyscxFrm"), [search](SupplierPicker& picker) {
        setText(&picker, QStringLiteral("edtgys"), search);
        click(&picker, QStringLiteral("SpeedButton1"));
    });
    choose(box(&screen, QStringLiteral("cbgys")), QStringLiteral("...< 查询供应商 >..."));
}

// Selects the part in the parts grid and presses Enter on it; `fill` drives the line editor.
void addLine(TestWorld& world, StockInScreen& screen, const QString& search,
             std::function<void(StockInLineEditor&)> fill) {
    // Typing into edttj filters the parts grid before its first row is made current.
    setText(&screen, QStringLiteral("edttj"), search);
    QTableView* grid = screen.partsGrid();
    grid->setCurrentIndex(screen.partsModel()->index(0, 0));
    world.dialogs.expect<StockInLineEditor>(QStringLiteral("TJH_pjxzFrm"), std::move(fill));
    // Return on the grid opens the line editor. `fill` runs while that editor is open.
    QTest::keyClick(grid, Qt::Key_Return);
}

// Builds a filler that types quantity and unit price and confirms with SpeedButton1. The lambda
// holds its own copies of the strings.
std::function<void(StockInLineEditor&)> enter(const QString& qty, const QString& price) {
    return [qty, price](StockInLineEditor& e) {
        setText(&e, QStringLiteral("edtrks"), qty);
        setText(&e, QStringLiteral("edtrkj"), price);
        click(&e, QStringLiteral("SpeedButton1"));
    };
}

// A screen with the supplier G1 and one line of P1 (10 at 6), no invoice type yet.
struct Typed {
    // Constructed before the body runs, so the body can show it and drive it.
    StockInScreen screen;
    explicit Typed(TestWorld& world) {
        screen.show();
        pickSupplier(world, screen, QStringLiteral("华通"));
        addLine(world, screen, QStringLiteral("P1"), enter(QStringLiteral("10"), QStringLiteral("6")));
    }
};

}  // namespace

class StockInScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Every printer check reports a missing printer. Printing then goes through the PDF offer,
        // which the prompter and file answers control.
        printing::setPrinterCheck([] { return QStringLiteral("没有安装打印机。"); });
    }
    // An empty function takes the check back out after each test.
    void cleanup() { printing::setPrinterCheck({}); }

    // ------------------------------------------------------------ the main path

    void typedStockInIsPostedAndOfferedForPrint_data() {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("savePdf");  // the PDF offered when no printer is there
        QTest::newRow("not printed") << false << false;
        QTest::newRow("printed (as PDF)") << true << true;
        // Stored all the same: the screen starts afresh, so completing
        // again cannot store the document twice.
        QTest::newRow("printing failed") << true << false;
    }
    // Amounts traced: P1 is 10 at 6 = 60 and P2 is 3 at 33.33 = 99.99, a sum of 159.99. The tax is
    // 27.1983, shown rounded as 27.2, so the total is 187.19.
    void typedStockInIsPostedAndOfferedForPrint() {
        QFETCH(bool, print);
        QFETCH(bool, savePdf);
        TestWorld world;
        world.signIn();
        setUpShop(world);
        StockInScreen screen;
        screen.show();
        // RK + year_month + a four-digit counter, from the numbering set up in setUpShop.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtrkdh")), QStringLiteral("RK2024070001"));
        QCOMPARE(child<QDateEdit>(&screen, QStringLiteral("daterk"))->date(), QDate(2024, 7, 15));
        QCOMPARE(fieldText(&screen, QStringLiteral("lbstu")), emptyTotals);
        QCOMPARE(box(&screen, QStringLiteral("cbck"))->currentText(), QStringLiteral("总库"));
        // The invoice type stays locked until the document has a line; after lines it opens
        // (checked below).
        QVERIFY(!box(&screen, QStringLiteral("cbfplx"))->isEnabled());

        // The search 华通 lists G1 first, so the picker fills in G1's contact and mobile.
        pickSupplier(world, screen, QStringLiteral("华通"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtlxr")), QStringLiteral("王五"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdh")), QStringLiteral("13800000001"));
        QCOMPARE(box(&screen, QStringLiteral("cbgys"))->currentText(), QStringLiteral("华通汽配"));

        // The part's stock row gives the editor its stock and prices.
        addLine(world, screen, QStringLiteral("机油"), [](StockInLineEditor& e) {
            QCOMPARE(fieldText(&e, QStringLiteral("edtpjh")), QStringLiteral("P1"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("10"));
            // 5 is the stock row's cost, not the catalogue's 4. Selling price 9 comes from
            // xsprice, while edtckj shows the catalogue wdprice 14.
            QCOMPARE(fieldText(&e, QStringLiteral("edtrkj")), QStringLiteral("5"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtls")), QStringLiteral("9"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtckj")), QStringLiteral("14"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtck")), QStringLiteral("总库"));
            setText(&e, QStringLiteral("edtrks"), QStringLiteral("10"));
            setText(&e, QStringLiteral("edtrkj"), QStringLiteral("6"));
            // The retail price typed here is written to the line's xsprice and to the stock row.
            setText(&e, QStringLiteral("edtls"), QStringLiteral("12.5"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        // A part without a stock row in the warehouse takes the catalogue's prices.
        addLine(world, screen, QStringLiteral("P2"), [](StockInLineEditor& e) {
            QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("0"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtrkj")), QStringLiteral("30"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtls")), QStringLiteral("45"));
            setText(&e, QStringLiteral("edtrks"), QStringLiteral("3"));
            setText(&e, QStringLiteral("edtrkj"), QStringLiteral("33.33"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        QCOMPARE(screen.document()->lineCount(), 2);
        // With lines present, the warehouse is locked so every line stays in one warehouse.
        QVERIFY(!box(&screen, QStringLiteral("cbck"))->isEnabled());
        QVERIFY(box(&screen, QStringLiteral("cbfplx"))->isEnabled());
        QCOMPARE(fieldText(&screen, QStringLiteral("lbstu")),
                 QStringLiteral("入库配件记录数：2条，合计金额：159.99元，税额：0元，总金额：159.99元。"));
        choose(box(&screen, QStringLiteral("cbfplx")), QStringLiteral("增值税发票"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtsl")), QStringLiteral("0.17"));
        // 0.17 x 159.99 = 27.1983
        QCOMPARE(fieldText(&screen, QStringLiteral("lbstu")),
                 QStringLiteral("入库配件记录数：2条，合计金额：159.99元，税额：27.2元，总金额：187.19元。"));
        box(&screen, QStringLiteral("cbcgy"))->setEditText(QStringLiteral("李四"));
        setText(&screen, QStringLiteral("edtbz"), QStringLiteral("月初补货"));

        // Answers are queued in the order the screen asks: complete, print, then the PDF offer.
        // The offer comes only if printing was chosen.
        world.prompter.expect(QStringLiteral("stockin.complete"), true);
        world.prompter.expect(QStringLiteral("stockin.print"), print);
        if (print)
            world.prompter.expect(QStringLiteral("print.offerPdf"), savePdf);
        if (savePdf)
            world.files.answers.enqueue(world.file(QStringLiteral("rk.pdf")));
        // ToolButton5 completes the document.
        click(&screen, QStringLiteral("ToolButton5"));

        Db& db = world.db();
        // The header stores the tax rounded to two decimals (27.2), the supplier's contact, the
        // operator signed in, and rkjd 0 for a posted document.
        QCOMPARE(countRows(db, QStringLiteral("rkmxsum"),
                           QStringLiteral("rk_no='RK2024070001' and gcode='G1' and gname='华通汽配' and glxr='王五' "
                                          "and fplb='增值税发票' and shl=0.17 and hjjine=159.99 and she=27.2 "
                                          "and hjjine_hs=187.19 and kfcode=1 and czy='管理员' and cg_name='李四' "
                                          "and rkremark='月初补货' and rkjd=0 and yfbj=0 and rk_date='2024-07-15'")),
                 1);
        QCOMPARE(countRows(db, QStringLiteral("rkmx"), QStringLiteral("rk_no='RK2024070001'")), 2);
        // pfprice 8 is not typed; it comes from P1's stock row.
        QCOMPARE(countRows(db, QStringLiteral("rkmx"),
                           QStringLiteral("pjcode='P1' and rkqty=10 and rkdj=6 and xsprice=12.5 and pfprice=8")),
                 1);
        // 10 at 5 and 10 at 6 average to 5.5; the new part gets its first stock row.
        QCOMPARE(countRows(db, QStringLiteral("pjkctabx"),
                           QStringLiteral("pjcode='P1' and kfcode=1 and qty=20 and costprice=5.5 and xsprice=12.5")),
                 1);
        // The new stock row carries the number of the document that created it.
        QCOMPARE(countRows(db, QStringLiteral("pjkctabx"),
                           QStringLiteral("pjcode='P2' and kfcode=1 and qty=3 and costprice=33.33 "
                                          "and rk_no='RK2024070001'")),
                 1);
        // A PDF exists only in the row where the offer was accepted; declining still posts the
        // document.
        QCOMPARE(QFile::exists(world.file(QStringLiteral("rk.pdf"))), savePdf);
        {
            QVERIFY(!screen.hasLines());
            // The counter moved on by one, and supplier, contact, totals and warehouse lock are
            // back to a fresh state.
            QCOMPARE(fieldText(&screen, QStringLiteral("edtrkdh")), QStringLiteral("RK2024070002"));
            QCOMPARE(box(&screen, QStringLiteral("cbgys"))->currentIndex(), -1);
            QCOMPARE(fieldText(&screen, QStringLiteral("edtlxr")), QString());
            QCOMPARE(fieldText(&screen, QStringLiteral("lbstu")), emptyTotals);
            QVERIFY(box(&screen, QStringLiteral("cbck"))->isEnabled());
        }
    }

    // ------------------------------------------------------------ refusals keep the document

    void refusedCompletionKeepsTheDocument_data() {
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<bool>("invoiceType");
        QTest::addColumn<bool>("negativeStock");
        // False when the refusal comes before the completion question, so no answer is queued.
        QTest::addColumn<bool>("asked");  // the completion question came before the refusal
        QTest::addColumn<QString>("message");
        QTest::newRow("no supplier") << false << true << false << false << QStringLiteral("供应商不能为空。");
        QTest::newRow("no invoice type") << true << false << false << false << QStringLiteral("发票类型不能为空。");
        QTest::newRow("stock row below 0")
            << true << true << true << true
            << QStringLiteral("配件编号：P1\r配件产地：北京\r的配件，库存数<0，请修正后退库。");
    }
    void refusedCompletionKeepsTheDocument() {
        QFETCH(bool, supplier);
        QFETCH(bool, invoiceType);
        QFETCH(bool, negativeStock);
        QFETCH(bool, asked);
        QFETCH(QString, message);
        TestWorld world;
        world.signIn();
        setUpShop(world);
        if (negativeStock)
            QVERIFY_SQL(world.db().exec(QStringLiteral("update pjkctabx set qty=-2 where pjcode='P1'")));
        StockInScreen screen;
        screen.show();
        if (supplier) {
            pickSupplier(world, screen, QStringLiteral("G1"));
            addLine(world, screen, QStringLiteral("P1"), enter(QStringLiteral("10"), QStringLiteral("6")));
        } else {
            // Without a supplier the grid makes no line; the document can
            // still hold one (the import brings lines in).
            stockin::Line line;
            line.pjcode = QStringLiteral("P1");
            line.parea = QStringLiteral("北京");
            line.rkqty = Decimal::fromInt(10);
            line.rkdj = Decimal::fromInt(6);
            // addLine reports success. A line added straight into the document lets the supplier
            // check be reached.
            QVERIFY(screen.document()->addLine(line));
        }
        if (invoiceType)
            choose(box(&screen, QStringLiteral("cbfplx")), QStringLiteral("普通发票"));
        if (asked)
            world.prompter.expect(QStringLiteral("stockin.complete"), true);
        click(&screen, QStringLiteral("ToolButton5"));
        // Whichever check fails, the message is a warning and nothing reaches rkmxsum or rkmx. The
        // line and the number stay as they were.
        QCOMPARE(world.prompter.lastText(), message);
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum")), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmx")), 0);
        QCOMPARE(screen.document()->lineCount(), 1);
        QCOMPARE(fieldText(&screen, QStringLiteral("edtrkdh")), QStringLiteral("RK2024070001"));
    }

    void noLineIsRefusedBeforeAnyQuestion() {
        TestWorld world;
        setUpShop(world);
        StockInScreen screen;
        screen.show();
        click(&screen, QStringLiteral("ToolButton5"));
        // An empty document is refused with this message before any question about completing.
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请输入配件信息。")});
        // Deleting without a line asks nothing and changes nothing.
        click(&screen, QStringLiteral("ToolButton3"));
        QCOMPARE(world.prompter.prompts.size(), 1);
    }

    // ------------------------------------------------------------ supplier

    void supplierChosenByName_data() {
        QTest::addColumn<QString>("name");
        // An empty code means no supplier is chosen.
        QTest::addColumn<QString>("code");     // empty: none chosen
        QTest::addColumn<QString>("message");  // shown, or empty
        QTest::newRow("one supplier of that name") << QStringLiteral("华通汽配") << QStringLiteral("G1") << QString();
        // The name is not taken for the other supplier whose name holds it.
        QTest::newRow("two suppliers of that name")
            << QStringLiteral("同名汽配") << QString()
            << QStringLiteral("名称为“同名汽配”的供应商有多个，请通过“查询供应商”选择。");
    }
    void supplierChosenByName() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestWorld world;
        setUpShop(world);
        addSupplier(world.db(), QStringLiteral("G3"), QStringLiteral("同名汽配"));
        addSupplier(world.db(), QStringLiteral("G4"), QStringLiteral("同名汽配"));
        StockInScreen screen;
        screen.show();
        QComboBox* suppliers = box(&screen, QStringLiteral("cbgys"));
        // The two fixed entries always come first, followed by one entry per supplier: G1 to G4
        // here, hence 2 + 4.
        QCOMPARE(suppliers->itemText(0), QStringLiteral("...< 新增供应商 >..."));
        QCOMPARE(suppliers->itemText(1), QStringLiteral("...< 查询供应商 >..."));
        QCOMPARE(suppliers->count(), 2 + 4);
        // A supplier picked before is replaced (or dropped) by the choice.
        pickSupplier(world, screen, QStringLiteral("G2"));
        QCOMPARE(screen.document()->header().gcode, QStringLiteral("G2"));
        // An exact name match selects G1 and brings its contact 王五. The doubled name clears the
        // supplier, the selection (index -1) and the contact, and shows the message.
        choose(suppliers, name);
        QCOMPARE(screen.document()->header().gcode, code);
        QCOMPARE(world.prompter.lastText(), message);
        QCOMPARE(suppliers->currentIndex() >= 0, !code.isEmpty());
        QCOMPARE(fieldText(&screen, QStringLiteral("edtlxr")), code.isEmpty() ? QString() : QStringLiteral("王五"));
    }

    void supplierAddedOrPickerCancelled() {
        TestWorld world;
        setUpShop(world);
        StockInScreen screen;
        screen.show();
        QComboBox* suppliers = box(&screen, QStringLiteral("cbgys"));
        // The editor opens in StockInNew mode. Saving stores the supplier, selects it in the list
        // and fills its contact.
        world.dialogs.expect<SupplierEditor>(QStringLiteral("TGX_gysbjFrm"), [](SupplierEditor& e) {
            QCOMPARE(e.mode(), SupplierEditor::Mode::StockInNew);
            setText(&e, QStringLiteral("edtmc"), QStringLiteral("新供应商"));
            setText(&e, QStringLiteral("edtlxr"), QStringLiteral("钱七"));
            setText(&e, QStringLiteral("edtqq"), QStringLiteral("888"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        choose(suppliers, QStringLiteral("...< 新增供应商 >..."));
        QCOMPARE(suppliers->currentText(), QStringLiteral("新供应商"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtlxr")), QStringLiteral("钱七"));
        // The new supplier's code is read back from the document's header and looked up in
        // gysinfo.
        const QString code = screen.document()->header().gcode;
        QCOMPARE(countRows(world.db(), QStringLiteral("gysinfo"), QStringLiteral("gcode=:g and gname='新供应商'"),
                           {{QStringLiteral("g"), code}}),
                 1);
        // QQ联系 opens the chat with the new supplier's number.
        click(&screen, QStringLiteral("RzMenuToolbarButton1"));
        QCOMPARE(world.shell.opened.size(), 1);
        QVERIFY(world.shell.opened.first().contains(QStringLiteral("uin=888")));

        // "取消" in the picker leaves no supplier chosen.
        world.dialogs.expect<SupplierPicker>(QStringLiteral("TJH_gyscxFrm"),
                                             [](SupplierPicker& p) { click(&p, QStringLiteral("SpeedButton2")); });
        choose(suppliers, QStringLiteral("...< 查询供应商 >..."));
        QCOMPARE(suppliers->currentIndex(), -1);
        QCOMPARE(screen.document()->header().gcode, QString());
        // Without a supplier there is no QQ number: a message instead of a second opened address.
        click(&screen, QStringLiteral("RzMenuToolbarButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("QQ号不存在。"));
        QCOMPARE(world.shell.opened.size(), 1);
    }

    void pickerEditsAndAddsSuppliers() {
        TestWorld world;
        setUpShop(world);
        SupplierPicker picker;
        // The caller decides the editor mode and whether the 新增 button shows.
        picker.setCaller(SupplierPicker::Caller::StockIn);
        world.dialogs.expect<SupplierEditor>(QStringLiteral("TGX_gysbjFrm"), [](SupplierEditor& e) {
            QCOMPARE(e.mode(), SupplierEditor::Mode::StockInEdit);
            QCOMPARE(fieldText(&e, QStringLiteral("edtmc")), QStringLiteral("华通汽配城"));
            setText(&e, QStringLiteral("edtlxr"), QStringLiteral("孙八"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        picker.show();
        picker.setSearchText(QStringLiteral("华通"));
        // Row 1 of the 华通 search is G2, whose name the editor checks.
        picker.grid()->selectRow(1);
        // spbxg edits the selected supplier. The expectation above runs inside this call.
        click(&picker, QStringLiteral("spbxg"));
        // The search runs again and stays on the supplier edited.
        QCOMPARE(picker.model()->rowCount(), 2);
        // choose takes the selected row, still G2, now with the contact saved in the editor.
        picker.choose();
        QCOMPARE(picker.chosenSupplier().gcode, QStringLiteral("G2"));
        QCOMPARE(picker.chosenSupplier().glxr, QStringLiteral("孙八"));

        // The return to supplier offers no "新增".
        SupplierPicker returns;
        returns.setCaller(SupplierPicker::Caller::SupplierReturn);
        returns.show();
        // SpeedButton3 is the add button; the supplier-return caller hides it.
        QVERIFY(!child<QPushButton>(&returns, QStringLiteral("SpeedButton3"))->isVisible());
        // For the purchase-order caller the add button opens the editor in PurchaseOrderNew mode.
        // Saving accepts the picker with the new supplier.
        world.dialogs.expect<SupplierEditor>(QStringLiteral("TGX_gysbjFrm"), [](SupplierEditor& e) {
            QCOMPARE(e.mode(), SupplierEditor::Mode::PurchaseOrderNew);
            setText(&e, QStringLiteral("edtmc"), QStringLiteral("采购新商"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        SupplierPicker purchase;
        purchase.setCaller(SupplierPicker::Caller::PurchaseOrder);
        purchase.show();
        click(&purchase, QStringLiteral("SpeedButton3"));
        QCOMPARE(purchase.result(), int(QDialog::Accepted));
        QCOMPARE(purchase.chosenSupplier().gname, QStringLiteral("采购新商"));
    }

    // ------------------------------------------------------------ line editor

    void lineEditorRefuses_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("alreadyHeld");
        QTest::addColumn<QString>("message");
        // Empty, zero, 0.0 and a lone point all end up as a zero quantity or price and get the
        // same message.
        const QString zero = QStringLiteral("入库数量、入库单价不能为0。");
        QTest::newRow("quantity 0") << QStringLiteral("0") << QStringLiteral("6") << false << zero;
        QTest::newRow("quantity 0.0") << QStringLiteral("0.0") << QStringLiteral("6") << false << zero;
        QTest::newRow("quantity left empty") << QString() << QStringLiteral("6") << false << zero;
        QTest::newRow("price 0") << QStringLiteral("2") << QStringLiteral("0") << false << zero;
        QTest::newRow("lone point") << QStringLiteral(".") << QStringLiteral("6") << false << zero;
        QTest::newRow("part already a line")
            << QStringLiteral("2") << QStringLiteral("6") << true << QStringLiteral("此配件已存在于入库单中。");
    }
    void lineEditorRefuses() {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(bool, alreadyHeld);
        QFETCH(QString, message);
        TestWorld world;
        setUpShop(world);
        StockInScreen screen;
        screen.show();
        pickSupplier(world, screen, QStringLiteral("G1"));
        if (alreadyHeld)
            addLine(world, screen, QStringLiteral("P1"), enter(QStringLiteral("1"), QStringLiteral("5")));
        const int before = screen.document()->lineCount();
        bool stayedOpen = false;
        // Checked inside the callback: a refused entry must leave the editor open for correction.
        // The line count must not change.
        addLine(world, screen, QStringLiteral("P1"), [&](StockInLineEditor& e) {
            setText(&e, QStringLiteral("edtrks"), qty);
            setText(&e, QStringLiteral("edtrkj"), price);
            click(&e, QStringLiteral("SpeedButton1"));
            stayedOpen = e.isVisible();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(world.prompter.lastText(), message);
        QCOMPARE(screen.document()->lineCount(), before);
    }

    void lineEditorEntriesInOrder() {
        TestWorld world;
        setUpShop(world);
        // The raw pointer is handed to a unique_ptr so the document is freed when the test ends.
        // The editor only gets the pointer.
        stockin::Document* doc = stockin::newDocument();
        std::unique_ptr<stockin::Document> owner(doc);
        StockInLineEditor editor;
        editor.setDocument(doc);
        // P9 is not in the shop's data. The opening line alone gives the editor its part, origin,
        // price 5 and warehouse name.
        stockin::LineStart opening;
        opening.line.pjcode = QStringLiteral("P9");
        opening.line.parea = QStringLiteral("北京");
        opening.line.rkdj = Decimal::fromInt(5);
        editor.setOpening(opening, QStringLiteral("总库"));
        editor.show();
        QStringList order;
        QWidget* w = editor.findChild<QLineEdit*>(QStringLiteral("edtrks"));
        // Walks the focus chain from the quantity entry, skipping widgets that take no focus. It
        // records the first six entries reached.
        for (int i = 0; i < 6 && w; ++i) {
            order << w->objectName();
            w = w->nextInFocusChain();
            while (w && w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
        }
        QCOMPARE(order, (QStringList{QStringLiteral("edtrks"), QStringLiteral("edtrkj"), QStringLiteral("edtls"),
                                     QStringLiteral("edtpf"), QStringLiteral("edtll"), QStringLiteral("edtdl")}));
        // Typing is held to amounts of two decimals.
        QLineEdit* qty = editor.findChild<QLineEdit*>(QStringLiteral("edtrks"));
        qty->clear();
        // 'a' is refused, the second point is refused, and the third decimal digit is refused,
        // leaving "1.23".
        QTest::keyClicks(qty, QStringLiteral("1a.2.345"));
        QCOMPARE(qty->text(), QStringLiteral("1.23"));
        // Enter in the last entry presses "确定".
        QTest::keyClick(editor.findChild<QLineEdit*>(QStringLiteral("edtdl")), Qt::Key_Return);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(doc->lineCount(), 1);
        // 1.23 as a Decimal is 12300 units, the quantity typed above.
        QCOMPARE(editor.line().rkqty, Decimal::fromUnits(12300));
    }

    // ------------------------------------------------------------ the shared document flows

    void deletingTheLastLineFreesTheWarehouse() {
        TestWorld world;
        setUpShop(world);
        Typed typed(world);
        StockInScreen& screen = typed.screen;
        // An invoice type is chosen first so the test can check it is cleared with the last line.
        choose(box(&screen, QStringLiteral("cbfplx")), QStringLiteral("增值税发票"));
        // The first answer declines the deletion; the second accepts it.
        world.prompter.expect(QStringLiteral("stockin.deleteLine"), false);
        click(&screen, QStringLiteral("ToolButton3"));
        QCOMPARE(screen.document()->lineCount(), 1);
        world.prompter.expect(QStringLiteral("stockin.deleteLine"), true);
        click(&screen, QStringLiteral("ToolButton3"));
        QCOMPARE(screen.document()->lineCount(), 0);
        QVERIFY(box(&screen, QStringLiteral("cbck"))->isEnabled());
        QVERIFY(!box(&screen, QStringLiteral("cbfplx"))->isEnabled());
        QCOMPARE(box(&screen, QStringLiteral("cbfplx"))->currentIndex(), -1);
        // The header's tax rate is empty again, not 0.17.
        QVERIFY(!screen.document()->header().taxRate);
        QCOMPARE(fieldText(&screen, QStringLiteral("lbstu")), emptyTotals);
        // The supplier stays for the next line.
        QCOMPARE(screen.document()->header().gcode, QStringLiteral("G1"));
    }

    void discardStartsAfresh() {
        TestWorld world;
        setUpShop(world);
        Typed typed(world);
        StockInScreen& screen = typed.screen;
        world.prompter.expect(QStringLiteral("stockin.discard"), false);
        // ToolButton4 discards. A declined question leaves the line; an accepted one clears lines
        // and supplier and writes nothing.
        click(&screen, QStringLiteral("ToolButton4"));
        QCOMPARE(screen.document()->lineCount(), 1);
        world.prompter.expect(QStringLiteral("stockin.discard"), true);
        click(&screen, QStringLiteral("ToolButton4"));
        QCOMPARE(screen.document()->lineCount(), 0);
        QCOMPARE(screen.document()->header().gcode, QString());
        QCOMPARE(box(&screen, QStringLiteral("cbgys"))->currentIndex(), -1);
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum")), 0);
    }

    // The tab from the main window: closing it with lines asks first.
    void tabClosesOnlyWhenAgreed_data() {
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("no line: closes without a question") << false << false << true;
        QTest::newRow("line kept on Cancel") << true << false << false;
        QTest::newRow("line dropped on OK") << true << true << true;
    }
    void tabClosesOnlyWhenAgreed() {
        QFETCH(bool, withLine);
        QFETCH(bool, answer);
        QFETCH(bool, closed);
        TestWorld world;
        world.signIn();
        setUpShop(world);
        // Screens must be registered before the main window can open them from its menu.
        registerAllScreens();
        MainWindow frame;
        frame.operatorSignedIn();
        frame.show();
        QVERIFY(frame.isMenuItemAvailable(QStringLiteral("A03")));
        // Menu item A03 opens the stock-in screen as the tab keyed "pjrk".
        frame.triggerMenuItem(QStringLiteral("A03"));
        // QPointer turns null once the screen is deleted, so the test can see whether the tab
        // really closed.
        QPointer<StockInScreen> screen = qobject_cast<StockInScreen*>(frame.tabScreen(QStringLiteral("pjrk")));
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("TJH_rkFrm"));
        QCOMPARE(frame.pageControl()->tabText(frame.pageControl()->indexOf(screen)), QStringLiteral("配件入库"));
        if (withLine) {
            pickSupplier(world, *screen, QStringLiteral("G1"));
            addLine(world, *screen, QStringLiteral("P1"), enter(QStringLiteral("1"), QStringLiteral("5")));
            // Asked only when the tab holds lines; without a line no answer is queued and the tab
            // closes at once.
            world.prompter.expect(QStringLiteral("stockin.close"), answer);
        }
        // ToolButton6 closes the tab.
        click(screen, QStringLiteral("ToolButton6"));
        // Runs pending deleteLater calls, so a closed screen is deleted before isNull is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screen.isNull(), closed);
        QCOMPARE(frame.tabScreen(QStringLiteral("pjrk")) == nullptr, closed);
        if (!closed)
            QCOMPARE(screen->document()->lineCount(), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum")), 0);
    }

    // ------------------------------------------------------------ keys and the parts grid

    void keysAndEnteringThePartsGrid() {
        TestWorld world;
        setUpShop(world);
        StockInScreen screen;
        screen.show();
        // Focus checks below need the window to be active.
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QLineEdit* search = child<QLineEdit>(&screen, QStringLiteral("edttj"));
        child<QLineEdit>(&screen, QStringLiteral("edtbz"))->setFocus();
        // F3 from any entry moves the focus to the parts search.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), search);
        // Enter goes on to the grid: without a supplier it is refused and the
        // supplier gets the focus.
        QTest::keyClick(search, Qt::Key_Return);
        // Return in the search without a supplier is refused. The focus goes to the supplier list.
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请选择供应商、仓库。")});
        QCOMPARE(QApplication::focusWidget(), box(&screen, QStringLiteral("cbgys")));
        // With a supplier the grid takes the focus and Enter opens the editor.
        pickSupplier(world, screen, QStringLiteral("G1"));
        // With a supplier, Return moves the focus to the parts grid without any message.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.partsGrid());
        QCOMPARE(world.prompter.prompts.size(), 1);
        world.dialogs.expect<StockInLineEditor>(QStringLiteral("TJH_pjxzFrm"),
                                                enter(QStringLiteral("1"), QStringLiteral("5")));
        QTest::keyClick(screen.partsGrid(), Qt::Key_Return);
        QCOMPARE(screen.document()->lineCount(), 1);
    }

    void partsGridFollowsWarehouseAndSearch() {
        TestWorld world;
        setUpShop(world);
        // A part with useys 否 is left out of the grid.
        addPart(world.db(), QStringLiteral("P3"), QStringLiteral("北京"),
                {{QStringLiteral("useys"), QStringLiteral("否")}});
        StockInScreen screen;
        screen.show();
        ListModel* parts = screen.partsModel();
        QCOMPARE(parts->rowCount(), 2);  // a part not in use is not offered
        QCOMPARE(parts->text(0, QStringLiteral("qty")), QStringLiteral("10"));
        // Choosing warehouse 2 sets the header's kfcode. P1 has no stock row there, so its
        // quantity comes back null.
        choose(box(&screen, QStringLiteral("cbck")), QStringLiteral("二库"));
        QCOMPARE(screen.document()->header().kfcode, std::optional<int>(2));
        QCOMPARE(parts->value(0, QStringLiteral("qty")).isNull(), true);
        // The search 刹车 matches only P2's name.
        setText(&screen, QStringLiteral("edttj"), QStringLiteral("刹车"));
        QCOMPARE(parts->rowCount(), 1);
        QCOMPARE(parts->text(0, QStringLiteral("pjcode")), QStringLiteral("P2"));
    }

    // A click on "入库单号：" starts the introduction when it is delivered.
    void introductionFromTheNumberCaption() {
        TestWorld world;
        StockInScreen screen;
        screen.show();
        QLabel* caption = nullptr;
        for (QLabel* label : screen.findChildren<QLabel*>())
            if (label->text() == QStringLiteral("入库单号："))
                caption = label;
        QVERIFY(caption);
        // Without the introduction program nothing is opened.
        QTest::mouseClick(caption, Qt::LeftButton);
        QCOMPARE(world.shell.opened, QStringList());
        QVERIFY(QDir(world.folder()).mkpath(QStringLiteral("demo")));
        // An empty file at demo/入库介绍.exe under the test folder is enough for the click to open
        // that path.
        QFile program(world.file(QStringLiteral("demo/入库介绍.exe")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        QTest::mouseClick(caption, Qt::LeftButton);
        QCOMPARE(world.shell.opened, QStringList{program.fileName()});
    }

    // ------------------------------------------------------------ parts from the screen

    void newPartGoesStraightIntoTheLineEditor() {
        TestWorld world;
        setUpShop(world);
        // The origin 广州 must exist in cdtab before the part editor can offer it.
        insertRow(world.db(), QStringLiteral("cdtab"), {{QStringLiteral("parea"), QStringLiteral("广州")}});
        StockInScreen screen;
        screen.show();
        pickSupplier(world, screen, QStringLiteral("G1"));
        // The part editor opens in StockInNew mode. Saving with SpeedButton1 opens the line editor
        // on the new part before the click returns. SpeedButton2 then closes the part editor.
        world.dialogs.expect<PartEditor>(QStringLiteral("TGX_pjbjFrm"), [](PartEditor& e) {
            QCOMPARE(e.mode(), PartEditor::Mode::StockInNew);
            setText(&e, QStringLiteral("edtbh"), QStringLiteral("N1"));
            setText(&e, QStringLiteral("edtmc"), QStringLiteral("雨刮片"));
            auto* origin = e.findChild<QComboBox*>(QStringLiteral("cbcd"));
            origin->setCurrentIndex(origin->findText(QStringLiteral("广州")));
            setText(&e, QStringLiteral("edtaqkc"), QStringLiteral("4"));
            setText(&e, QStringLiteral("edtcbj"), QStringLiteral("12"));
            click(&e, QStringLiteral("SpeedButton1"));  // the line editor opens on the new part
            click(&e, QStringLiteral("SpeedButton2"));
        });
        // Registered before the part editor runs, because the line editor opens from inside it.
        // Its price 12 is the cost typed as edtcbj, and its stock is 0.
        world.dialogs.expect<StockInLineEditor>(QStringLiteral("TJH_pjxzFrm"), [](StockInLineEditor& e) {
            QCOMPARE(fieldText(&e, QStringLiteral("edtpjh")), QStringLiteral("N1"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtcd")), QStringLiteral("广州"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtck")), QStringLiteral("总库"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("0"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtrkj")), QStringLiteral("12"));
            setText(&e, QStringLiteral("edtrks"), QStringLiteral("4"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("btnxz"));
        // Both dialogs opened, and the new part ends up as the document's only line at price 12.
        QCOMPARE(world.dialogs.pending(), 0);
        QCOMPARE(screen.document()->lineCount(), 1);
        QCOMPARE(screen.document()->line(0).pjcode, QStringLiteral("N1"));
        QCOMPARE(screen.document()->line(0).rkdj, Decimal::fromInt(12));
        // The grid lists the new part now.
        QVERIFY(screen.partsModel()->findRow({{QStringLiteral("pjcode"), QStringLiteral("N1")}}) >= 0);
    }

    void changingAPartHeldOrPendingIsRefused_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("pending");
        QTest::newRow("a line of this document") << true << false;
        QTest::newRow("on a stock-in waiting to be executed") << false << true;
        QTest::newRow("free to change") << false << false;
    }
    void changingAPartHeldOrPendingIsRefused() {
        QFETCH(bool, held);
        QFETCH(bool, pending);
        TestWorld world;
        setUpShop(world);
        if (pending) {
            // A pending stock-in (rkjd 1) holding P1. Changing the part is refused while that
            // document waits.
            insertRow(world.db(), QStringLiteral("rkmxsum"),
                      {{QStringLiteral("rk_no"), QStringLiteral("RK2024060009")}, {QStringLiteral("rkjd"), 1}});
            insertRow(world.db(), QStringLiteral("rkmx"),
                      {{QStringLiteral("rk_no"), QStringLiteral("RK2024060009")},
                       {QStringLiteral("pjcode"), QStringLiteral("P1")},
                       {QStringLiteral("parea"), QStringLiteral("北京")}});
        }
        StockInScreen screen;
        screen.show();
        pickSupplier(world, screen, QStringLiteral("G1"));
        if (held)
            addLine(world, screen, QStringLiteral("P1"), enter(QStringLiteral("1"), QStringLiteral("5")));
        // Filters the grid to P1 so the edit button works on it.
        setText(&screen, QStringLiteral("edttj"), QStringLiteral("P1"));
        const bool refused = held || pending;
        if (!refused)
            world.dialogs.expect<PartEditor>(QStringLiteral("TGX_pjbjFrm"), [](PartEditor& e) {
                QCOMPARE(e.mode(), PartEditor::Mode::StockInEdit);
                setText(&e, QStringLiteral("edtmc"), QStringLiteral("机油滤芯"));
                click(&e, QStringLiteral("SpeedButton1"));
            });
        // btnzlxg edits the grid's current part. Held or pending parts get the message and the
        // editor never opens.
        click(&screen, QStringLiteral("btnzlxg"));
        QCOMPARE(world.prompter.lastText(),
                 refused ? QStringLiteral("当前配件存在于未执行入库单据中，请执行入库后再修改。") : QString());
        // After a change the grid shows the part as it is now.
        QCOMPARE(screen.partsModel()->text(0, QStringLiteral("pjname")),
                 refused ? QStringLiteral("机油滤清器") : QStringLiteral("机油滤芯"));
    }

    // ------------------------------------------------------------ viewing a stored document

    void storedDocumentOpensInTheViewer_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("numberCaption");
        QTest::newRow("stock-in") << 4.0 << QStringLiteral("入 库 单") << QStringLiteral("入库单号：");
        QTest::newRow("return to supplier") << -4.0 << QStringLiteral("退 库 单") << QStringLiteral("退库单号：");
    }
    void storedDocumentOpensInTheViewer() {
        QFETCH(double, qty);
        QFETCH(QString, title);
        QFETCH(QString, numberCaption);
        TestWorld world;
        setUpShop(world);
        // The sign turns the same amounts into a return: -4 pieces, -20, -3.4, -23.4.
        const double sign = qty < 0 ? -1 : 1;
        insertRow(world.db(), QStringLiteral("rkmxsum"),
                  {{QStringLiteral("rk_no"), QStringLiteral("RK2024070003")},
                   {QStringLiteral("rk_date"), QStringLiteral("2024-07-02")},
                   {QStringLiteral("kfcode"), 1},
                   {QStringLiteral("gcode"), QStringLiteral("G1")},
                   {QStringLiteral("gname"), QStringLiteral("华通汽配")},
                   {QStringLiteral("fplb"), QStringLiteral("增值税发票")},
                   {QStringLiteral("shl"), 0.17},
                   {QStringLiteral("hjjine"), 20.0 * sign},
                   {QStringLiteral("she"), 3.4 * sign},
                   {QStringLiteral("hjjine_hs"), 23.4 * sign},
                   {QStringLiteral("rkjd"), 0}});
        insertRow(world.db(), QStringLiteral("rkmx"),
                  {{QStringLiteral("rk_no"), QStringLiteral("RK2024070003")},
                   {QStringLiteral("pjcode"), QStringLiteral("P1")},
                   {QStringLiteral("parea"), QStringLiteral("北京")},
                   {QStringLiteral("pjname"), QStringLiteral("机油滤清器")},
                   {QStringLiteral("rkqty"), qty},
                   {QStringLiteral("rkdj"), 5},
                   {QStringLiteral("rkjine"), 20.0 * sign}});
        // A pending document is not offered.
        insertRow(world.db(), QStringLiteral("rkmxsum"),
                  {{QStringLiteral("rk_no"), QStringLiteral("RK2024070004")}, {QStringLiteral("rkjd"), 1}});
        StockInScreen screen;
        screen.show();
        // ToolButton1 opens the document picker, which lists only RK2024070003. SpeedButton1 opens
        // the chosen document in the viewer.
        world.dialogs.expect<StockInDocumentPicker>(QStringLiteral("TJH_djdkFrm"), [](StockInDocumentPicker& p) {
            QCOMPARE(p.model()->rowCount(), 1);
            click(&p, QStringLiteral("SpeedButton1"));
        });
        // Captions and totals follow the sign of the quantity.
        world.dialogs.expect<StockInViewer>(QStringLiteral("TJH_rkylFrm"), [&](StockInViewer& v) {
            QCOMPARE(fieldText(&v, QStringLiteral("Label1")), title);
            QCOMPARE(fieldText(&v, QStringLiteral("Label2")), numberCaption);
            QCOMPARE(fieldText(&v, QStringLiteral("Label3")),
                     qty < 0 ? QStringLiteral("退库日期：") : QStringLiteral("入库日期："));
            QCOMPARE(fieldText(&v, QStringLiteral("edtrkdh")), QStringLiteral("RK2024070003"));
            QCOMPARE(fieldText(&v, QStringLiteral("daterk")), QStringLiteral("2024-07-02"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtck")), QStringLiteral("总库"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtsl")), QStringLiteral("0.17"));
            QCOMPARE(v.statusText(),
                     qty < 0 ? QStringLiteral("入库配件记录数：1条，合计金额：-20元，税额：-3.4元，总金额：-23.4元。")
                             : QStringLiteral("入库配件记录数：1条，合计金额：20元，税额：3.4元，总金额：23.4元。"));
            auto* grid = v.findChild<QTableView*>(QStringLiteral("DBGrid1"));
            QCOMPARE(grid->model()->rowCount(), 1);
            // Printed as the screen shows it: no printer here, so as a PDF.
            world.prompter.expect(QStringLiteral("print.offerPdf"), true);
            world.files.answers.enqueue(world.file(QStringLiteral("view.pdf")));
            // tobxg prints. With no printer the PDF is offered, and the queued path receives the
            // file.
            click(&v, QStringLiteral("tobxg"));
            QVERIFY(QFile::exists(world.file(QStringLiteral("view.pdf"))));
            // ToolButton6 closes the viewer.
            click(&v, QStringLiteral("ToolButton6"));
        });
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.dialogs.pending(), 0);
        // The print request carries the title and the template of the rate.
        const printing::PrintRequest request =
            stockin::printRequest(stockin::load(world.db(), QStringLiteral("RK2024070003")), title);
        QCOMPARE(request.data.texts.value(QStringLiteral("Memo1")), title);
        // The words are those of the total with tax printed above them, 23.4
        // (not the 20 without tax), positive for a return.
        QCOMPARE(request.data.texts.value(QStringLiteral("Memo28")), QStringLiteral("※贰拾叁元肆角整"));
    }

    // ------------------------------------------------------------ the small screen

    void fitsASmallScreen() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        registerAllScreens();
        MainWindow frame;
        frame.operatorSignedIn();
        // runOnScreen gives the application a 1366x768 screen; the main window is placed on its
        // whole free area.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1366, 768));
        frame.setGeometry(area);
        frame.show();
        // runAction opens the same "pjrk" tab as the menu and returns its screen.
        auto* screen = qobject_cast<StockInScreen*>(frame.runAction(QStringLiteral("pjrk")));
        QVERIFY(screen);
        // Lets the layout settle before sizes are compared.
        QCoreApplication::processEvents();
        const QSize needed = screen->minimumSizeHint();
        // The screen's minimum size hint must fit in the size the tab gives it. The message shows
        // both sizes when it does not.
        QVERIFY2(needed.width() <= screen->width() && needed.height() <= screen->height(),
                 qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(screen->width())
                                .arg(screen->height())));
        // Both grids keep room for rows.
        QVERIFY(screen->partsGrid()->height() >= 100);
        QVERIFY(screen->linesGrid()->height() >= 100);

        // The line editor and the viewer open on the screen, buttons in view.
        StockInLineEditor editor(screen);
        editor.show();
        QVERIFY(area.contains(editor.frameGeometry()));
        StockInViewer viewer(screen);
        // RK2024070001 was never stored in this test, so loading it only shows the message. The
        // viewer is then shown empty for the placement check.
        viewer.load(QStringLiteral("RK2024070001"));  // none stored: refused with a message
        QCOMPARE(world.prompter.lastText(), QStringLiteral("入库单“RK2024070001”不存在。"));
        viewer.show();
        QVERIFY(area.contains(viewer.frameGeometry()));
    }
};

int main(int argc, char* argv[]) {
    // A 1366x768 screen, the smallest the stock-in is laid out for.
    return runOnScreen<StockInScreenTest>(argc, argv, 1366, 768);
}

#include "test_stock_in_screen.moc"
