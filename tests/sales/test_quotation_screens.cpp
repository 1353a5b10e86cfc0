// The quotation tab, its document dialog and the quotation query driven
// through their widgets: a quotation composed from two warehouses, refused
// lines, completed with a customer chosen by exact name and stored; a stored
// quotation reopened, changed and stored under its number; the query lists,
// shows and deletes (only the author's, after two questions).

#include "app/session.h"
#include "app/ui/modal.h"
#include "app/ui/screen_registry.h"
#include "data/table_model.h"
#include "masterdata/ui/customer_screens.h"
#include "sales/quotations.h"
#include "sales/ui/quotation_document_dialog.h"
#include "sales/ui/quotation_line_editor.h"
#include "sales/ui/quotation_open_dialog.h"
#include "sales/ui/quotation_query_screen.h"
#include "sales/ui/quotation_screen.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

// Two warehouses holding P1 (10 in the first, 3 in the second), P2 with no
// stock left, two invoice types, customers whose names share a start.
void setUpShop(TestWorld& world) {
    Db& db = world.db();
    addDepot(db, 1, QStringLiteral("总库"));
    addDepot(db, 2, QStringLiteral("二库"));
    addInvoiceType(db, QStringLiteral("普通发票"), 0);
    addInvoiceType(db, QStringLiteral("增值税发票"), 0.17);
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"),
                {{QStringLiteral("lxr1"), QStringLiteral("张先生")}, {QStringLiteral("lxphone1"), "555"}});
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("张三丰"));
    addPart(
        db, QStringLiteral("P1"), QStringLiteral("北京"),
        {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}, {QStringLiteral("units"), QStringLiteral("个")}});
    addPart(db, QStringLiteral("P2"), QStringLiteral("上海"), {{QStringLiteral("pjname"), QStringLiteral("刹车片")}});
    // Each stock row records a quantity in warehouse kf, a fixed 10, and the same prices: xsprice
    // 15, pfprice 13, dlprice 12, plus one receipt number.
    auto stock = [&](const char* code, const char* area, int kf, double qty) {
        addStock(db, QLatin1String(code), QString::fromUtf8(area), kf, qty, 10,
                 {{QStringLiteral("xsprice"), 15},
                  {QStringLiteral("pfprice"), 13},
                  {QStringLiteral("dlprice"), 12},
                  {QStringLiteral("rk_no"), QStringLiteral("RK2024060001")}});
    };
    stock("P1", "北京", 1, 10);
    stock("P1", "北京", 2, 3);
    // P2 has a stock row with quantity 0, so searching finds it, but any quantity is refused as
    // above stock.
    stock("P2", "上海", 1, 0);
}

// Selects an entry by exact text and emits activated itself, since setCurrentIndex only emits the
// index-change signals and screens that react to activated would otherwise see nothing; an absent
// entry records a failure and leaves the box as it was.
void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    if (index < 0) {
        QTest::qFail(qPrintable(QStringLiteral("no entry ") + text), __FILE__, __LINE__);
        return;
    }
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Returns null when no combo box under root carries that object name.
QComboBox* box(QWidget* root, const char* name) { return root->findChild<QComboBox*>(QLatin1String(name)); }

// Chooses the warehouse, finds the part and drives the line editor on its
// first stock row.
void quote(TestWorld& world, QuotationScreen& screen, const QString& warehouse, const QString& part,
           std::function<void(QuotationLineEditor&)> fill) {
    choose(box(&screen, "cbck"), warehouse);
    setText(&screen, QStringLiteral("edttj"), part);
    // ToolButton3 runs the search for the text in edttj within the chosen warehouse, filling the
    // search model.
    click(&screen, QStringLiteral("ToolButton3"));
    QVERIFY(screen.searchModel()->rowCount() > 0);
    screen.searchGrid()->setCurrentIndex(screen.searchModel()->index(0, 0));
    // The handler is registered before addLineFromSearch because that call opens the line editor,
    // and fill must run while the editor is open.
    world.dialogs.expect<QuotationLineEditor>(QStringLiteral("TXH_bjbjFrm"), std::move(fill));
    screen.addLineFromSearch();
}

// The lambda captures the two C string pointers by value, so they must outlive it; the callers
// here pass string literals. It fills quantity and price and presses SpeedButton1.
auto enter(const char* qty, const char* price) {
    return [qty, price](QuotationLineEditor& e) {
        setText(&e, QStringLiteral("edtxsl"), QLatin1String(qty));
        setText(&e, QStringLiteral("edtxdj"), QLatin1String(price));
        click(&e, QStringLiteral("SpeedButton1"));
    };
}

// The titles a quotation's lines show under, in order.
QStringList lineTitles() {
    // Ten titles, in the order both the document dialog and the viewer must show them.
    return {QStringLiteral("配件编号"), QStringLiteral("配件名称"), QStringLiteral("产地"), QStringLiteral("单价"),
            QStringLiteral("数量"),     QStringLiteral("单位"),     QStringLiteral("金额"), QStringLiteral("车系"),
            QStringLiteral("车型"),     QStringLiteral("货位")};
}

// The titles of a grid's shown columns, in their order.
QStringList shownTitles(QTableView* grid) {
    // Walks visual positions and maps each to its logical column through the header, skipping
    // hidden columns, so the result follows on-screen order even after columns are moved.
    QStringList titles;
    for (int visual = 0; visual < grid->model()->columnCount(); ++visual) {
        const int c = grid->horizontalHeader()->logicalIndex(visual);
        if (!grid->isColumnHidden(c))
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return titles;
}

}  // namespace

class QuotationScreensTest : public QObject {
    Q_OBJECT
private slots:
    void composeCompleteAndStore();
    void editorRefusals_data();
    void editorRefusals();
    void reopenChangeAndStoreUnderItsNumber();
    void queryViewAndDelete();
    void customerPickedOrAddedNeverACommand();
    void menuItemsFollowTheSaleRights();
};

void QuotationScreensTest::composeCompleteAndStore() {
    TestWorld world;
    world.signIn();
    setUpShop(world);
    QuotationScreen screen;
    screen.show();
    quote(world, screen, QStringLiteral("总库"), QStringLiteral("P1"), [](QuotationLineEditor& e) {
        QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("10"));
        QCOMPARE(fieldText(&e, QStringLiteral("edtxdj")), QStringLiteral("15"));  // the retail price
        // The two lines give the totals checked below: 2 × 3.335 = 6.67 plus 1 × 10 gives 16.67;
        // tax at 0.17 is 2.8339, shown as 2.83; 16.67 + 2.83 = 19.5.
        enter("2", "3.335")(e);
    });
    // The same part from the second warehouse at the wholesale price.
    choose(box(&screen, "cbjg"), QStringLiteral("批发价"));
    quote(world, screen, QStringLiteral("二库"), QStringLiteral("P1"), [](QuotationLineEditor& e) {
        QCOMPARE(fieldText(&e, QStringLiteral("edtxdj")), QStringLiteral("13"));
        enter("1", "10")(e);
    });
    QCOMPARE(screen.document()->lineCount(), 2);
    // A part never received nor issued has no information to show.
    click(&screen, QStringLiteral("ToolButton6"));
    QVERIFY(!world.dialogs.opened.contains(QStringLiteral("TXH_pjxxFrm")));

    world.dialogs.expect<QuotationDocumentDialog>(QStringLiteral("TXH_bjdFrm"), [&](QuotationDocumentDialog& d) {
        QVERIFY(fieldText(&d, QStringLiteral("edtbjdh")).startsWith(QStringLiteral("BJ")));
        QCOMPARE(fieldText(&d, QStringLiteral("edtrq")), QStringLiteral("2024-07-15 10:30:00"));
        // The lines as the tab shows them: no warehouse code, cost or batch,
        // whatever the operator's rights.
        const QStringList shown = lineTitles();
        QCOMPARE(shownTitles(d.findChild<QTableView*>(QStringLiteral("dbgbj"))), shown);
        QCOMPARE(shownTitles(screen.findChild<QTableView*>(QStringLiteral("dbgbj"))), shown);
        // No column, shown or hidden, is titled by its raw column name.
        auto* lines = d.findChild<QTableView*>(QStringLiteral("dbgbj"));
        for (int c = 0; c < lines->model()->columnCount(); ++c)
            QVERIFY(!lines->model()->headerData(c, Qt::Horizontal).toString().contains(QLatin1Char('_')));
        // Without customer and invoice type nothing is stored.
        click(&d, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("客户名称、发票类型不能为空。"));
        // Picking the customer fills the contact field from that customer's lxr1.
        choose(box(&d, "cbkh"), QStringLiteral("张三"));
        QCOMPARE(fieldText(&d, QStringLiteral("edtlxr")), QStringLiteral("张先生"));
        // Picking the invoice type fills the tax rate stored for it, 0.17 here.
        choose(box(&d, "cbfp"), QStringLiteral("增值税发票"));
        QCOMPARE(fieldText(&d, QStringLiteral("edtsl")), QStringLiteral("0.17"));
        QCOMPARE(d.totalsText(),
                 QStringLiteral("报价配件记录数：2条，合计金额：16.67元，税额：2.83元，总金额：19.5元。"));
        // Answers are primed in the order the questions come: complete yes, then print no.
        world.prompter.expect(QStringLiteral("quotation.complete"), true);
        world.prompter.expect(QStringLiteral("quotation.print"), false);
        click(&d, QStringLiteral("SpeedButton1"));
    });
    // ToolButton1 opens the document dialog, running the handler registered above.
    click(&screen, QStringLiteral("ToolButton1"));
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 1);
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmx")), 2);
    const SqlTable h = world.db().select(QStringLiteral("select * from bjmxsum"));
    QCOMPARE(h.text(0, "khcode"), QStringLiteral("K1"));
    QCOMPARE(h.text(0, "czy"), QStringLiteral("管理员"));
    // bjdjine_hs holds the total including tax, 19.5 as worked out for the two lines.
    QCOMPARE(h.decimal(0, "bjdjine_hs"), *Decimal::parse(QStringLiteral("19.5")));
    // The tab starts afresh.
    QCOMPARE(screen.document()->lineCount(), 0);
    QVERIFY(screen.document()->header().number.isEmpty());
}

void QuotationScreensTest::editorRefusals_data() {
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    // The refusal for quantity or price limits ends with the lowest allowed price, appended per
    // row.
    const QString limit = QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于");
    QTest::newRow("quantity 0") << 0 << "P1"
                                << "0"
                                << "15" << QStringLiteral("报价数量不能为0。");
    QTest::newRow("above stock") << 0 << "P1"
                                 << "11"
                                 << "15" << limit + "15";
    // With pjfd set to 20 the lowest allowed price becomes 12, so 11.99 is refused; the rows with
    // pjfd 0 show 15 as the limit.
    QTest::newRow("below the floor") << 20 << "P1"
                                     << "1"
                                     << "11.99" << limit + "12";
    QTest::newRow("part without stock") << 0 << "P2"
                                        << "1"
                                        << "15" << limit + "15";
    QTest::newRow("already quoted") << 0 << "P1"
                                    << "1"
                                    << "15" << QStringLiteral("此配件已存在报价单中。");
}

void QuotationScreensTest::editorRefusals() {
    QFETCH(int, margin);
    QFETCH(QString, part);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, message);
    TestWorld world;
    world.signIn();
    setUpShop(world);
    // pjfd is set on the operator row with xh '100', the operator number this file also passes
    // when storing quotations directly.
    world.db().exec(QStringLiteral("update czytab set pjfd=:f where xh='100'"), {{QStringLiteral("f"), margin}});
    QuotationScreen screen;
    screen.show();
    // The duplicate row first quotes P1 once, so the second attempt on the same part hits the
    // duplicate refusal.
    const bool duplicate = message == QStringLiteral("此配件已存在报价单中。");
    if (duplicate)
        quote(world, screen, QStringLiteral("总库"), part, enter("1", "15"));
    QCheckBox* zero = screen.findChild<QCheckBox*>(QStringLiteral("chcbh0"));
    zero->setChecked(true);
    const int before = screen.document()->lineCount();
    quote(world, screen, QStringLiteral("总库"), part, [&](QuotationLineEditor& e) {
        setText(&e, QStringLiteral("edtxsl"), qty);
        setText(&e, QStringLiteral("edtxdj"), price);
        click(&e, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), message);
        // A refusal keeps the editor open and adds no line, so the line count stays where it was.
        QVERIFY(e.isVisible());  // the editor stays open
    });
    QCOMPARE(screen.document()->lineCount(), before);
}

void QuotationScreensTest::reopenChangeAndStoreUnderItsNumber() {
    TestWorld world;
    world.signIn();
    setUpShop(world);
    // A quotation is stored directly with one line from warehouse 2 and an earlier date, so
    // reopening can be told apart from composing.
    quotation::Header h;
    h.date = QStringLiteral("2024-07-01 09:00:00");
    h.khcode = QStringLiteral("K2");
    h.khmc = QStringLiteral("张三丰");
    h.fplx = QStringLiteral("普通发票");
    h.taxRate = Decimal();
    quotation::Line l;
    l.kfcode = 2;
    l.pjcode = QStringLiteral("P1");
    l.parea = QStringLiteral("北京");
    l.qty = Decimal::fromInt(1);
    l.price = Decimal::fromInt(20);
    const auto stored = quotation::complete(world.db(), h, {l}, QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY(stored.ok);

    QuotationScreen screen;
    screen.show();
    // The open dialog lists the single stored quotation and chooses it, loading its header and
    // lines into the tab.
    world.dialogs.expect<QuotationOpenDialog>(QStringLiteral("TXH_bjddkFrm"), [](QuotationOpenDialog& d) {
        QCOMPARE(d.grid()->model()->rowCount(), 1);
        d.chooseCurrent();
    });
    click(&screen, QStringLiteral("ToolButton7"));
    QCOMPARE(screen.document()->header().number, stored.value);
    QCOMPARE(screen.document()->lineCount(), 1);
    // One line out, one in.
    screen.setCurrentLine(0);
    // Removing the current line asks a question, answered yes, before the line goes.
    world.prompter.expect(QStringLiteral("quotation.deleteLine"), true);
    click(&screen, QStringLiteral("ToolButton4"));
    // The replacement line comes from warehouse 1: 4 × 15 gives the amount 60 checked below.
    quote(world, screen, QStringLiteral("总库"), QStringLiteral("P1"), enter("4", "15"));

    world.dialogs.expect<QuotationDocumentDialog>(QStringLiteral("TXH_bjdFrm"), [&](QuotationDocumentDialog& d) {
        QCOMPARE(fieldText(&d, QStringLiteral("edtbjdh")), stored.value);
        QCOMPARE(fieldText(&d, QStringLiteral("edtrq")), QStringLiteral("2024-07-01 09:00:00"));
        QCOMPARE(box(&d, "cbkh")->currentText(), QStringLiteral("张三丰"));
        QCOMPARE(box(&d, "cbfp")->currentText(), QStringLiteral("普通发票"));
        world.prompter.expect(QStringLiteral("quotation.complete"), true);
        world.prompter.expect(QStringLiteral("quotation.print"), false);
        click(&d, QStringLiteral("SpeedButton1"));
    });
    click(&screen, QStringLiteral("ToolButton1"));
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 1);
    // Storing again keeps one header under the original number, date and customer, and replaces
    // the old line with the new one from warehouse 1.
    const quotation::Stored s = quotation::load(world.db(), stored.value);
    QCOMPARE(s.header.text(0, "bj_date"), QStringLiteral("2024-07-01 09:00:00"));
    QCOMPARE(s.header.text(0, "khcode"), QStringLiteral("K2"));
    QCOMPARE(s.lines.rowCount(), 1);
    QCOMPARE(s.lines.value(0, "kfcode").toInt(), 1);
    QCOMPARE(s.lines.decimal(0, "bjjine"), Decimal::fromInt(60));
}

void QuotationScreensTest::queryViewAndDelete() {
    TestWorld world;
    world.signIn();
    setUpShop(world);
    // number[11] is the last character of the twelve-character number, so BJ2024070001 belongs to
    // another operator and BJ2024070002 to the signed-in one.
    for (const char* number : {"BJ2024070001", "BJ2024070002"})
        insertRow(world.db(), QStringLiteral("bjmxsum"),
                  {{QStringLiteral("bj_no"), QLatin1String(number)},
                   {QStringLiteral("bj_date"), QStringLiteral("2024-07-02 09:00:00")},
                   {QStringLiteral("khcode"), QStringLiteral("K1")},
                   {QStringLiteral("khmc"), QStringLiteral("张三")},
                   {QStringLiteral("bjdjine"), 10},
                   {QStringLiteral("she"), 1.7},
                   {QStringLiteral("bjdjine_hs"), 11.7},
                   {QStringLiteral("czy"), number[11] == '1' ? QStringLiteral("别人") : QStringLiteral("管理员")}});
    // Only the second quotation gets a line, so deleting it must also remove that line.
    insertRow(world.db(), QStringLiteral("bjmx"),
              {{QStringLiteral("bj_no"), QStringLiteral("BJ2024070002")}, {QStringLiteral("pjcode"), "P1"}});
    QuotationQueryScreen screen;
    screen.show();
    // ToolButton3 runs the query, which lists both stored quotations.
    click(&screen, QStringLiteral("ToolButton3"));
    QCOMPARE(screen.grid()->model()->rowCount(), 2);

    // Another operator's quotation is not deleted.
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(0, 0));
    click(&screen, QStringLiteral("ToolButton4"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("非本操作员。"));

    screen.grid()->setCurrentIndex(screen.grid()->model()->index(1, 0));
    // The viewer for row 1 shows its number, lines and totals, then is closed with SpeedButton2.
    world.dialogs.expect<QuotationViewer>(QStringLiteral("TXH_bjdylFrm"), [](QuotationViewer& v) {
        QCOMPARE(fieldText(&v, QStringLiteral("edtbjdh")), QStringLiteral("BJ2024070002"));
        // The viewer shows the stored lines under the same titles, the first one current.
        auto* lines = v.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        QCOMPARE(shownTitles(lines), lineTitles());
        QCOMPARE(lines->currentIndex().row(), 0);
        QCOMPARE(v.totalsText(), QStringLiteral("报价配件记录数：1条，合计金额：10元，税额：1.7元，总金额：11.7元。"));
        click(&v, QStringLiteral("SpeedButton2"));
    });
    click(&screen, QStringLiteral("ToolButton5"));

    // The second question cancelled: nothing goes.
    world.prompter.expect(QStringLiteral("quotation.delete"), true);
    world.prompter.expect(QStringLiteral("quotation.deleteGap"), false);
    click(&screen, QStringLiteral("ToolButton4"));
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 2);
    world.prompter.expect(QStringLiteral("quotation.delete"), true);
    world.prompter.expect(QStringLiteral("quotation.deleteGap"), true);
    click(&screen, QStringLiteral("ToolButton4"));
    // With both answered yes the header and its line are removed, and the grid refreshes to the
    // one remaining quotation.
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 1);
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmx")), 0);
    QCOMPARE(screen.grid()->model()->rowCount(), 1);
}

void QuotationScreensTest::customerPickedOrAddedNeverACommand() {
    TestWorld world;
    world.signIn();
    setUpShop(world);
    QuotationScreen screen;
    screen.show();
    quote(world, screen, QStringLiteral("总库"), QStringLiteral("P1"), enter("1", "15"));
    world.dialogs.expect<QuotationDocumentDialog>(QStringLiteral("TXH_bjdFrm"), [&](QuotationDocumentDialog& d) {
        QComboBox* customers = box(&d, "cbkh");
        choose(box(&d, "cbfp"), QStringLiteral("普通发票"));
        // The picker: the customer picked keeps its code, though another
        // customer's name starts the same.
        world.dialogs.expect<CustomerPicker>(QStringLiteral("TJB_carkhcxFrm"), [](CustomerPicker& p) {
            p.setSearchText(QStringLiteral("张三丰"));
            p.choose();
        });
        choose(customers, QuotationDocumentDialog::findCustomerEntry);
        QCOMPARE(customers->currentText(), QStringLiteral("张三丰"));
        QCOMPARE(screen.document()->header().khcode, QStringLiteral("K2"));
        // A new customer abandoned: no customer, and the command entry is
        // never stored as a name.
        world.dialogs.expect(QStringLiteral("TGX_khbjFrm"), [](QDialog& e) { e.reject(); });
        choose(customers, QuotationDocumentDialog::newCustomerEntry);
        QVERIFY(screen.document()->header().khcode.isEmpty());
        click(&d, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("客户名称、发票类型不能为空。"));
        click(&d, QStringLiteral("SpeedButton2"));
    });
    // Cancelling the dialog stores no header and keeps the tab's line.
    click(&screen, QStringLiteral("ToolButton1"));
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 0);
    QCOMPARE(screen.document()->lineCount(), 1);  // cancelled: the lines stay
}

void QuotationScreensTest::menuItemsFollowTheSaleRights() {
    TestWorld world;
    world.signIn();
    registerAllScreens();
    MainWindow frame;
    frame.operatorSignedIn();
    // B00 is in both permission sets; adding B03 makes only the quotation item available, and B06
    // only the quotation query item.
    frame.applyPermissions({QStringLiteral("B00"), QStringLiteral("B03")});
    QVERIFY(frame.isMenuItemAvailable(QStringLiteral("bjd")));
    QVERIFY(!frame.isMenuItemAvailable(QStringLiteral("bjdcx")));
    frame.applyPermissions({QStringLiteral("B00"), QStringLiteral("B06")});
    QVERIFY(!frame.isMenuItemAvailable(QStringLiteral("bjd")));
    QVERIFY(frame.isMenuItemAvailable(QStringLiteral("bjdcx")));
    // Triggering the query item opens it as a tab whose screen carries the registered object name.
    frame.triggerMenuItem(QStringLiteral("bjdcx"));
    QWidget* query = frame.tabScreen(QStringLiteral("bjdcx"));
    QVERIFY(query);
    QCOMPARE(query->objectName(), QStringLiteral("TXH_bjdcxFrm"));
    QCOMPARE(frame.menuItem(QStringLiteral("bjdcx"))->text(), QStringLiteral("报价单查询"));
    QCOMPARE(frame.menuItem(QStringLiteral("bjd"))->text(), QStringLiteral("报价单"));
}

int main(int argc, char* argv[]) { return runOnScreen<QuotationScreensTest>(argc, argv, 1366, 768); }

#include "test_quotation_screens.moc"
