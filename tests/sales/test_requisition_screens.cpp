// The workshop requisition screens driven through their widgets: opened
// from the repair ledger for its chosen order, a part issued through the
// line editor and completed (the print question, the screen closing, the
// ledger showing the issued part); the editor's refusals; a return of part
// of a requisition with the net issued shown; the requisition query opening
// the viewer of a return.

#include "app/ui/screen_registry.h"
#include "repair/ui/repair_ledger_screen.h"
#include "reports/ui/document_printer.h"
#include "sales/requisitions.h"
#include "sales/ui/requisition_line_editors.h"
#include "sales/ui/requisition_screens.h"
#include "sales/ui/requisition_viewer.h"
#include "sales/ui/sales_query_screens.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

// Declared for openWorkshop, which registers these screens after clearing the registry.
void registerRepairScreens();
void registerRequisitionScreens();

namespace {

// The repair order number every test uses; setUpWorkshop stores it and theOrder refers to it.
const QString wx = QStringLiteral("WX2024070001");

// A warehouse, the mechanic 李四, customer 张三 with an order in the
// workshop, P1 with 10 in stock at cost 5 (requisition price 15, claim 20).
void setUpWorkshop(TestWorld& world) {
    // Sets the period to 202407, so the first requisition number is LL2024070001 and the next is
    // LL2024070002, as the tests expect.
    Db& db = world.db();
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', ll_bj=0")));
    addDepot(db, 1, QStringLiteral("总库"));
    addEmployee(db, 1, QStringLiteral("李四"));
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("北京"),
            {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")},
             {QStringLiteral("units"), QStringLiteral("个")},
             {QStringLiteral("tongyong"), QStringLiteral("通用大众车系")}});
    // The editor's default prices come from llprice and dlprice here: 15 for a requisition, and 20
    // after the claim button.
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 1, 10, 5,
             {{QStringLiteral("llprice"), 15}, {QStringLiteral("dlprice"), 20}});
    addRepairOrder(
        db, wx, QStringLiteral("在修"),
        {{QStringLiteral("khcode"), QStringLiteral("K1")}, {QStringLiteral("lxr1"), QStringLiteral("王经理")}});
}

// Signed in, the workshop set up, and the ledger with the requisition
// screens it opens registered.
void openWorkshop(TestWorld& world) {
    // Sign-in comes first. The registry is then cleared, so only the screens registered here can
    // be opened.
    world.signIn();
    setUpWorkshop(world);
    screens::clear();
    registerRepairScreens();
    registerRequisitionScreens();
}

// The order as setUpWorkshop stores it, used to build requisition screens directly instead of
// opening them from the ledger.
requisition::Order theOrder() {
    return {wx, QStringLiteral("K1"), QStringLiteral("张三"), QStringLiteral("王经理"), QStringLiteral("京A12345")};
}

// Reads qty from the first stock row. P1 in warehouse 1 is the only stock row, so this is its
// stock.
double stockQty(TestWorld& world) {
    return world.db().select(QStringLiteral("select qty from pjkctabx")).number(0, QStringLiteral("qty"));
}

// Makes the first row current before emitting doubleClicked directly, so a handler that reads the
// current row sees the one clicked.
void doubleClickFirstRow(QTableView* grid) {
    const QModelIndex first = grid->model()->index(0, 0);
    grid->setCurrentIndex(first);
    emit grid->doubleClicked(first);
}

// Returns a handler that fills quantity (edtxsl) and price (edtxdj), then clicks SpeedButton1. It
// is used as an expect handler itself or called inside a larger one.
std::function<void(RequisitionLineEditor&)> enter(const QString& qty, const QString& price) {
    return [qty, price](RequisitionLineEditor& e) {
        setText(&e, QStringLiteral("edtxsl"), qty);
        setText(&e, QStringLiteral("edtxdj"), price);
        click(&e, QStringLiteral("SpeedButton1"));
    };
}

// Finds a visible top-level widget by object name. A hidden or closed screen gives nullptr, which
// the tests use to check that a screen closed.
template <class S>
S* openScreen(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return qobject_cast<S*>(w);
    return nullptr;
}

// A requisition of `qty` stored for the order.
void issued(TestWorld& world, const char* qty) {
    // Stores a requisition straight through completeRequisition, dated 2024-07-15, at price 15 and
    // cost 5, so the return and query tests start with a stored one.
    requisition::Header h;
    h.date = QDate(2024, 7, 15);
    h.order = theOrder();
    h.jbr = QStringLiteral("李四");
    requisition::Line l;
    l.kfcode = 1;
    l.pjcode = QStringLiteral("P1");
    l.pjname = QStringLiteral("机油滤清器");
    l.parea = QStringLiteral("北京");
    l.units = QStringLiteral("个");
    l.qty = *Decimal::parse(QString::fromLatin1(qty));
    l.price = Decimal::fromInt(15);
    l.costprice = 5;
    // Completed as 管理員; a failure stops the test with its message.
    const auto out = requisition::completeRequisition(world.db(), h, {l}, QStringLiteral("管理员"));
    QVERIFY2(out.ok, qPrintable(out.message));
}

}  // namespace

class RequisitionScreensTest : public QObject {
    Q_OBJECT

private slots:
    // No printer here: a print offers a PDF instead.
    void init() {
        // Runs before every test, so each print takes the PDF path; cleanup passes an empty
        // function to drop the check again.
        printing::setPrinterCheck([] { return QStringLiteral("没有安装打印机。"); });
    }
    void cleanup() { printing::setPrinterCheck({}); }

    // Opens the ledger on the order, then the requisition screen from its button, and checks that
    // the order's fields carried over. It enters 3 of P1 at 15, is refused until a requisitioner
    // is chosen, and completes without printing. It then checks the stock, the stored header, the
    // closed screen and the ledger's new part row.
    void issuedFromTheLedgersOrder() {
        TestWorld world;
        openWorkshop(world);
        MainWindow frame;
        RepairLedgerScreen* ledger = showInLedger(frame, wx);
        QVERIFY(ledger);
        // Counted before, so the ledger's refresh after completion shows one more row.
        const int partRowsBefore = ledger->partsGrid()->model()->rowCount();

        click(ledger, QStringLiteral("tzwxll"));
        auto* screen = openScreen<RequisitionScreen>(QStringLiteral("TXH_pjllFrm"));
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("维修领料"));
        QCOMPARE(fieldText(screen, QStringLiteral("edtwxdh")), wx);
        QCOMPARE(fieldText(screen, QStringLiteral("edtkhm")), QStringLiteral("张三"));
        QCOMPARE(fieldText(screen, QStringLiteral("edtlxr")), QStringLiteral("王经理"));
        QCOMPARE(fieldText(screen, QStringLiteral("edtcp")), QStringLiteral("京A12345"));
        // The first number of the period set in setUpWorkshop.
        QCOMPARE(fieldText(screen, QStringLiteral("edtlldh")), QStringLiteral("LL2024070001"));
        // The first warehouse is chosen and searched on opening.
        QCOMPARE(fieldText(screen, QStringLiteral("cbck")), QStringLiteral("总库"));
        QCOMPARE(screen->partsModel()->rowCount(), 1);

        // A click on a part shows what it fits.
        screen->partsGrid()->setCurrentIndex(screen->partsModel()->index(0, 0));
        emit screen->partsGrid()->clicked(screen->partsModel()->index(0, 0));
        QCOMPARE(fieldText(screen, QStringLiteral("StatusBar2")), QStringLiteral("通用说明：通用大众车系"));

        world.dialogs.expect<RequisitionLineEditor>(QStringLiteral("TXH_llbjFrm"), [](RequisitionLineEditor& e) {
            QCOMPARE(fieldText(&e, QStringLiteral("edtck")), QStringLiteral("总库"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtpjh")), QStringLiteral("P1"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("10"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtxdj")), QStringLiteral("15"));
            // Stock 10 comes from addStock, and price 15 from llprice.
            QCOMPARE(fieldText(&e, QStringLiteral("edtkhjg")), QStringLiteral("0"));
            enter(QStringLiteral("3"), QStringLiteral("15"))(e);
        });
        doubleClickFirstRow(screen->partsGrid());
        // 3 × 15 = 45.
        QCOMPARE(fieldText(screen, QStringLiteral("lbstu")), QStringLiteral("领料配件记录数：1 条，金额合计：45 元。"));

        // Without the person fetching the parts nothing is asked.
        click(screen, QStringLiteral("ToolButton5"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("维修单号、领料人、领料日期、领料数据不能为空。"));
        // Index 0 is 李四, the only employee added, and choosing it sets the document's jbr.
        child<QComboBox>(screen, QStringLiteral("cbllr"))->setCurrentIndex(0);
        QCOMPARE(screen->document()->header().jbr, QStringLiteral("李四"));

        // Answers the two questions by key: complete yes, print no.
        world.prompter.expect(QStringLiteral("requisition.complete"), true);
        world.prompter.expect(QStringLiteral("requisition.print"), false);
        click(screen, QStringLiteral("ToolButton5"));
        // 10 − 3 = 7 left after the issue.
        QCOMPARE(stockQty(world), 7.0);
        const SqlTable head = world.db().select(QStringLiteral("select * from pjllmxsum"));
        QCOMPARE(head.rowCount(), 1);
        QCOMPARE(head.text(0, QStringLiteral("ll_no")), QStringLiteral("LL2024070001"));
        QCOMPARE(head.text(0, QStringLiteral("jbr")), QStringLiteral("李四"));
        QCOMPARE(head.number(0, QStringLiteral("lldjine")), 45.0);
        // The screen's work is done; the ledger shows the issued part.
        QVERIFY(!openScreen<RequisitionScreen>(QStringLiteral("TXH_pjllFrm")));
        QCOMPARE(ledger->partsGrid()->model()->rowCount(), partRowsBefore + 1);
    }

    // Opened by the ledger on the smallest display the program is made for,
    // each screen fits and its grids keep room for rows.
    void fitsASmallScreen_data() {
        // Rows: the ledger button and the object name of the screen it opens, for the requisition
        // and the return screen.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("objectName");
        QTest::newRow("requisition") << "tzwxll"
                                     << "TXH_pjllFrm";
        QTest::newRow("return") << "tzwxtl"
                                << "TXH_pjtlFrm";
    }
    // Shows the main window over the whole available area, opens the ledger through its action,
    // shows the order and opens the screen from its button. The screen's minimum size must fit the
    // display, its frame must lie inside it, and each grid must be at least 100 pixels tall.
    void fitsASmallScreen() {
        QFETCH(QString, button);
        QFETCH(QString, objectName);
        TestWorld world;
        openWorkshop(world);
        MainWindow frame;
        frame.operatorSignedIn();
        frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        frame.show();
        frame.runAction(QStringLiteral("wxywcx"));
        QVERIFY(openRepairLedger()->showOrder(wx));
        click(openRepairLedger(), button);
        QWidget* screen = openScreen<DocumentScreen>(objectName);
        QVERIFY(screen);
        // Lets the layouts settle before the sizes are read.
        QCoreApplication::processEvents();
        const QSize needed = screen->minimumSizeHint();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(needed.width() <= available.width() && needed.height() <= available.height(),
                 qPrintable(QStringLiteral("needs %1x%2").arg(needed.width()).arg(needed.height())));
        QVERIFY(available.contains(screen->frameGeometry()));
        for (QTableView* grid : screen->findChildren<QTableView*>())
            QVERIFY2(grid->height() >= 100, qPrintable(grid->objectName()));
        screen->close();
    }

    // After the print question the screen closes, printed or not; a print
    // that failed keeps it open on a fresh document, the stored one once.
    void printAfterCompletion_data() {
        // Rows: whether the print question is answered yes, and whether the PDF offer is taken.
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("savePdf");
        QTest::newRow("not printed") << false << false;
        QTest::newRow("printed (as PDF)") << true << true;
        QTest::newRow("printing failed") << true << false;
    }
    // Enters 2 of P1, types the requisitioner, completes, and answers the print and PDF questions
    // per row. In every row the requisition is stored and stock drops to 10 − 2 = 8. The PDF
    // exists only when taken, and only a declined PDF keeps the screen open.
    void printAfterCompletion() {
        QFETCH(bool, print);
        QFETCH(bool, savePdf);
        TestWorld world;
        world.signIn();
        setUpWorkshop(world);
        RequisitionScreen screen(theOrder());
        screen.show();
        world.dialogs.expect<RequisitionLineEditor>(QStringLiteral("TXH_llbjFrm"), enter("2", "15"));
        doubleClickFirstRow(screen.partsGrid());
        // A typed name is accepted as well as a chosen entry.
        child<QComboBox>(&screen, QStringLiteral("cbllr"))->setEditText(QStringLiteral("李四"));
        world.prompter.expect(QStringLiteral("requisition.complete"), true);
        world.prompter.expect(QStringLiteral("requisition.print"), print);
        // The PDF question is expected only after a yes to printing.
        if (print)
            world.prompter.expect(QStringLiteral("print.offerPdf"), savePdf);
        const QString pdf = world.file(QStringLiteral("领料单.pdf"));
        // The file dialog's answer is queued only when the PDF is taken.
        if (savePdf)
            world.files.answers.enqueue(pdf);
        click(&screen, QStringLiteral("ToolButton5"));
        QCOMPARE(countRows(world.db(), QStringLiteral("pjllmxsum")), 1);
        QCOMPARE(stockQty(world), 8.0);
        QCOMPARE(QFileInfo::exists(pdf), savePdf);
        const bool failed = print && !savePdf;
        QCOMPARE(screen.isVisible(), failed);
        if (failed) {
            QVERIFY(!screen.document()->hasLines());
            // The fresh document takes the next number and keeps the same order.
            QCOMPARE(fieldText(&screen, QStringLiteral("edtlldh")), QStringLiteral("LL2024070002"));
            QCOMPARE(fieldText(&screen, QStringLiteral("edtwxdh")), wx);
        }
    }

    // "确定" keeps the editor open and says why for every refused entry.
    void editorRefusals_data() {
        // Rows: the price deviation, the typed quantity and price, and the expected message. With
        // deviation 0 the message ends in 0; with 20 it ends in 6, which is cost 5 plus 20%, so
        // 5.9 is refused.
        QTest::addColumn<int>("deviation");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        const QString limits = QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于");
        QTest::newRow("nothing") << 0 << "0"
                                 << "15" << limits + QStringLiteral("0");
        QTest::newRow("more than the stock") << 0 << "11"
                                             << "15" << limits + QStringLiteral("0");
        QTest::newRow("below the floor") << 20 << "1"
                                         << "5.9" << limits + QStringLiteral("6");
        // A lone dot is not a number and gets its own message.
        QTest::newRow("no number") << 0 << "."
                                   << "15" << QStringLiteral("录入有误，请检查。");
        // The same part entered twice: the second entry is refused with alreadyInRequisition.
        QTest::newRow("a part held already") << 0 << "1"
                                             << "15" << requisition::alreadyInRequisition;
    }
    // Sets the deviation and, for the duplicate case, enters one line first, then tries the row's
    // entry. The editor must still be open after its button, the message must match, and the
    // refused entry adds no line.
    void editorRefusals() {
        QFETCH(int, deviation);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestWorld world;
        world.signIn();
        setUpWorkshop(world);
        // The floors in the rows depend on this pjfd value for operator 100.
        world.db().exec(QStringLiteral("update czytab set pjfd=:f where xh='100'"), {{QStringLiteral("f"), deviation}});
        RequisitionScreen screen(theOrder());
        screen.show();
        if (message == requisition::alreadyInRequisition) {
            // A first line of 1 at 15, so the next entry of P1 is a duplicate.
            world.dialogs.expect<RequisitionLineEditor>(QStringLiteral("TXH_llbjFrm"), enter("1", "15"));
            doubleClickFirstRow(screen.partsGrid());
        }
        bool stillOpen = false;
        world.dialogs.expect<RequisitionLineEditor>(QStringLiteral("TXH_llbjFrm"), [&](RequisitionLineEditor& e) {
            enter(qty, price)(e);
            // Read right after the button, while the handler still runs.
            stillOpen = e.isVisible();
        });
        doubleClickFirstRow(screen.partsGrid());
        QVERIFY(stillOpen);
        QCOMPARE(world.prompter.lastText(), message);
        // Only the first, accepted line of the duplicate case is held.
        QCOMPARE(screen.document()->lineCount(), message == requisition::alreadyInRequisition ? 1 : 0);
    }

    // The cost column is offered only to operators holding T03.
    void costColumnForT03_data() {
        // Rows: whether operator 100 holds T03.
        QTest::addColumn<bool>("held");
        QTest::newRow("held") << true;
        QTest::newRow("not held") << false;
    }
    void costColumnForT03() {
        QFETCH(bool, held);
        TestWorld world;
        world.signIn();
        setUpWorkshop(world);
        // Removed first, so the not-held row does not depend on the default rights; it is added
        // back only when held.
        world.db().exec(QStringLiteral("delete from czy_qx where xh='100' and qxh='T03'"));
        if (held)
            insertRow(world.db(), QStringLiteral("czy_qx"),
                      {{QStringLiteral("xh"), QStringLiteral("100")}, {QStringLiteral("qxh"), QStringLiteral("T03")}});
        RequisitionScreen screen(theOrder());
        screen.show();
        auto* cost = child<QAbstractButton>(&screen, QStringLiteral("cbj"));
        QCOMPARE(cost->isHidden(), !held);
        const int column = screen.partsModel()->columnIndex(QStringLiteral("costprice"));
        // The cost column starts hidden either way; only the button reveals it.
        QVERIFY(screen.partsGrid()->isColumnHidden(column));
        if (held) {
            cost->click();
            QVERIFY(!screen.partsGrid()->isColumnHidden(column));
        }
    }

    // The claim requisition takes the claim price.
    void claimPrice() {
        TestWorld world;
        world.signIn();
        setUpWorkshop(world);
        RequisitionScreen screen(theOrder());
        screen.show();
        // spll switches to the claim requisition before any line is entered.
        child<QAbstractButton>(&screen, QStringLiteral("spll"))->click();
        world.dialogs.expect<RequisitionLineEditor>(QStringLiteral("TXH_llbjFrm"), [](RequisitionLineEditor& e) {
            // The editor's default is dlprice 20, not llprice 15.
            QCOMPARE(fieldText(&e, QStringLiteral("edtxdj")), QStringLiteral("20"));
            enter(QStringLiteral("1"), QStringLiteral("20"))(e);
        });
        doubleClickFirstRow(screen.partsGrid());
        QCOMPARE(screen.document()->line(0).price, Decimal::fromInt(20));
    }

    // Issued 5: 2 come back through the ledger's return screen, and the next
    // return shows 3 left and lists the return beside the requisition.
    void partOfARequisitionReturned() {
        TestWorld world;
        world.signIn();
        setUpWorkshop(world);
        issued(world, "5");
        // 10 − 5 = 5 left after the issue.
        QCOMPARE(stockQty(world), 5.0);
        {
            RequisitionReturnScreen screen(theOrder());
            screen.show();
            // The return takes the next number in the same LL sequence.
            QCOMPARE(fieldText(&screen, QStringLiteral("edttldh")), QStringLiteral("LL2024070002"));
            // The start date field opens on 2024-06-15.
            QCOMPARE(child<QDateEdit>(&screen, QStringLiteral("derq1"))->date(), QDate(2024, 6, 15));
            QCOMPARE(screen.requisitionsModel()->rowCount(), 1);
            world.dialogs.expect<RequisitionReturnLineEditor>(
                QStringLiteral("TXH_tlbjFrm"), [](RequisitionReturnLineEditor& e) {
                    QCOMPARE(fieldText(&e, QStringLiteral("edtzll")), QStringLiteral("5"));
                    QCOMPARE(fieldText(&e, QStringLiteral("edttlj")), QStringLiteral("15"));
                    setText(&e, QStringLiteral("edttls"), QStringLiteral("2"));
                    click(&e, QStringLiteral("SpeedButton1"));
                });
            doubleClickFirstRow(screen.requisitionsGrid());
            // 2 returned at 15 = 30.
            QCOMPARE(fieldText(&screen, QStringLiteral("lbstu")),
                     QStringLiteral("退料配件记录数：1 条，金额合计：30 元。"));
            child<QComboBox>(&screen, QStringLiteral("cbllr"))->setEditText(QStringLiteral("李四"));
            world.prompter.expect(QStringLiteral("requisitionReturn.complete"), true);
            world.prompter.expect(QStringLiteral("requisitionReturn.print"), false);
            click(&screen, QStringLiteral("ToolButton5"));
            QVERIFY(!screen.isVisible());
        }
        // 5 + 2 = 7 after the return.
        QCOMPARE(stockQty(world), 7.0);
        const SqlTable head =
            world.db().select(QStringLiteral("select lldjine from pjllmxsum where ll_no='LL2024070002'"));
        // The return is stored in the requisition header table under its own number, with a
        // negative amount.
        QCOMPARE(head.number(0, QStringLiteral("lldjine")), -30.0);

        RequisitionReturnScreen again(theOrder());
        again.show();
        // A fresh return screen lists both the requisition and the return.
        QCOMPARE(again.requisitionsModel()->rowCount(), 2);
        // The earlier return's row opens nothing; the requisition's shows 3 left.
        const int returnRow = again.requisitionsModel()->value(0, QStringLiteral("llqty")).toDouble() < 0 ? 0 : 1;
        const QModelIndex returned = again.requisitionsModel()->index(returnRow, 0);
        again.requisitionsGrid()->setCurrentIndex(returned);
        emit again.requisitionsGrid()->doubleClicked(returned);
        // Still one dialog opened in this test: the return's row opened none.
        QVERIFY(world.dialogs.opened.size() == 1);
        world.dialogs.expect<RequisitionReturnLineEditor>(
            QStringLiteral("TXH_tlbjFrm"), [](RequisitionReturnLineEditor& e) {
                // 5 issued − 2 returned = 3 left.
                QCOMPARE(fieldText(&e, QStringLiteral("edtzll")), QStringLiteral("3"));
                setText(&e, QStringLiteral("edttls"), QStringLiteral("4"));
                click(&e, QStringLiteral("SpeedButton1"));
            });
        const QModelIndex requisitionRow = again.requisitionsModel()->index(1 - returnRow, 0);
        again.requisitionsGrid()->setCurrentIndex(requisitionRow);
        emit again.requisitionsGrid()->doubleClicked(requisitionRow);
        // Returning 4 of the 3 left is refused with overReturn, and no line is added.
        QCOMPARE(world.prompter.lastText(), requisition::overReturn);
        QVERIFY(!again.document()->hasLines());
    }

    // The requisition query's "单据查看" (or a double click) opens the
    // current line's document.
    void viewerFromTheQuery() {
        // Issues 2 at 15 = 30 and queries July. ToolButton3 and a double click each open the
        // requisition's viewer, which is closed through SpeedButton2, and the result line shows
        // one record totalling 30.
        TestWorld world;
        world.signIn();
        setUpWorkshop(world);
        issued(world, "2");
        RequisitionQueryScreen screen;
        screen.show();
        child<QDateEdit>(&screen, QStringLiteral("derq1"))->setDate(QDate(2024, 7, 1));
        child<QDateEdit>(&screen, QStringLiteral("derq2"))->setDate(QDate(2024, 7, 31));
        // Runs with the July range set on both date fields.
        screen.startQuery();
        QCOMPARE(screen.rowCount(), 1);
        world.dialogs.expect<RequisitionViewer>(QStringLiteral("TXH_llylFrm"), [](RequisitionViewer& v) {
            QCOMPARE(v.title(), QStringLiteral("领 料 单"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtlldh")), QStringLiteral("LL2024070001"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtwxdh")), wx);
            QCOMPARE(fieldText(&v, QStringLiteral("edtcp")), QStringLiteral("京A12345"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtllr")), QStringLiteral("李四"));
            QCOMPARE(fieldText(&v, QStringLiteral("edtrq")), QStringLiteral("2024-07-15"));
            QCOMPARE(v.statusText(), QStringLiteral("领料配件记录数：1条，合计金额：30元。"));
            click(&v, QStringLiteral("SpeedButton2"));
        });
        click(&screen, QStringLiteral("ToolButton3"));
        // Exactly one dialog, the viewer, was opened by the button.
        QCOMPARE(world.dialogs.opened, QStringList{QStringLiteral("TXH_llylFrm")});
        // A double click on the line opens it too.
        world.dialogs.expect<RequisitionViewer>(QStringLiteral("TXH_llylFrm"), [](RequisitionViewer& v) {
            QCOMPARE(fieldText(&v, QStringLiteral("edtlldh")), QStringLiteral("LL2024070001"));
            click(&v, QStringLiteral("SpeedButton2"));
        });
        doubleClickFirstRow(screen.grid());
        QCOMPARE(world.dialogs.opened.size(), 2);
        QCOMPARE(screen.resultText(), QStringLiteral("查询到记录数：1 条，总金额：30 元。"));
    }
};

// Runs the tests on a 1366 × 768 screen, the size fitsASmallScreen checks against.
int main(int argc, char* argv[]) { return runOnScreen<RequisitionScreensTest>(argc, argv, 1366, 768); }

#include "test_requisition_screens.moc"
