// The repair order's items without a window: what a typed cell does to a
// row (accepted values, the amount, the default mechanic), the chooser
// holding an item once per name or code, the blank typed row, "重置工时",
// the codes given at saving and the totals following every change.

#include "repair/repair_order_document.h"
#include "support/test_support.h"

#include <QSignalSpy>

using repairorder::CatalogueTake;
using repairorder::Item;
using repairorder::ItemField;
using repairorder::OrderDocument;

namespace {

// An empty cell text becomes no value; any other text goes through Decimal::parse.
std::optional<Decimal> optional(const QString& text) { return text.isEmpty() ? std::nullopt : Decimal::parse(text); }
// The inverse, for comparing cells: no value prints as the empty string.
QString text(const std::optional<Decimal>& value) { return value ? value->toString() : QString(); }

// A row with the given name, hours and rate and the mechanic 张师傅. Its amount is left as
// constructed: the refused rows of typingACell expect "0" though hours 2 and rate 40 are loaded.
Item item(const QString& name, const QString& hours = {}, const QString& rate = {}) {
    Item i;
    i.xmmc = name;
    i.hours = optional(hours);
    i.rate = optional(rate);
    i.mechanic = QStringLiteral("张师傅");
    return i;
}

// A catalogue entry: a code, hours 1, rate 40 and no mechanic. theChooserHoldsAnItemOnce
// overwrites code and name on an empty one.
Item catalogue(const char* code, const char* name) {
    Item i = item(QString::fromUtf8(name), QStringLiteral("1"), QStringLiteral("40"));
    i.xmdm = QLatin1String(code);
    i.mechanic.clear();
    return i;
}

}  // namespace

// Drives OrderDocument directly, watching its signals, dirtiness and totals, with no widget
// involved.
class RepairOrderDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // One typed cell on a row (name 换机油 or none, hours and rate as given,
    // mechanic 张师傅) of an order at rate 40 whose default mechanic is 李师傅.
    void typingACell_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("newHours");
        QTest::addColumn<QString>("newRate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mechanic");
        QTest::addColumn<QString>("defaultMechanic");
        // The field travels as int because the column is typed int; typingACell casts it back to
        // ItemField.
        const int hours = int(ItemField::Hours), rate = int(ItemField::Rate), man = int(ItemField::Mechanic);
        // " 2 " is trimmed to 2; the empty rate takes the order's 40; amount 2 × 40 = 80.
        QTest::newRow("hours: an empty rate takes the order's") << true << ""
                                                                << "" << hours << " 2 " << true << "2"
                                                                << "40"
                                                                << "80"
                                                                << "张师傅"
                                                                << "李师傅";
        // The row's own 30 is kept: 1.5 × 30 = 45.
        QTest::newRow("hours: the row's own rate stays") << true << "1"
                                                         << "30" << hours << "1.5" << true << "1.5"
                                                         << "30"
                                                         << "45"
                                                         << "张师傅"
                                                         << "李师傅";
        // 0.25 × 0.1 = 0.025, rounded to cents half away from zero gives 0.03.
        QTest::newRow("hours: amount in cents, halves away") << true << ""
                                                             << "0.1" << hours << "0.25" << true << "0.25"
                                                             << "0.1"
                                                             << "0.03"
                                                             << "张师傅"
                                                             << "李师傅";
        QTest::newRow("hours emptied: amount 0") << true << "2"
                                                 << "40" << hours << "" << true << ""
                                                 << "40"
                                                 << "0"
                                                 << "张师傅"
                                                 << "李师傅";
        // A refused value leaves hours and rate untouched, and the amount keeps its loaded default
        // of 0.
        QTest::newRow("hours below zero: refused") << true << "2"
                                                   << "40" << hours << "-1" << false << "2"
                                                   << "40"
                                                   << "0"
                                                   << "张师傅"
                                                   << "李师傅";
        QTest::newRow("hours not a number: refused") << true << "2"
                                                     << "40" << hours << "两" << false << "2"
                                                     << "40"
                                                     << "0"
                                                     << "张师傅"
                                                     << "李师傅";
        // Without a name the hours are still taken, but the rate is not filled from the order and
        // no amount is computed.
        QTest::newRow("hours on a row without name: no amount") << false << ""
                                                                << "" << hours << "2" << true << "2"
                                                                << ""
                                                                << "0"
                                                                << "张师傅"
                                                                << "李师傅";
        // Typing a rate also puts the default mechanic 李师傅 on the row in place of 张师傅; 2 × 50 =
        // 100.
        QTest::newRow("rate: the default mechanic comes with it") << true << "2"
                                                                  << "40" << rate << "50" << true << "2"
                                                                  << "50"
                                                                  << "100"
                                                                  << "李师傅"
                                                                  << "李师傅";
        // Emptying the rate brings the order's 40 back: 2 × 40 = 80, and the default mechanic
        // comes too.
        QTest::newRow("rate emptied: the order's again") << true << "2"
                                                         << "30" << rate << "" << true << "2"
                                                         << "40"
                                                         << "80"
                                                         << "李师傅"
                                                         << "李师傅";
        QTest::newRow("rate below zero: refused") << true << "2"
                                                  << "30" << rate << "-5" << false << "2"
                                                  << "30"
                                                  << "0"
                                                  << "张师傅"
                                                  << "李师傅";
        // The typed mechanic is trimmed and becomes the order's default for later rows.
        QTest::newRow("mechanic typed: the new default") << true << ""
                                                         << "" << man << " 王五 " << true << ""
                                                         << ""
                                                         << "0"
                                                         << "王五"
                                                         << "王五";
        // An emptied mechanic leaves the row without one but does not clear the default.
        QTest::newRow("mechanic emptied: the default stays") << true << ""
                                                             << "" << man << "" << true << ""
                                                             << ""
                                                             << "0"
                                                             << ""
                                                             << "李师傅";
    }
    void typingACell() {
        QFETCH(bool, named);
        QFETCH(QString, hours);
        QFETCH(QString, rate);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        OrderDocument doc;
        doc.setOrderRate(d("40"));
        doc.setDefaultMechanic(QStringLiteral("李师傅"));
        doc.load({item(named ? QStringLiteral("换机油") : QString(), hours, rate)});
        // lineUpdated must fire exactly once for an accepted cell and never for a refused one.
        QSignalSpy updated(&doc, &OrderDocument::lineUpdated);

        QCOMPARE(doc.typeInto(0, ItemField(field), typed), accepted);
        QCOMPARE(updated.count(), accepted ? 1 : 0);
        // load leaves the document clean, so dirtiness here comes from the typing alone.
        QCOMPARE(doc.isDirty(), accepted);
        const Item& i = doc.line(0);
        QTEST(text(i.hours), "newHours");
        QTEST(text(i.rate), "newRate");
        QTEST(i.amount.toString(), "amount");
        QTEST(i.mechanic, "mechanic");
        QTEST(doc.defaultMechanic(), "defaultMechanic");
        // With a single row, the labour total must equal that row's amount.
        QCOMPARE(doc.totals().labour, i.amount);
    }

    void nameAndRemarkAreTakenTrimmed() {
        OrderDocument doc;
        doc.addBlankItem();
        QVERIFY(doc.typeInto(0, ItemField::Name, QStringLiteral(" 补胎 ")));
        QVERIFY(doc.typeInto(0, ItemField::Remark, QStringLiteral(" 左前 ")));
        QCOMPARE(doc.line(0).xmmc, QStringLiteral("补胎"));
        QCOMPARE(doc.line(0).remark, QStringLiteral("左前"));
        // Row 1 does not exist, so typing into it is refused.
        QVERIFY(!doc.typeInto(1, ItemField::Name, QStringLiteral("无此行")));
    }

    // A typed row starts with the default mechanic: the first employee, then
    // whoever was typed last.
    void aBlankRowTakesTheDefaultMechanic() {
        OrderDocument doc;
        // The default is given padded; the blank row gets it trimmed.
        doc.setDefaultMechanic(QStringLiteral(" 李师傅 "));
        doc.addBlankItem();
        QCOMPARE(doc.line(0).mechanic, QStringLiteral("李师傅"));
        QCOMPARE(doc.line(0).xmmc, QString());
        QVERIFY(doc.typeInto(0, ItemField::Mechanic, QStringLiteral("王五")));
        doc.addBlankItem();
        QCOMPARE(doc.line(1).mechanic, QStringLiteral("王五"));
        QCOMPARE(doc.lineCount(), 2);  // two rows without a name are both held
    }

    void theChooserHoldsAnItemOnce_data() {
        QTest::addColumn<int>("take");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        // The mode travels as int and is cast back to CatalogueTake in theChooserHoldsAnItemOnce.
        const int perName = int(CatalogueTake::OnePerName), perCode = int(CatalogueTake::OnePerCode);
        QTest::newRow("per name: another item") << perName << "XM02"
                                                << "换刹车片" << true;
        // The name is compared after trimming: " 换机油 " counts as the name already held.
        QTest::newRow("per name: the same name, other code") << perName << "XM09"
                                                             << " 换机油 " << false;
        QTest::newRow("per name: the same code, other name") << perName << "XM01"
                                                             << "换机滤" << true;
        // Codes are likewise compared after trimming: " XM01 " counts as XM01.
        QTest::newRow("per code: the same code, other name") << perCode << " XM01 "
                                                             << "换机滤" << false;
        QTest::newRow("per code: the same name, other code") << perCode << "XM09"
                                                             << "换机油" << true;
    }
    // The first entry, XM01 换机油, is always taken. The second one adds a row only when it is taken.
    void theChooserHoldsAnItemOnce() {
        QFETCH(int, take);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, taken);
        OrderDocument doc;
        QVERIFY(doc.takeFromCatalogue(catalogue("XM01", "换机油"), CatalogueTake(take)));
        Item other = catalogue("", "");
        other.xmdm = code;
        other.xmmc = name;
        QCOMPARE(doc.takeFromCatalogue(other, CatalogueTake(take)), taken);
        QCOMPARE(doc.lineCount(), taken ? 2 : 1);
    }

    // "重置工时": the order's rate on every row and the product unrounded.
    void resetLabourKeepsTheUnroundedProduct() {
        OrderDocument doc;
        doc.load({item(QStringLiteral("换机油"), QStringLiteral("0.333"), QStringLiteral("30")),
                  item(QString(), QString(), QStringLiteral("30"))});
        // The rate is set after loading, so only resetLabour can bring it onto the rows.
        doc.setOrderRate(d("45.5"));
        QSignalSpy reset(&doc, &OrderDocument::linesReset);
        doc.resetLabour();
        QCOMPARE(reset.count(), 0);  // row by row: the grid keeps its place
        QCOMPARE(*doc.line(0).rate, d("45.5"));
        // 0.333 × 45.5 = 15.1515 is kept unrounded, unlike the cent rounding when a cell is typed.
        QCOMPARE(doc.line(0).amount, d("15.1515"));
        QCOMPARE(*doc.line(1).rate, d("45.5"));
        // The unnamed row gets the rate, but its amount stays a zero Decimal.
        QCOMPARE(doc.line(1).amount, Decimal());
        QCOMPARE(doc.totals().labour, d("15.1515"));
        // Only row 0 has hours, so the hours total is its 0.333.
        QCOMPARE(doc.totals().hours, d("0.333"));
    }

    // Codes at saving: a refusal leaves every row as it was; otherwise rows
    // without a name leave and the others are numbered.
    void codesAtSaving() {
        OrderDocument doc;
        Item noHours = item(QStringLiteral("检查底盘"));
        // Row 0 is named with hours, row 1 has no name, and row 2 is named without hours.
        doc.load({item(QStringLiteral("换机油"), QStringLiteral("1")), item(QString()), noHours});
        const repairorder::CodeResult refused = doc.assignCodes(true);
        QVERIFY(!refused.ok);
        // With true, the named row lacking hours (index 2) is reported, not the unnamed row 1.
        QCOMPARE(refused.failingRow, 2);
        QCOMPARE(doc.lineCount(), 3);
        // After the refusal nothing is removed and nothing gets a code.
        QCOMPARE(doc.line(0).xmdm, QString());

        QVERIFY(doc.typeInto(2, ItemField::Hours, QStringLiteral("2")));
        // Numbering starts at 1005: the unnamed row is dropped and the remaining two get 1005 and
        // 1006 in row order.
        QVERIFY(doc.assignCodes(false, 1005).ok);
        QCOMPARE(doc.lineCount(), 2);
        QCOMPARE(doc.line(0).xmdm, QStringLiteral("1005"));
        QCOMPARE(doc.line(1).xmdm, QStringLiteral("1006"));
        // The item total follows the removal of the unnamed row.
        QCOMPARE(doc.totals().items, 2);
    }

    void loadingCountsAsUnchanged() {
        OrderDocument doc;
        doc.load({item(QStringLiteral("换机油"), QStringLiteral("1"))});
        QVERIFY(!doc.isDirty());
        QCOMPARE(doc.totals().items, 1);
        // Removing a row marks the document changed, and the totals drop to no items.
        doc.removeLine(0);
        QVERIFY(doc.isDirty());
        QCOMPARE(doc.totals().items, 0);
    }
};

// This runner creates an application object, unlike the GUI-less one of the order-state tests.
QTEST_MAIN(RepairOrderDocumentTest)
#include "test_repair_order_document.moc"
