// The business report tabs: each is reachable under its action, refuses an
// incomplete choice, shows the report's rows with the totals row last, and
// its chart draws exactly the grid's rows; the mechanics' tab shows a row's
// item lines, the category tab a category's orders in its detail window;
// grids export to a spreadsheet and charts to a PNG. A query runs beside
// the window: the old rows stay until its answer comes.

#include "app/background_value.h"
#include "app/ui/screen_registry.h"
#include "reports/ui/business_report_screens.h"
#include "reports/ui/cost_check_report.h"
#include "reports/ui/document_printer.h"
#include "reports/ui/print_preview_dialog.h"
#include "reports/ui/reconciliation_report.h"
#include "sales/ui/sale_viewer.h"
#include "support/test_support.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

void registerReportScreens();

namespace {

void addSale(Db& db, const QString& no, const QString& part, double qty, double cost, double amount) {
    insertRow(db, QStringLiteral("pjxsmxsum"),
              {{QStringLiteral("xs_no"), no},
               {QStringLiteral("xs_date"), QStringLiteral("2024-07-10 09:00:00")},
               {QStringLiteral("khmc"), QStringLiteral("甲公司")}});
    insertRow(db, QStringLiteral("pjxsmx"),
              {{QStringLiteral("xs_no"), no},
               {QStringLiteral("pjcode"), part},
               {QStringLiteral("pjname"), QStringLiteral("配件") + part},
               {QStringLiteral("kfcode"), 1},
               {QStringLiteral("xsqty"), qty},
               {QStringLiteral("costprice"), cost},
               {QStringLiteral("xsjine"), amount}});
}

void addSettledOrder(Db& db, const QString& no, const QString& category, double paid) {
    addRepairOrder(db, no, QStringLiteral("已结"), {{QStringLiteral("flmc"), category}});
    insertRow(db, QStringLiteral("wx_expense"),
              {{QStringLiteral("wx_no"), no},
               {QStringLiteral("jszt"), QStringLiteral("已结")},
               {QStringLiteral("sjjine"), paid},
               {QStringLiteral("js_date"), QStringLiteral("2024-07-10 17:00:00")}});
}

void addItem(Db& db, const QString& order, const QString& mechanic, double fee) {
    insertRow(db, QStringLiteral("wx_xmtab"),
              {{QStringLiteral("wx_no"), order},
               {QStringLiteral("xmdm"), mechanic + QStringLiteral("1")},
               {QStringLiteral("wx_man"), mechanic},
               {QStringLiteral("man_haur"), 1},
               {QStringLiteral("wxgsjine"), fee}});
}

// The warehouse 总库 with part A sold 2 at cost 75 for 200 and B 1 at 113 for 100.
void addTwoPartsSold(Db& db) {
    addDepot(db, 1, QStringLiteral("总库"));
    addSale(db, QStringLiteral("X1"), QStringLiteral("A"), 2, 75, 200);
    addSale(db, QStringLiteral("X2"), QStringLiteral("B"), 1, 113, 100);
}

// Queries the profit report for the sales of 总库 over the default dates.
void querySalesOfMainDepot(PartProfitReport& screen) {
    child<QComboBox>(&screen, QStringLiteral("cbck"))->setCurrentText(QStringLiteral("总库"));
    child<QComboBox>(&screen, QStringLiteral("cbfs"))->setCurrentText(QStringLiteral("销售"));
    click(&screen, QStringLiteral("ToolButton3"));
}

// The label and value of each grid row but the totals row, as the chart must draw them.
QList<QPair<QString, double>> gridPoints(const ReportPane& pane) {
    const ReportChart::Setup& setup = pane.chart()->setup();
    QList<QPair<QString, double>> out;
    const SqlTable& rows = pane.rows();
    for (int r = 0; r + 1 < rows.rowCount(); ++r)
        out << qMakePair(rows.text(r, setup.labelColumn), rows.number(r, setup.valueColumn));
    return out;
}

QStringList firstColumn(const ReportPane& pane) {
    QStringList out;
    for (int r = 0; r < pane.rows().rowCount(); ++r)
        out << pane.rows().text(r, pane.rows().columns.first());
    return out;
}

template <class Screen>
std::unique_ptr<Screen> open(const QString& action) {
    const ScreenEntry* entry = screens::find(action);
    if (!entry)
        return nullptr;
    return std::unique_ptr<Screen>(qobject_cast<Screen*>(entry->create(nullptr)));
}

}  // namespace

class BusinessReportScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerReportScreens(); }
    void partProfitScreen();
    void queryOnItsWay();
    void queryInItsOwnThread();
    void printedReport_data();
    void printedReport();
    void mechanicsScreen();
    void categoryScreen();
    void businessCategoryDetail();
    void costCheckScreen();
    void reconciliationScreen();
    void salesmanScreen();
    void detailExport_data();
    void detailExport();
    void partsSummaryScreen();
};

void BusinessReportScreensTest::partProfitScreen() {
    TestWorld world;
    Db& db = world.db();
    addTwoPartsSold(db);
    auto screen = open<PartProfitReport>(QStringLiteral("pjxslrfx"));
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), QStringLiteral("TBB_xslrFrm"));
    ReportPane* pane = screen->currentPane();

    // No warehouse: refused, nothing listed.
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库和日期段。"));
    QCOMPARE(pane->rows().rowCount(), 0);

    querySalesOfMainDepot(*screen);
    QCOMPARE(firstColumn(*pane), (QStringList{"A", "B", "合计"}));
    QCOMPARE(pane->rows().decimal(1, QStringLiteral("lrl")), d("-13"));
    QCOMPARE(pane->rows().decimal(2, QStringLiteral("lrl")), d("12.33"));
    QCOMPARE(pane->grid()->model()->rowCount(), 3);
    QCOMPARE(pane->chart()->points(), gridPoints(*pane));

    // The chart switches off and on; grid and chart export to files.
    screen->showCharts(false);
    QVERIFY(pane->chart()->isHidden());
    screen->showCharts(true);
    QVERIFY(!pane->chart()->isHidden());
    world.files.answers << world.file(QStringLiteral("利润"));
    click(screen.get(), QStringLiteral("tbChartPng"));
    QVERIFY(QFileInfo(world.file(QStringLiteral("利润.png"))).size() > 0);
    world.files.answers << world.file(QStringLiteral("利润表.xls"));
    click(screen.get(), QStringLiteral("ToolButton6"));
    QVERIFY(QFileInfo(world.file(QStringLiteral("利润表.xls"))).size() > 0);
}

// While a query is on its way the grid keeps the rows it had and says so,
// and its export and print wait; the newest query's rows are the ones shown,
// a refusal and a failed statement keep the rows too.
void BusinessReportScreensTest::queryOnItsWay() {
    TestWorld world;
    Db& db = world.db();
    addTwoPartsSold(db);
    auto screen = open<PartProfitReport>(QStringLiteral("pjxslrfx"));
    QVERIFY(screen);
    ReportPane* pane = screen->currentPane();
    auto* state = child<QLabel>(screen.get(), QStringLiteral("queryState"));
    querySalesOfMainDepot(*screen);
    const QStringList before = {"A", "B", "合计"};
    QCOMPARE(firstColumn(*pane), before);
    QVERIFY(state->isHidden());

    addSale(db, QStringLiteral("X3"), QStringLiteral("C"), 1, 5, 10);
    QSignalSpy answered(pane, &ReportPane::answered);
    BackgroundValue::holdAnswers(true);
    auto release = qScopeGuard([] { BackgroundValue::holdAnswers(false); });
    click(screen.get(), QStringLiteral("ToolButton3"));
    setText(screen.get(), QStringLiteral("edtpjm"), QStringLiteral("配件C"));
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(firstColumn(*pane), before);
    QVERIFY(!state->isHidden());
    QCOMPARE(state->text(), QStringLiteral("正在查询……"));
    click(screen.get(), QStringLiteral("ToolButton6"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("正在查询，请稍候再导出。"));
    QVERIFY(world.files.captions.isEmpty());
    click(screen.get(), QStringLiteral("tbPrint"));  // no preview opens
    QCOMPARE(world.prompter.lastText(), QStringLiteral("正在查询，请稍候再打印。"));

    // Only the newer query's rows come, with the choices they were made with.
    BackgroundValue::holdAnswers(false);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(firstColumn(*pane), (QStringList{"C", "合计"}));
    QVERIFY(pane->conditions().contains(QStringLiteral("配件名称：配件C")));
    QVERIFY(state->isHidden());

    // A refusal is shown and keeps the rows.
    child<QComboBox>(screen.get(), QStringLiteral("cbck"))->setCurrentIndex(0);
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库和日期段。"));
    QCOMPARE(firstColumn(*pane), (QStringList{"C", "合计"}));
    QVERIFY(state->isHidden());

    // A failed statement says so and keeps the rows.
    child<QComboBox>(screen.get(), QStringLiteral("cbck"))->setCurrentText(QStringLiteral("总库"));
    db.exec(QStringLiteral("drop table pjxsmx"));
    LogCapture log;
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("查询失败。"));
    QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
    QCOMPARE(firstColumn(*pane), (QStringList{"C", "合计"}));
    QCOMPARE(answered.count(), 1);
}

// On a thread of its own: the rows come back through the event loop, and a
// screen closed while its query runs drops the answer.
void BusinessReportScreensTest::queryInItsOwnThread() {
    TestWorld world;
    addTwoPartsSold(world.db());
    BackgroundValue::setInPlace(false);
    auto screen = open<PartProfitReport>(QStringLiteral("pjxslrfx"));
    QVERIFY(screen);
    ReportPane* pane = screen->currentPane();
    querySalesOfMainDepot(*screen);
    // The answer comes through the event loop, not before.
    QVERIFY(!child<QLabel>(screen.get(), QStringLiteral("queryState"))->isHidden());
    QCOMPARE(pane->rows().rowCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(firstColumn(*pane), (QStringList{"A", "B", "合计"}), 20000);
    QVERIFY(!pane->isQuerying());

    querySalesOfMainDepot(*screen);
    screen.reset();
    QTRY_COMPARE_WITH_TIMEOUT(BackgroundValue::runsAlive(), 0, 20000);
    QCoreApplication::processEvents();
}

void BusinessReportScreensTest::printedReport_data() {
    QTest::addColumn<bool>("chartShown");
    QTest::newRow("chart shown") << true;
    QTest::newRow("chart hidden") << false;
}

// 打印报表 hands the print preview the report's grid and, while the chart is
// shown, the chart's picture below it; painted, the pages carry that picture.
void BusinessReportScreensTest::printedReport() {
    QFETCH(bool, chartShown);
    TestWorld world;
    Db& db = world.db();
    addTwoPartsSold(db);
    auto screen = open<PartProfitReport>(QStringLiteral("pjxslrfx"));
    QVERIFY(screen);

    // Nothing queried yet: nothing to print, no preview opens.
    click(screen.get(), QStringLiteral("tbPrint"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("没有可打印的记录，请先查询。"));

    querySalesOfMainDepot(*screen);
    screen->showCharts(chartShown);
    QString html;
    world.dialogs.expect<printing::PrintPreviewDialog>(
        QStringLiteral("PrintPreviewDialog"),
        [&html](printing::PrintPreviewDialog& preview) { html = preview.prepared().html; });
    click(screen.get(), QStringLiteral("tbPrint"));
    world.dialogs.verifyFinished();

    // The grid: title, the choices it was made with, the rows and the totals row.
    for (const char* text : {"配件销售利润分析", "仓库：总库", "方式：销售", "配件A", "合计", "12.33", "-13"})
        QVERIFY2(html.contains(QString::fromUtf8(text)), text);
    const QRegularExpression picture(QStringLiteral("src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\""));
    const QRegularExpressionMatch match = picture.match(html);
    QCOMPARE(match.hasMatch(), chartShown);
    if (chartShown) {
        // A drawn chart, not an empty picture: the bars' colour fills part of it.
        const QImage image = QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1()), "PNG");
        QVERIFY(!image.isNull());
        QHash<QRgb, int> colours;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                ++colours[image.pixel(x, y)];
        QVERIFY(colours.size() > 10);
    }
    // Painted as the printer gets it: the picture is on the pages only with the chart.
    const QString pdf = world.file(QStringLiteral("report.pdf"));
    QVERIFY(printing::writePdf(html, false, pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromLatin1(file.readAll());
    QCOMPARE(bytes.contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))), chartShown);
}

void BusinessReportScreensTest::mechanicsScreen() {
    TestWorld world;
    Db& db = world.db();
    addSettledOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), 100);
    addItem(db, QStringLiteral("W1"), QStringLiteral("Zhang"), 60);
    addItem(db, QStringLiteral("W1"), QStringLiteral("Li"), 80);
    auto screen = open<MechanicReport>(QStringLiteral("wxgbb"));
    QVERIFY(screen);
    click(screen.get(), QStringLiteral("ToolButton3"));
    ReportPane* pane = screen->currentPane();
    QCOMPARE(firstColumn(*pane), (QStringList{"Li", "Zhang", "合计"}));
    QCOMPARE(pane->chart()->points(), gridPoints(*pane));
    screen->showItems(1);
    QCOMPARE(screen->items()->rows().rowCount(), 1);
    QCOMPARE(screen->items()->rows().text(0, QStringLiteral("wx_no")), QStringLiteral("W1"));

    // 数据导出 writes the grid that has the focus: here the item lines.
    screen->show();
    QApplication::setActiveWindow(screen.get());
    screen->items()->grid()->setFocus();
    QCOMPARE(QApplication::focusWidget(), screen->items()->grid());
    world.files.answers << world.file(QStringLiteral("items.xls"));
    click(screen.get(), QStringLiteral("ToolButton6"));
    QFile exported(world.file(QStringLiteral("items.xls")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    // The item's code and its order number are only in the lower grid.
    QVERIFY(bytes.contains("Zhang1"));
    QVERIFY(bytes.contains("W1"));

    screen->showItems(2);  // the totals row has no items
    QCOMPARE(screen->items()->rows().rowCount(), 0);

    // Items on their way give way to the totals row chosen after them.
    BackgroundValue::holdAnswers(true);
    auto release = qScopeGuard([] { BackgroundValue::holdAnswers(false); });
    screen->showItems(1);
    screen->showItems(2);
    QVERIFY(!screen->items()->isQuerying());
    BackgroundValue::holdAnswers(false);
    QCOMPARE(screen->items()->rows().rowCount(), 0);
}

void BusinessReportScreensTest::categoryScreen() {
    TestWorld world;
    Db& db = world.db();
    addSettledOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), 100);
    addSettledOrder(db, QStringLiteral("W2"), QStringLiteral("保养"), 50);
    addSettledOrder(db, QStringLiteral("W3"), QStringLiteral("事故"), 900);
    auto screen = open<CategoryReport>(QStringLiteral("wxywflbb"));
    QVERIFY(screen);
    click(screen.get(), QStringLiteral("ToolButton3"));
    ReportPane* pane = screen->currentPane();
    QCOMPARE(pane->rows().rowCount(), 3);
    QVERIFY(isTotalsRow(pane->rows(), 2));
    QCOMPARE(pane->chart()->points(), gridPoints(*pane));

    const int row = pane->rows().text(0, QStringLiteral("flmc")) == QStringLiteral("保养") ? 0 : 1;
    pane->grid()->setCurrentIndex(pane->grid()->model()->index(row, 0));
    world.dialogs.expect<CategoryDetailDialog>(QStringLiteral("TBB_wxflmxFrm"), [](CategoryDetailDialog& dialog) {
        QCOMPARE(dialog.pane()->rows().rowCount(), 2);
        QCOMPARE(dialog.pane()->rows().text(0, QStringLiteral("wx_no")), QStringLiteral("W1"));
    });
    click(screen.get(), QStringLiteral("ToolButton1"));
    world.dialogs.verifyFinished();
}

// The business category page: Enter or a double click on a category's row
// opens "维修业务分类明细" with that category's settled orders, whose totals
// row equals the category's row; orders without a category form a row of
// their own that opens too.
void BusinessReportScreensTest::businessCategoryDetail() {
    TestWorld world;
    Db& db = world.db();
    addSettledOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), 100);
    addSettledOrder(db, QStringLiteral("W2"), QStringLiteral("事故"), 50.5);
    addSettledOrder(db, QStringLiteral("W3"), QStringLiteral("保养"), 900);
    addSettledOrder(db, QStringLiteral("W4"), QStringLiteral("保养"), 70);  // settled before the range
    db.exec(QStringLiteral("update wx_receive set ywflmc='保险' where wx_no in ('W1','W2','W4')"));
    db.exec(QStringLiteral("update wx_expense set gsf=sjjine/2,llf=sjjine/4,cbe=sjjine/8,sum_jine=sjjine"));
    db.exec(QStringLiteral("update wx_expense set js_date='2024-06-20 10:00:00' where wx_no='W4'"));
    auto screen = open<CategoryReport>(QStringLiteral("wxywflbb"));
    QVERIFY(screen);
    screen->pages()->setCurrentIndex(2);
    ReportPane* pane = screen->currentPane();
    QCOMPARE(pane->grid()->objectName(), QStringLiteral("DBGrid3"));
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(firstColumn(*pane), (QStringList{"", "保险", "合计"}));
    QCOMPARE(pane->chart()->points(), gridPoints(*pane));

    const QStringList figures = {"lc", "gsf", "llf", "wjgf", "qtfy", "she", "yhjine", "ysjine", "cbe", "ssjine"};
    struct Case {
        int row;
        bool byKey;
        QStringList orders;
    };
    for (const Case& c : {Case{1, true, {"W1", "W2", "合计"}}, Case{0, false, {"W3", "合计"}}}) {
        pane->grid()->setCurrentIndex(pane->grid()->model()->index(c.row, 0));
        const SqlTable& category = pane->rows();
        world.dialogs.expect<CategoryDetailDialog>(QStringLiteral("TBB_ywflmxFrm"), [&](CategoryDetailDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("维修业务分类明细"));
            const SqlTable& orders = dialog.pane()->rows();
            QCOMPARE(firstColumn(*dialog.pane()), c.orders);
            const int totals = orders.rowCount() - 1;
            QCOMPARE(category.decimal(c.row, QStringLiteral("lc")), Decimal::fromInt(totals));
            for (const QString& figure : figures.mid(1))
                QVERIFY2(orders.decimal(totals, figure) == category.decimal(c.row, figure), qPrintable(figure));
            // 导出 writes the orders.
            const QString file = world.file(QStringLiteral("明细%1.xls").arg(c.row));
            world.files.answers << file;
            click(&dialog, QStringLiteral("BitBtn1"));
            QVERIFY(QFileInfo(file).size() > 0);
        });
        if (c.byKey) {
            pane->grid()->setFocus();
            QTest::keyClick(pane->grid(), Qt::Key_Return);
        } else {
            emit pane->grid()->doubleClicked(pane->grid()->currentIndex());
        }
        world.dialogs.verifyFinished();
    }
    // The totals row details nothing.
    pane->grid()->setCurrentIndex(pane->grid()->model()->index(2, 0));
    click(screen.get(), QStringLiteral("ToolButton1"));
}

void BusinessReportScreensTest::costCheckScreen() {
    TestWorld world;
    Db& db = world.db();
    addSettledOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), 100);
    addSettledOrder(db, QStringLiteral("W2"), QStringLiteral("保养"), 100);
    for (const auto& [no, qty, amount] : {std::tuple{"L1", 2.0, 30.0}, std::tuple{"L2", -1.0, -15.0}}) {
        insertRow(db, QStringLiteral("pjllmxsum"),
                  {{QStringLiteral("ll_no"), QLatin1String(no)}, {QStringLiteral("wx_no"), QStringLiteral("W1")}});
        insertRow(db, QStringLiteral("pjllmx"),
                  {{QStringLiteral("ll_no"), QLatin1String(no)},
                   {QStringLiteral("llqty"), qty},
                   {QStringLiteral("costprice"), 10.125},
                   {QStringLiteral("lljine"), amount}});
    }
    auto screen = open<CostCheckReport>(QStringLiteral("cbqd"));
    QVERIFY(screen);
    // A range that ends before it starts is refused.
    child<QDateEdit>(screen.get(), QStringLiteral("dcDate1"))->setDate(QDate(2024, 7, 20));
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择日期段。"));
    QCOMPARE(screen->currentPane()->rows().rowCount(), 0);

    child<QDateEdit>(screen.get(), QStringLiteral("dcDate1"))->setDate(QDate(2024, 7, 1));
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(screen->currentPane()->rows().rowCount(), 2);
    QCOMPARE(fieldText(screen.get(), QStringLiteral("edtmclf")), QStringLiteral("15"));
    QCOMPARE(fieldText(screen.get(), QStringLiteral("edtmclcb")), QStringLiteral("10.13"));
    // The settling date is not a column of the grid; the order's row still has it.
    QCOMPARE(fieldText(screen.get(), QStringLiteral("edtmjsrq")), QStringLiteral("2024-07-10 17:00:00"));
    QCOMPARE(firstColumn(*screen->lines()), (QStringList{"L1", "L2", "合计"}));
    // The second order has no parts: only the totals row, 0 and 0.
    screen->currentPane()->grid()->selectRow(1);
    QCOMPARE(firstColumn(*screen->lines()), QStringList{"合计"});
    QCOMPARE(fieldText(screen.get(), QStringLiteral("edtmclf")), QStringLiteral("0"));
    QCOMPARE(fieldText(screen.get(), QStringLiteral("edtmcp")), QStringLiteral("京A12345"));
}

void BusinessReportScreensTest::reconciliationScreen() {
    TestWorld world;
    Db& db = world.db();
    addDepot(db, 1, QStringLiteral("总库"));
    addSale(db, QStringLiteral("X1"), QStringLiteral("A"), 1, 10, 40);
    addSale(db, QStringLiteral("X2"), QStringLiteral("A"), -1, 10, -40);
    db.exec(QStringLiteral("update pjxsmxsum set xsdjine=40 where xs_no='X1'"));
    db.exec(QStringLiteral("update pjxsmxsum set xsdjine=-40 where xs_no='X2'"));
    auto screen = open<ReconciliationReport>(QStringLiteral("jhxhdz"));
    QVERIFY(screen);
    child<QTabWidget>(screen.get(), QStringLiteral("PageControl1"))->setCurrentIndex(1);
    click(screen.get(), QStringLiteral("ToolButton3"));
    ReportPane* pane = screen->currentPane();
    QCOMPARE(firstColumn(*pane), (QStringList{"X1", "X2", "合计"}));
    // The return is drawn in red, the totals row in maroon.
    QAbstractItemModel* model = pane->grid()->model();
    QCOMPARE(model->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(model->index(2, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 0, 0));
    QVERIFY(!model->index(0, 0).data(Qt::ForegroundRole).isValid());

    pane->grid()->setCurrentIndex(model->index(1, 0));
    world.dialogs.expect<SaleViewer>(QStringLiteral("TXH_xsylFrm"), [](SaleViewer& viewer) {
        QCOMPARE(viewer.document().header.text(0, QStringLiteral("xs_no")), QStringLiteral("X2"));
        QVERIFY(viewer.document().isReturn);
    });
    click(screen.get(), QStringLiteral("ToolButton1"));
    world.dialogs.verifyFinished();
    pane->grid()->setCurrentIndex(model->index(2, 0));  // the totals row opens nothing
    click(screen.get(), QStringLiteral("ToolButton1"));
}

void BusinessReportScreensTest::salesmanScreen() {
    TestWorld world;
    Db& db = world.db();
    addSale(db, QStringLiteral("X1"), QStringLiteral("A"), 2, 75, 200);
    addSale(db, QStringLiteral("X2"), QStringLiteral("B"), 1, 113, 100);
    db.exec(QStringLiteral("update pjxsmxsum set jbr='Wang' where xs_no='X1'"));
    db.exec(QStringLiteral("update pjxsmxsum set jbr='Li' where xs_no='X2'"));
    db.exec(QStringLiteral("update pjxsmx set chexi='VW',chexing='Jetta'"));
    auto screen = open<SalesmanReport>(QStringLiteral("pjxsywy"));
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), QStringLiteral("TBB_ywyFrm"));
    ReportPane* pane = screen->currentPane();
    auto* start = child<QDateEdit>(screen.get(), QStringLiteral("derq1"));
    const QDate from = start->date();
    start->setDate(child<QDateEdit>(screen.get(), QStringLiteral("derq2"))->date().addDays(1));
    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择日期段。"));
    QCOMPARE(pane->rows().rowCount(), 0);
    start->setDate(from);

    click(screen.get(), QStringLiteral("ToolButton3"));
    QCOMPARE(firstColumn(*pane), (QStringList{"Li", "Wang", "合计"}));
    QCOMPARE(pane->rows().decimal(1, QStringLiteral("lrl")), d("25"));
    QCOMPARE(pane->chart()->points(), gridPoints(*pane));

    // The totals row has no breakdown; a salesman's opens by series or model.
    pane->grid()->setCurrentIndex(pane->grid()->model()->index(2, 0));
    click(screen.get(), QStringLiteral("ToolButton4"));
    pane->grid()->setCurrentIndex(pane->grid()->model()->index(1, 0));
    world.dialogs.expect<SalesmanDetailDialog>(QStringLiteral("TBB_ywyckFrm"), [](SalesmanDetailDialog& dialog) {
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("labxm"))->text(), QStringLiteral("业务员姓名：Wang"));
        QCOMPARE(dialog.pane()->grid()->objectName(), QStringLiteral("dbgcxing"));
        QCOMPARE(firstColumn(*dialog.pane()), (QStringList{"Jetta", "合计"}));
        QCOMPARE(dialog.pane()->chart()->points(), gridPoints(*dialog.pane()));
    });
    click(screen.get(), QStringLiteral("ToolButton5"));
    world.dialogs.verifyFinished();
}

// A detail window's 导出 writes its rows; with nothing but a totals row (or
// no row) there is nothing to write and no file is asked for.
void BusinessReportScreensTest::detailExport_data() {
    QTest::addColumn<QStringList>("series");
    QTest::addColumn<bool>("exported");
    QTest::newRow("series and totals") << QStringList{"Jetta", "合计"} << true;
    QTest::newRow("one series, no totals row") << QStringList{"Jetta"} << true;
    QTest::newRow("only the totals row") << QStringList{"合计"} << false;
    QTest::newRow("no rows") << QStringList{} << false;
}

void BusinessReportScreensTest::detailExport() {
    QFETCH(QStringList, series);
    QFETCH(bool, exported);
    TestWorld world;
    SqlTable rows;
    rows.columns = QStringList{"chexi", "xscb", "xsje", "lr", "lrl"};
    for (const QString& s : series)
        rows.rows << QVariantList{s, 60, 100, 40, 40};
    SalesmanDetailDialog dialog(nullptr, QStringLiteral("Wang"), false, rows);
    QCOMPARE(dialog.pane()->grid()->objectName(), QStringLiteral("dbgcx"));
    const QString file = world.file(QStringLiteral("业务员明细.xls"));
    if (exported)
        world.files.answers << file;
    click(&dialog, QStringLiteral("BitBtn1"));
    QCOMPARE(world.files.captions.size(), exported ? 1 : 0);
    QCOMPARE(QFileInfo(file).size() > 0, exported);
}

void BusinessReportScreensTest::partsSummaryScreen() {
    TestWorld world;
    Db& db = world.db();
    addDepot(db, 1, QStringLiteral("总库"));
    addDepot(db, 2, QStringLiteral("分库"));
    addSale(db, QStringLiteral("X1"), QStringLiteral("A"), 2, 75, 200);
    addSale(db, QStringLiteral("X2"), QStringLiteral("B"), 1, 113, 100);
    db.exec(QStringLiteral("update pjxsmx set kfcode=2,chexi='Toyota' where xs_no='X2'"));
    db.exec(QStringLiteral("update pjxsmx set chexi='VW' where xs_no='X1'"));
    auto screen = open<PartsSummaryReport>(QStringLiteral("pjfx"));
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), QStringLiteral("TBB_pjfxFrm"));
    auto* pages = child<QTabWidget>(screen.get(), QStringLiteral("PageControl1"));
    // No warehouse summary yet: back to the warehouse page.
    pages->setCurrentIndex(1);
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库。"));
    QCOMPARE(pages->currentIndex(), 0);

    click(screen.get(), QStringLiteral("ToolButton1"));
    ReportPane* warehouses = screen->panes()[0];
    QCOMPARE(firstColumn(*warehouses), (QStringList{"总库", "分库", "合计"}));
    QCOMPARE(warehouses->chart()->points(), gridPoints(*warehouses));
    // The first warehouse is chosen: its series at once; then the second's.
    pages->setCurrentIndex(1);
    QCOMPARE(firstColumn(*screen->panes()[1]), (QStringList{"VW", "合计"}));
    QCOMPARE(screen->panes()[1]->chart()->points(), gridPoints(*screen->panes()[1]));
    pages->setCurrentIndex(0);
    warehouses->grid()->setCurrentIndex(warehouses->grid()->model()->index(1, 0));
    pages->setCurrentIndex(1);
    QCOMPARE(firstColumn(*screen->panes()[1]), (QStringList{"Toyota", "合计"}));
    QCOMPARE(screen->panes()[1]->rows().decimal(0, QStringLiteral("lr")), d("-13"));
}

QTEST_MAIN(BusinessReportScreensTest)
#include "test_business_reports_screens.moc"
