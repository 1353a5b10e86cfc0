// The transfer screens driven through their widgets: a transfer composed on
// the tab from two source warehouses, refused while the target is the
// source of any line, saved as pending; corrected and executed on the
// execution screen; found and shown on the query screen; the three menu
// items under the stock rights.

#include "app/list_model.h"
#include "app/ui/screen_registry.h"
#include "shell/ui/main_window.h"
#include "stock/ui/transfer_document_dialog.h"
#include "stock/ui/transfer_execution_screen.h"
#include "stock/ui/transfer_line_editor.h"
#include "stock/ui/transfer_query_screen.h"
#include "stock/ui/transfer_screen.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// P1/北京 in 总库 (10 at 4.5) and 二库 (3 at 5).
void setUpShop(TestWorld& world) {
    // Two warehouses holding the same part, so a transfer can draw lines from both and be refused
    // when its target is one of their sources.
    Db& db = world.db();
    addDepot(db, 1, QStringLiteral("总库"));
    addDepot(db, 2, QStringLiteral("二库"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("北京"),
            {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}});
    // The retail prices differ between the two rows (15 and 16) along with the costs.
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 1, 10, 4.5, {{QStringLiteral("xsprice"), 15}});
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 2, 3, 5, {{QStringLiteral("xsprice"), 16}});
}

// Fails the test if the text is absent; activated is emitted by hand because setCurrentIndex alone
// does not emit it, and the screens respond to activated.
void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Finds a combo box by object name; gives null if none has that name.
QComboBox* box(QWidget* root, const char* name) { return root->findChild<QComboBox*>(QLatin1String(name)); }

// Chooses the source, finds P1 and types the quantity into the line editor.
void compose(TestWorld& world, TransferScreen& screen, const QString& source, const QString& qty,
             std::function<void(TransferLineEditor&)> check = {}) {
    choose(box(&screen, "cbck"), source);
    setText(&screen, QStringLiteral("edtqttj"), QStringLiteral("P1"));
    click(&screen, QStringLiteral("ToolButton2"));
    // The search in the chosen source must find exactly the one row of P1, which becomes current
    // so the editor opens on it.
    QCOMPARE(screen.searchModel()->rowCount(), 1);
    screen.searchGrid()->setCurrentIndex(screen.searchModel()->index(0, 0));
    // The expectation is set before addLineFromSearch opens the editor; the optional check runs
    // first, then the quantity is typed and confirmed.
    world.dialogs.expect<TransferLineEditor>(QStringLiteral("TKC_dbbjFrm"), [=](TransferLineEditor& e) {
        if (check)
            check(e);
        setText(&e, QStringLiteral("edtsl"), qty);
        click(&e, QStringLiteral("SpeedButton1"));
    });
    screen.addLineFromSearch();
}

// Takes the qty of the first row in the warehouse, which holds here because each warehouse has one
// row of P1.
double qtyIn(Db& db, int kfcode) {
    return db.scalar(QStringLiteral("select qty from pjkctabx where kfcode=:kf"), {{QStringLiteral("kf"), kfcode}})
        .toDouble();
}

}  // namespace

class TransferScreensTest : public QObject {
    Q_OBJECT
private slots:
    void composeSaveCorrectAndExecute();
    void queryListsAndShowsTheDocument();
    void menuItemsUnderTheStockRights();
};

void TransferScreensTest::composeSaveCorrectAndExecute() {
    TestWorld world;
    world.signIn();
    setUpShop(world);
    TransferScreen screen;
    screen.show();
    compose(world, screen, QStringLiteral("总库"), QStringLiteral("5"), [&world](TransferLineEditor& e) {
        // The editor shows the stock of 10 and the cost of 4.5, and the price starts at the cost.
        QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("10"));
        QCOMPARE(fieldText(&e, QStringLiteral("edtcbj")), QStringLiteral("4.5"));
        QCOMPARE(fieldText(&e, QStringLiteral("edtjg")), QStringLiteral("4.5"));
        // Above the stock: refused, the editor stays open.
        setText(&e, QStringLiteral("edtsl"), QStringLiteral("11"));
        click(&e, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), transfer::lineRefused);
    });
    compose(world, screen, QStringLiteral("二库"), QStringLiteral("1"));
    // One line from each source: 5 from 总库 and 1 from 二库.
    QCOMPARE(screen.document()->lineCount(), 2);

    // The target 总库 is not the source chosen last (二库), but the first line's.
    world.dialogs.expect<TransferDocumentDialog>(QStringLiteral("TKC_dbdFrm"), [&](TransferDocumentDialog& d) {
        QVERIFY(fieldText(&d, QStringLiteral("edtdbdh")).startsWith(QStringLiteral("DB")));
        QCOMPARE(fieldText(&d, QStringLiteral("edtrq")), QStringLiteral("2024-07-15 10:30:00"));
        // The source field shows the source chosen last, 二库, yet the target check must look at
        // every line.
        QCOMPARE(fieldText(&d, QStringLiteral("edtyck")), QStringLiteral("二库"));
        // Confirming with no target chosen is refused first.
        click(&d, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择目标库。"));
        choose(box(&d, "cbmbk"), QStringLiteral("总库"));
        click(&d, QStringLiteral("SpeedButton1"));
        // 总库 differs from the source shown but is the first line's source, so the save is refused.
        QCOMPARE(world.prompter.lastText(), transfer::sameWarehouse);
        // SpeedButton2 closes the dialog without saving, as the empty dbmx below confirms.
        click(&d, QStringLiteral("SpeedButton2"));
    });
    click(&screen, QStringLiteral("ToolButton5"));
    QCOMPARE(countRows(world.db(), QStringLiteral("dbmx")), 0);

    // Without the second line the document goes to 二库.
    screen.setCurrentLine(1);
    world.prompter.expect(QStringLiteral("transfer.deleteLine"), true);
    click(&screen, QStringLiteral("ToolButton3"));
    world.dialogs.expect<TransferDocumentDialog>(QStringLiteral("TKC_dbdFrm"), [&](TransferDocumentDialog& d) {
        choose(box(&d, "cbmbk"), QStringLiteral("二库"));
        setText(&d, QStringLiteral("edtbz"), QStringLiteral("补货"));
        // Saving is confirmed and printing declined, so no print dialog opens.
        world.prompter.expect(QStringLiteral("transfer.save"), true);
        world.prompter.expect(QStringLiteral("transfer.print"), false);
        click(&d, QStringLiteral("SpeedButton1"));
    });
    click(&screen, QStringLiteral("ToolButton5"));
    // One pending line (bj=1) is left, and the tab is emptied.
    QCOMPARE(countRows(world.db(), QStringLiteral("dbmx"), QStringLiteral("bj=1")), 1);
    QCOMPARE(screen.document()->lineCount(), 0);
    QCOMPARE(qtyIn(world.db(), 1), 10.0);  // saving moves nothing

    // Executing: corrected to 0 (refused), then to 4, then executed.
    TransferExecutionScreen execution;
    execution.show();
    // The execution screen lists the one pending document, with 总库 as source and 二库 as target.
    QCOMPARE(execution.documentsGrid()->model()->rowCount(), 1);
    QCOMPARE(fieldText(&execution, QStringLiteral("edtyck")), QStringLiteral("总库"));
    QCOMPARE(fieldText(&execution, QStringLiteral("edtmbk")), QStringLiteral("二库"));
    // 5 at 4.5 gives 22.5.
    QCOMPARE(execution.statusText(), QStringLiteral("    本单调拨合计金额：22.5 元。"));
    // ToolButton4 puts the screen into correction, where the quantity in column 4 of the lines
    // model can be edited.
    click(&execution, QStringLiteral("ToolButton4"));
    QVERIFY(execution.correcting());
    QStandardItemModel* lines = execution.linesModel();
    lines->item(0, 4)->setText(QStringLiteral("0"));
    // 0 is refused and finishCorrection returns false.
    QVERIFY(!execution.finishCorrection());
    QCOMPARE(world.prompter.lastText(), QStringLiteral("数量输入错误，请检查。"));
    lines->item(0, 4)->setText(QStringLiteral("4"));
    world.prompter.expect(QStringLiteral("transfer.execute"), true);
    click(&execution, QStringLiteral("ToolButton5"));
    // 4 left 总库 (10 to 6) and went into 二库 (3 to 7).
    QCOMPARE(qtyIn(world.db(), 1), 6.0);
    QCOMPARE(qtyIn(world.db(), 2), 7.0);
    // The amount follows the corrected quantity: 4 x 4.5 = 18.
    QCOMPARE(world.db().scalar(QStringLiteral("select dbhj from dbmx")).toDouble(), 18.0);
    // The executed document leaves the list and its fields are cleared.
    QCOMPARE(execution.documentsGrid()->model()->rowCount(), 0);
    QCOMPARE(fieldText(&execution, QStringLiteral("edtyck")), QString());
}

void TransferScreensTest::queryListsAndShowsTheDocument() {
    TestWorld world;
    world.signIn();
    setUpShop(world);
    // Saved directly through the service: 2 from 总库 to 二库 at a price of 5, so an amount of 10.
    transfer::Line l;
    l.ykfcode = 1;
    l.pjcode = QStringLiteral("P1");
    l.parea = QStringLiteral("北京");
    l.dbdj = 4.5;
    l.dbqty = d("2");
    l.dbjg = d("5");
    transfer::Header h;
    h.dateTime = QStringLiteral("2024-07-15 10:30:00");
    h.xkfcode = 2;
    // The saved document's number, compared later with the viewer's number field.
    const QString number = transfer::save(world.db(), h, {l}, QStringLiteral("管理员")).value;
    TransferQueryScreen screen;
    screen.show();
    // Filtering on source 二库 finds nothing, since the only line leaves 总库.
    choose(box(&screen, "cbyck"), QStringLiteral("二库"));
    click(&screen, QStringLiteral("ToolButton1"));
    QCOMPARE(screen.grid()->model()->rowCount(), 0);
    choose(box(&screen, "cbyck"), QStringLiteral("总库"));
    click(&screen, QStringLiteral("ToolButton1"));
    QCOMPARE(screen.grid()->model()->rowCount(), 1);
    // With the row made current, ToolButton4 opens the viewer on it.
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(0, 0));
    world.dialogs.expect<TransferViewer>(QStringLiteral("TKC_dbdylFrm"), [&](TransferViewer& v) {
        QCOMPARE(fieldText(&v, QStringLiteral("edtdbdh")), number);
        QCOMPARE(fieldText(&v, QStringLiteral("edtyck")), QStringLiteral("总库"));
        QCOMPARE(fieldText(&v, QStringLiteral("edtmbk")), QStringLiteral("二库"));
        // 1 line; 2 x 5 = 10.
        QCOMPARE(v.statusText(), QStringLiteral("调拨配件记录数：1 条，金额合计：10 元。"));
        click(&v, QStringLiteral("SpeedButton2"));
    });
    click(&screen, QStringLiteral("ToolButton4"));
    QVERIFY(world.dialogs.opened.contains(QStringLiteral("TKC_dbdylFrm")));
}

void TransferScreensTest::menuItemsUnderTheStockRights() {
    TestWorld world;
    world.signIn();
    // The screens are registered before the main window is built, so its menu items can open them.
    registerAllScreens();
    MainWindow frame;
    frame.operatorSignedIn();
    // Each applyPermissions call replaces the rights set: with C07, pjdb and dbqr are open and
    // pjdbcx is not; with C06 it is the other way round.
    frame.applyPermissions({QStringLiteral("C00"), QStringLiteral("C07")});
    QVERIFY(frame.isMenuItemAvailable(QStringLiteral("pjdb")));
    QVERIFY(frame.isMenuItemAvailable(QStringLiteral("dbqr")));
    QVERIFY(!frame.isMenuItemAvailable(QStringLiteral("pjdbcx")));
    frame.applyPermissions({QStringLiteral("C00"), QStringLiteral("C06")});
    QVERIFY(!frame.isMenuItemAvailable(QStringLiteral("pjdb")));
    QVERIFY(frame.isMenuItemAvailable(QStringLiteral("pjdbcx")));
    // Triggering the item opens the query screen as a tab, found by the item's name.
    frame.triggerMenuItem(QStringLiteral("pjdbcx"));
    QWidget* query = frame.tabScreen(QStringLiteral("pjdbcx"));
    QVERIFY(query);
    QCOMPARE(query->objectName(), QStringLiteral("TKC_dbcxFrm"));
}

// The screen tests run at a fixed 1366 by 768 size.
int main(int argc, char* argv[]) { return runOnScreen<TransferScreensTest>(argc, argv, 1366, 768); }

#include "test_transfer_screens.moc"
