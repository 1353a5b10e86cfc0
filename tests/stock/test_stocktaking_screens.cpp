// The stocktaking and correction screens driven through their widgets: the
// count sheet needs a warehouse and lists its rows; a correction picked
// through the part picker is posted with the part's own name whatever the
// name filter says, and listed afterwards; a code without its one stock row
// opens no dialog.

#include "stock/ui/correction_screens.h"
#include "stock/ui/stocktaking_screen.h"
#include "support/test_support.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace {

void setUpShop(TestWorld& world) {
    Db& db = world.db();
    addDepot(db, 1, QStringLiteral("总库"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("北京"),
            {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}});
    addPart(db, QStringLiteral("P2"), QStringLiteral("上海"), {{QStringLiteral("pjname"), QStringLiteral("刹车片")}});
    addStock(db, QStringLiteral("P1"), QStringLiteral("北京"), 1, 5, 4);
    addStock(db, QStringLiteral("P2"), QStringLiteral("上海"), 1, 0, 9);
}

void chooseWarehouse(QWidget* screen) {
    auto* list = screen->findChild<QComboBox*>(QStringLiteral("cbck"));
    QVERIFY(list);
    list->setCurrentIndex(list->findText(QStringLiteral("总库")));
}

}  // namespace

class StocktakingScreensTest : public QObject {
    Q_OBJECT
private slots:
    void countSheetOfAWarehouse() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        StocktakingScreen screen;
        screen.show();
        // The only warehouse is chosen on opening.
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(screen.grid()->model()->rowCount(), 2);  // P2 at 0 as well
        screen.findChild<QComboBox*>(QStringLiteral("cbck"))->setCurrentIndex(-1);
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库。"));
    }

    void correctionPickedAndPostedWithThePartsOwnName() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        CorrectionScreen screen;
        screen.show();
        chooseWarehouse(&screen);
        setText(&screen, QStringLiteral("edtpjh"), QStringLiteral("P1"));
        world.dialogs.expect<CorrectionPartPicker>(QStringLiteral("TKC_xzpjcxFrm"), [](CorrectionPartPicker& p) {
            QCOMPARE(p.model()->rowCount(), 1);
            p.choose();
        });
        screen.findChild<QAction*>(QStringLiteral("edtpjhButton"))->trigger();
        QCOMPARE(fieldText(&screen, QStringLiteral("edtpjm")), QStringLiteral("机油滤清器"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtcd")), QStringLiteral("北京"));

        // The name box is only a filter: what it says is never stored.
        setText(&screen, QStringLiteral("edtpjm"), QStringLiteral("机油"));
        world.dialogs.expect<CorrectionDialog>(QStringLiteral("TKC_ksxzFrm"), [&](CorrectionDialog& d) {
            QCOMPARE(fieldText(&d, QStringLiteral("edtmc")), QStringLiteral("机油滤清器"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtdqz")), QStringLiteral("5"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtdm")), QStringLiteral("20240715103000"));
            setText(&d, QStringLiteral("edtxzz"), QStringLiteral("3"));
            world.prompter.expect(QStringLiteral("stock.correct"), true);
            click(&d, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), QStringLiteral("修正值、说明不能空。"));
            setText(&d, QStringLiteral("edtxzyy"), QStringLiteral("盘亏"));
            world.prompter.expect(QStringLiteral("stock.correct"), true);
            click(&d, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("ToolButton2"));
        const SqlTable record = world.db().select(QStringLiteral("select * from kcxz"));
        QCOMPARE(record.rowCount(), 1);
        QCOMPARE(record.text(0, QStringLiteral("pjname")), QStringLiteral("机油滤清器"));
        QCOMPARE(world.db().scalar(QStringLiteral("select qty from pjkctabx where pjcode='P1'")).toDouble(), 3.0);
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(screen.grid()->model()->rowCount(), 1);

        // A code without its origin finds no single row: no dialog.
        setText(&screen, QStringLiteral("edtcd"), QString());
        click(&screen, QStringLiteral("ToolButton2"));
        QCOMPARE(world.prompter.lastText(), stocktaking::chooseFirst);
    }
};

int main(int argc, char* argv[]) { return runOnScreen<StocktakingScreensTest>(argc, argv, 1366, 768); }

#include "test_stocktaking_screens.moc"
