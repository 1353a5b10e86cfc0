// The in/out summary and the slow/fast-mover tabs driven through their
// widgets: the missing choices are refused before anything is queried, the
// opening columns follow the box beside the end date, the movements page
// lists one part down to the stock now and never tells the user to set the
// stock to a computed figure, a count that is no number is refused with the
// field named, the summaries are read a page of parts at a time with the
// summary's row "合计" under the rows read, and an export writes the whole
// result, not the pages read.

#include "app/background_value.h"
#include "data/spreadsheet_reader.h"
#include "data/table_model.h"
#include "stock/stock_summaries.h"
#include "stock/ui/correction_screens.h"
#include "stock/ui/mover_analysis_screen.h"
#include "stock/ui/stock_summary_screen.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>

namespace {

void setUpShop(TestWorld& world) {
    Db& db = world.db();
    addDepot(db, 1, QStringLiteral("总库"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("北京"),
            {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}});
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 1, 5, 4);
}

void choose(QWidget* screen, const char* list, const QString& name) {
    auto* box = screen->findChild<QComboBox*>(QLatin1String(list));
    QVERIFY(box);
    box->setCurrentIndex(box->findText(name));
}

void showPage(QWidget* screen, int index) {
    screen->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(index);
}

// P1 came into 总库 on 2024-07-10 and was never issued.
void receiveInJuly(Db& db) {
    insertRow(db, QStringLiteral("rkmxsum"),
              {{QStringLiteral("rk_no"), QStringLiteral("RK1")},
               {QStringLiteral("rk_date"), QStringLiteral("2024-07-10")},
               {QStringLiteral("kfcode"), 1}});
    insertRow(db, QStringLiteral("rkmx"),
              {{QStringLiteral("rk_no"), QStringLiteral("RK1")},
               {QStringLiteral("pjcode"), QStringLiteral("P1")},
               {QStringLiteral("parea"), QStringLiteral("北京")},
               {QStringLiteral("rkqty"), 5}});
}

// The slow page asked for 总库 and July in both ranges, with the count typed.
void askSlowMovers(QWidget* screen, const QString& count) {
    choose(screen, "cbzx", QStringLiteral("总库"));
    for (const char* name : {"zxd1", "zxd3"})
        screen->findChild<QDateEdit*>(QLatin1String(name))->setDate(QDate(2024, 7, 1));
    for (const char* name : {"zxd2", "zxd4"})
        screen->findChild<QDateEdit*>(QLatin1String(name))->setDate(QDate(2024, 7, 31));
    setText(screen, QStringLiteral("edtzx"), count);
    click(screen, QStringLiteral("ToolButton1"));
}

bool columnHidden(QWidget* screen, const char* grid, const char* column) {
    auto* view = screen->findChild<QTableView*>(QLatin1String(grid));
    const auto* model = static_cast<SqlTableModel*>(view->model());
    return view->isColumnHidden(model->table().columnIndex(QLatin1String(column)));
}

}  // namespace

class StockSummariesScreensTest : public QObject {
    Q_OBJECT

private slots:
    void summaryOfAWarehouse() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        StockSummaryScreen screen;
        screen.show();
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库和日期段。"));
        QCOMPARE(screen.summaryModel()->rowCount(), 0);

        choose(&screen, "cbcrck", QStringLiteral("总库"));
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(screen.summaryModel()->rowCount(), 2);  // P1 and the total row
        QVERIFY(isTotalsRow(screen.summaryModel()->table(), 1));
        // The opening figures count back from today's stock: shown only
        // while the range ends today.
        QVERIFY(columnHidden(&screen, "DBGrid1", "qcs") && columnHidden(&screen, "DBGrid1", "qcje"));
        auto* endBox = screen.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
        endBox->setChecked(false);
        auto* end = screen.findChild<QDateEdit*>(QStringLiteral("decrrq2"));
        QVERIFY(!end->isEnabled());
        QCOMPARE(end->date(), world.clock.time.date());
        QVERIFY(!columnHidden(&screen, "DBGrid1", "qcs") && !columnHidden(&screen, "DBGrid1", "qcje"));
        endBox->setChecked(true);
        QVERIFY(end->isEnabled() && columnHidden(&screen, "DBGrid1", "qcs"));
    }

    // The row "合计" is worked out beside the screen and comes under the
    // rows read; the label says what is on its way.
    void totalsComeUnderTheRowsRead() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        StockSummaryScreen screen;
        screen.show();
        choose(&screen, "cbcrck", QStringLiteral("总库"));
        BackgroundValue::holdAnswers(true);
        const auto release = qScopeGuard([] { BackgroundValue::holdAnswers(false); });
        click(&screen, QStringLiteral("ToolButton1"));
        auto* state = screen.findChild<QLabel*>(QStringLiteral("lbhzzt"));
        QCOMPARE(state->text(), QStringLiteral("正在汇总合计……"));
        QCOMPARE(screen.summaryModel()->rowCount(), 1);  // P1, the total still on its way
        BackgroundValue::holdAnswers(false);
        QVERIFY(state->text().isEmpty());  // every part read, the total under them
        QCOMPARE(screen.summaryModel()->rowCount(), 2);
        QVERIFY(isTotalsRow(screen.summaryModel()->table(), 1));
    }

    // More parts than a page: the row "合计" of all of them stands under
    // the first page; the rest come as the grid is scrolled, above it. An
    // export before that writes every part and the row "合计".
    void pagesComeAsTheGridIsScrolledAndTheExportIsWhole() {
        TestWorld world;
        world.signIn();
        Db& db = world.db();
        addDepot(db, 1, QStringLiteral("总库"));
        for (int i = 1; i <= 201; ++i)
            addStock(db, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("北京"), 1, 1, 2.5);
        StockSummaryScreen screen;
        screen.show();
        choose(&screen, "cbcrck", QStringLiteral("总库"));
        auto* state = screen.findChild<QLabel*>(QStringLiteral("lbhzzt"));
        SqlTableModel* model = screen.summaryModel();
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(model->rowCount(), 201);
        const int jcje = model->table().columnIndex(QStringLiteral("jcje"));
        QVERIFY(isTotalsRow(model->table(), 200));
        QCOMPARE(model->table().rows.last().value(jcje).toDouble(), 502.5);  // all 201 parts
        QCOMPARE(state->text(), QStringLiteral("合计为全部配件；其余配件随滚动读出。"));

        const QString file = world.file(QStringLiteral("汇总.xlsx"));
        world.files.answers << file;
        click(&screen, QStringLiteral("ToolButton3"));
        const spreadsheet::ReadOutcome read = spreadsheet::read(file);
        QVERIFY2(read.sheet, qPrintable(read.error));
        QCOMPARE(read.sheet->rowCount(), 1 + 201 + 1);  // titles, parts, "合计"
        QCOMPARE(read.sheet->text(202, 1), QStringLiteral("P201"));
        QCOMPARE(read.sheet->text(203, 1), QStringLiteral("合计"));
        QCOMPARE(model->rowCount(), 201);  // the export held nothing more

        QVERIFY(model->canFetchMore({}));
        model->fetchMore({});
        QCOMPARE(model->rowCount(), 202);
        QCOMPARE(model->table().text(200, QStringLiteral("pjcode")), QStringLiteral("P201"));
        QVERIFY(isTotalsRow(model->table(), 201));
        QVERIFY(state->text().isEmpty());
    }

    void movementsOfOnePart() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        StockSummaryScreen screen;
        screen.show();
        showPage(&screen, 1);
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库、配件信息。"));

        choose(&screen, "cbdyck", QStringLiteral("总库"));
        setText(&screen, QStringLiteral("edtpjh"), QStringLiteral("P1"));
        world.dialogs.expect<CorrectionPartPicker>(QStringLiteral("TKC_xzpjcxFrm"),
                                                   [](CorrectionPartPicker& picker) { picker.choose(); });
        click(&screen, QStringLiteral("edtpjhButton"));
        QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("edtpjm"))->text(), QStringLiteral("机油滤清器"));
        QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("edtcd"))->text(), QStringLiteral("北京"));
        click(&screen, QStringLiteral("ToolButton1"));
        const SqlTable& rows = screen.movementModel()->table();
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, QStringLiteral("dh")), QStringLiteral("当前库存数："));
        QCOMPARE(rows.number(0, QStringLiteral("jcs")), 5.0);
        // The balances end at the stock row by construction; the note under
        // the grid must not send the user to overwrite a counted stock.
        const QString note = screen.findChild<QLabel*>(QStringLiteral("StatusBar1"))->text();
        QVERIFY2(!note.contains(QStringLiteral("修正为")), qPrintable(note));
    }

    // Each page reads as one sentence around its fields.
    void pagesReadAsSentences() {
        TestWorld world;
        world.signIn();
        MoverAnalysisScreen screen;
        screen.show();
        QStringList texts;
        for (const QLabel* label : screen.findChildren<QLabel*>())
            texts << label->text();
        for (const char* words :
             {"内入库，而在区间：", "内出库次数低于", "的滞销配件。", "内出库次数高于", "的畅销配件。"})
            QVERIFY2(texts.contains(QString::fromUtf8(words)), words);
    }

    // P1 came in on 2024-07-10 and was never issued: a slow mover below
    // any count; a count that is no whole number above 0 queries nothing.
    void slowMoversWithTheCountChecked_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        QTest::newRow("letters") << "abc"
                                 << "出库次数“abc”不是整数，请输入大于0的整数。" << 0;
        QTest::newRow("zero") << "0"
                              << "请选择仓库，日期段，输入次数。" << 0;
        QTest::newRow("a number") << "1"
                                  << "" << 1;
    }
    void slowMoversWithTheCountChecked() {
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(int, rows);
        TestWorld world;
        world.signIn();
        setUpShop(world);
        receiveInJuly(world.db());
        MoverAnalysisScreen screen;
        screen.show();
        askSlowMovers(&screen, count);
        QCOMPARE(world.prompter.lastText(), message);
        QCOMPARE(screen.model(stocksummary::Movers::Slow)->rowCount(), rows);
        if (rows > 0)  // the warehouse code is kept with the row, not shown
            QVERIFY(columnHidden(&screen, "dbgzx", "kfcode"));
    }

    // The rows are read a page at a time; the export writes the whole
    // result.
    void moversExportTheWholeResult() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        receiveInJuly(world.db());
        MoverAnalysisScreen screen;
        screen.show();
        askSlowMovers(&screen, QStringLiteral("1"));
        QCOMPARE(screen.model(stocksummary::Movers::Slow)->rowCount(), 1);
        QVERIFY(screen.findChild<QLabel*>(QStringLiteral("lbzxzt"))->text().isEmpty());  // every part read
        const QString file = world.file(QStringLiteral("滞销.xlsx"));
        world.files.answers << file;
        click(&screen, QStringLiteral("ToolButton2"));
        const spreadsheet::ReadOutcome read = spreadsheet::read(file);
        QVERIFY2(read.sheet, qPrintable(read.error));
        QCOMPARE(read.sheet->rowCount(), 2);
        QCOMPARE(read.sheet->text(2, 1), QStringLiteral("P1"));
    }
};

int main(int argc, char* argv[]) { return runOnScreen<StockSummariesScreensTest>(argc, argv, 1366, 768); }

#include "test_stock_summaries_screens.moc"
