// Quotations without the quotation tab: totals and the line rules, storing a
// new quotation and changing a stored one, deleting (all or nothing, only by
// the author, a quotation gone meanwhile), the list's filters and its date
// range, the customer by exact name, and the open dialog in the quotation's
// and the sale's mode.

#include "app/session.h"
#include "app/ui/modal.h"
#include "data/numbering.h"
#include "sales/quotations.h"
#include "sales/ui/quotation_open_dialog.h"
#include "support/test_support.h"

#include <QDateEdit>
#include <QTableView>

using quotation::Header;
using quotation::Line;

namespace {

// Builds one quotation line for part `code` held in warehouse `kfcode`. Only the code, quantity,
// price and warehouse vary between tests. Name, origin, unit, cost 5 and inbound number RK0001
// stay fixed, so stored rows can be checked against them.
Line line(const QString& code, const char* qty, const char* price, int kfcode = 1) {
    Line l;
    l.kfcode = kfcode;
    l.pjcode = code;
    l.pjname = QStringLiteral("机油滤芯");
    l.parea = QStringLiteral("广州");
    l.units = QStringLiteral("个");
    l.qty = d(qty);
    l.price = d(price);
    l.costprice = 5;
    l.rk_no = QStringLiteral("RK0001");
    return l;
}

// Builds a header for customer K1 (张三), the code each test registers with addCustomer before
// completing, so the customer check in quotation::complete passes. The date is fixed so stored
// dates can be compared, and only the tax rate varies.
Header header(const char* rate = "0.17") {
    Header h;
    h.date = QStringLiteral("2024-07-15 10:30:00");
    h.khcode = QStringLiteral("K1");
    h.khmc = QStringLiteral("张三");
    h.fplx = QStringLiteral("增值税发票");
    h.taxRate = d(rate);
    h.jbr = QStringLiteral("李四");
    return h;
}

// A stored quotation row as another workstation or an older program left it.
void storedQuotation(Db& db, const QString& number, const QString& date, const QString& khcode = QStringLiteral("K1"),
                     const QString& author = QStringLiteral("管理员")) {
    // Writes the header straight into the table, bypassing quotation::complete, so list and dialog
    // tests can choose any date text, customer code and author (czy), including a code no customer
    // has.
    insertRow(db, QStringLiteral("bjmxsum"),
              {{QStringLiteral("bj_no"), number},
               {QStringLiteral("bj_date"), date},
               {QStringLiteral("khcode"), khcode},
               {QStringLiteral("khmc"), QStringLiteral("张三")},
               {QStringLiteral("czy"), author}});
    // One line row under the same bj_no, so the stored quotation has a line as well as a header.
    insertRow(db, QStringLiteral("bjmx"),
              {{QStringLiteral("bj_no"), number}, {QStringLiteral("pjcode"), QStringLiteral("P1")}});
}

// Returns bj_no of each row in the order the list gives them, so the QStringList comparisons check
// that order as well as the members.
QStringList numbers(const SqlTable& rows) {
    QStringList n;
    for (int i = 0; i < rows.rowCount(); ++i)
        n << rows.text(i, QStringLiteral("bj_no"));
    return n;
}

}  // namespace

class QuotationsTest : public QObject {
    Q_OBJECT
private slots:
    void totalsOfLines_data();
    void totalsOfLines();
    void lineCheck_data();
    void lineCheck();
    void sameLinePerWarehouse();
    void newQuotationStored();
    void failedStoreLeavesNothing();
    void changeKeepsNumberDateAndLeavesNewLines();
    void changeOrDeleteOfAQuotationGoneMeanwhile();
    void onlyTheAuthorByNumberChangesOrDeletes();
    void deleteIsAllOrNothing();
    void listDateRange_data();
    void listDateRange();
    void listFiltersAndUnknownCustomers();
    void customerByExactName_data();
    void customerByExactName();
    void openDialogChoosesOwnQuotation_data();
    void openDialogChoosesOwnQuotation();
    void openDialogInSaleModeListsEveryCustomer();
    void printTakesTheTotalWithTax();
};

// Rows for totalsOfLines: the lines, the tax rate as text, and the expected one-line summary of
// count, amount, tax and total with tax.
void QuotationsTest::totalsOfLines_data() {
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("text");
    // 2 × 3.335 = 6.67, plus 1 × 10, gives 16.67. Tax 16.67 × 0.17 = 2.8339 rounds to 2.83, and
    // 16.67 + 2.83 = 19.5, shown without a trailing zero.
    QTest::newRow("two lines at 17%, tax of the sum")
        << QList<Line>{line("P1", "2", "3.335"), line("P2", "1", "10")} << "0.17"
        << QStringLiteral("报价配件记录数：2条，合计金额：16.67元，税额：2.83元，总金额：19.5元。");
    // 0.1 x 0.25 = 0.025: a half that goes to the even cent.
    QTest::newRow("half cent to even") << QList<Line>{line("P1", "1", "0.25")} << "0.1"
                                       << QStringLiteral(
                                              "报价配件记录数：1条，合计金额：0.25元，税额：0.02元，总金额：0.27元。");
    // The amount keeps its fourth decimal; only the tax is rounded.
    QTest::newRow("amount not rounded")
        << QList<Line>{line("P1", "1.5", "3.333")} << "0"
        << QStringLiteral("报价配件记录数：1条，合计金额：4.9995元，税额：0元，总金额：4.9995元。");
    // An empty quotation still yields the full sentence, with a count of 0 and zero amounts.
    QTest::newRow("no lines") << QList<Line>{} << "0.17"
                              << QStringLiteral("报价配件记录数：0条，合计金额：0元，税额：0元，总金额：0元。");
}

// Overrides the header's rate with the row's, so header() supplies only the other fields.
// Comparing the text checks rounding and number formatting together, such as 19.5 rather than
// 19.50.
void QuotationsTest::totalsOfLines() {
    QFETCH(QList<Line>, lines);
    QFETCH(QString, rate);
    QFETCH(QString, text);
    Header h = header();
    // Every rate in the data parses, so the result is dereferenced directly.
    h.taxRate = *Decimal::parse(rate);
    QCOMPARE(quotation::totalsText(quotation::totals(h, lines)), text);
}

// Rows for lineCheck: quantity and price as text, the stock, and a margin on a cost of 10. An
// empty message means the line is accepted. Quantity above stock and price below the floor share
// one message, while quantity 0 has its own.
void QuotationsTest::lineCheck_data() {
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("stock");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("message");
    // Shared start of the refusal message; the rows append the number the message ends with.
    const QString floorText = QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于");
    // With margin 20 the rows put the floor at 12, that is 10 plus 20%, so 12 passes and 11.99 is
    // refused.
    QTest::newRow("price at the floor") << "1"
                                        << "12" << 5.0 << 20 << QString();
    QTest::newRow("price below the floor") << "1"
                                           << "11.99" << 5.0 << 20 << floorText + "12";
    // With margin 0 even a price of 0.01 passes.
    QTest::newRow("no margin, any price") << "1"
                                          << "0.01" << 5.0 << 0 << QString();
    QTest::newRow("quantity 0") << "0"
                                << "12" << 5.0 << 0 << QStringLiteral("报价数量不能为0。");
    // A quantity equal to the stock is allowed; only more than the stock, such as 5.5 of 5, is
    // refused.
    QTest::newRow("all the stock") << "5"
                                   << "12" << 5.0 << 0 << QString();
    QTest::newRow("above the stock") << "5.5"
                                     << "12" << 5.0 << 0 << floorText + "12";
    // Stock 0 refuses even a quantity of 1.
    QTest::newRow("zero stock listed, never quoted") << "1"
                                                     << "12" << 0.0 << 0 << floorText + "12";
}

void QuotationsTest::lineCheck() {
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(double, stock);
    QFETCH(int, margin);
    QFETCH(QString, message);
    // The floor is derived from a cost of 10 and the row's margin, so checkLine receives a floor
    // rather than a margin.
    const Outcome o =
        quotation::checkLine(*Decimal::parse(qty), *Decimal::parse(price), stock, quotation::priceFloor(10, margin));
    // ok must be true exactly when no message is expected, and the message is compared too, so an
    // accepted line carries an empty message.
    QCOMPARE(o.ok, message.isEmpty());
    QCOMPARE(o.message, message);
}

// A Document built from the totals and same-line functions. The same part in a second warehouse is
// a separate line, while the same part in warehouse 1 again is refused even with a different
// quantity and price.
void QuotationsTest::sameLinePerWarehouse() {
    quotation::Document doc(quotation::totals, quotation::sameLine);
    QVERIFY(doc.addLine(line("P1", "1", "10", 1)));
    QVERIFY(doc.addLine(line("P1", "1", "10", 2)));
    Line again = line("P1", "3", "9", 1);
    // The padded code shows that matching trims spaces from the part code.
    again.pjcode = QStringLiteral(" P1 ");
    QVERIFY(!doc.addLine(again));
    // The refused line was not added, so the count stays at two.
    QCOMPARE(doc.lineCount(), 2);
}

// Stores a new quotation for operator 100 (管理员) and reads it back. Per line, 2 × 3.335 = 6.67 with
// tax 6.67 × 0.17 = 1.1339 → 1.13 and 7.8 with tax; the second line's tax is 10 × 0.17 = 1.7. The
// line taxes add up to the header's 2.83.
void QuotationsTest::newQuotationStored() {
    TestWorld world;
    world.signIn();
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    const auto posted = quotation::complete(world.db(), header(), {line("P1", "2", "3.335"), line("P2", "1", "10", 2)},
                                            QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY2(posted.ok, qPrintable(posted.message));
    // The returned value is the new number: BJ followed by ten more characters, twelve in all.
    QVERIFY(posted.value.startsWith(QStringLiteral("BJ")));
    QCOMPARE(posted.value.size(), 12);
    const quotation::Stored s = quotation::load(world.db(), posted.value);
    QCOMPARE(s.header.rowCount(), 1);
    QCOMPARE(s.header.text(0, "bj_date"), QStringLiteral("2024-07-15 10:30:00"));
    QCOMPARE(s.header.text(0, "khcode"), QStringLiteral("K1"));
    QCOMPARE(s.header.text(0, "czy"), QStringLiteral("管理员"));
    QCOMPARE(s.header.decimal(0, "bjdjine"), d("16.67"));
    QCOMPARE(s.header.decimal(0, "she"), d("2.83"));
    QCOMPARE(s.header.decimal(0, "bjdjine_hs"), d("19.5"));
    QCOMPARE(s.header.decimal(0, "shl"), d("0.17"));
    QCOMPARE(s.lines.rowCount(), 2);
    QCOMPARE(s.lines.decimal(0, "bjjine"), d("6.67"));
    QCOMPARE(s.lines.decimal(0, "se"), d("1.13"));
    QCOMPARE(s.lines.decimal(0, "bjjine_hs"), d("7.8"));
    QCOMPARE(s.lines.decimal(1, "se"), d("1.7"));
    // The second line keeps warehouse 2, as given to line().
    QCOMPARE(s.lines.value(1, "kfcode").toInt(), 2);
    QCOMPARE(s.lines.text(0, "rk_no"), QStringLiteral("RK0001"));
    // The summary rebuilt from the stored rows matches the one totalsText gives for the unsaved
    // lines.
    QCOMPARE(quotation::storedTotalsText(s),
             QStringLiteral("报价配件记录数：2条，合计金额：16.67元，税额：2.83元，总金额：19.5元。"));
}

// With inserts into the line table refused, complete fails as a whole: no header row is left and
// the number sequence is unchanged.
void QuotationsTest::failedStoreLeavesNothing() {
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    // Read before any attempt, to show later that failed stores do not advance the sequence.
    const QString next = nextDocumentNumber(world.db(), QStringLiteral("BJ"));
    refuseWrites(world.db(), QStringLiteral("bjmx"), QStringLiteral("insert"));
    const auto failed = quotation::complete(world.db(), header(), {line("P1", "1", "10")}, QStringLiteral("100"),
                                            QStringLiteral("管理员"));
    QVERIFY(!failed.ok);
    QCOMPARE(failed.message, QStringLiteral("提交失败"));
    // The header table is empty although only line inserts were refused.
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 0);

    // A customer deleted meanwhile is refused before anything is written.
    Header gone = header();
    // K9 was never added with addCustomer.
    gone.khcode = QStringLiteral("K9");
    const auto refused =
        quotation::complete(world.db(), gone, {line("P1", "1", "10")}, QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY(!refused.ok);
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 0);

    // Neither attempt used a number up.
    QCOMPARE(nextDocumentNumber(world.db(), QStringLiteral("BJ")), next);
}

// Stores a quotation, reopens it, and edits its lines, customer, tax and date before completing it
// again. The result keeps the same number and stored date, takes the new customer and totals, and
// replaces the old lines instead of adding to them.
void QuotationsTest::changeKeepsNumberDateAndLeavesNewLines() {
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(world.db(), QStringLiteral("K2"), QStringLiteral("王五"));
    const auto first = quotation::complete(world.db(), header(), {line("P1", "1", "10"), line("P2", "2", "5")},
                                           QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY(first.ok);
    // Reopened: one line deleted, one added, another customer and no tax.
    quotation::Stored s = quotation::load(world.db(), first.value);
    // Completing with the header from headerOf changes the stored quotation instead of storing a
    // new one, as the unchanged number and the single header row show.
    Header h = quotation::headerOf(s);
    QList<Line> lines = quotation::linesOf(s);
    QCOMPARE(lines.size(), 2);
    // Drops P1, keeping P2 (2 × 5) and adding P3 (4 × 2.5).
    lines.removeAt(0);
    lines << line("P3", "4", "2.5");
    h.khcode = QStringLiteral("K2");
    h.khmc = QStringLiteral("王五");
    h.taxRate = d("0");
    h.date = QStringLiteral("2030-01-01 00:00:00");  // never rewritten
    const auto changed = quotation::complete(world.db(), h, lines, QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY2(changed.ok, qPrintable(changed.message));
    // The same number is returned: a change, not a new quotation.
    QCOMPARE(changed.value, first.value);
    s = quotation::load(world.db(), first.value);
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 1);
    QCOMPARE(s.header.text(0, "bj_date"), QStringLiteral("2024-07-15 10:30:00"));
    QCOMPARE(s.header.text(0, "khmc"), QStringLiteral("王五"));
    // 2 × 5 + 4 × 2.5 = 20, and with rate 0 the tax is 0.
    QCOMPARE(s.header.decimal(0, "bjdjine"), d("20"));
    QCOMPARE(s.header.decimal(0, "she"), d("0"));
    // Only the two current lines remain; the removed P1 line is not kept beside them.
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmx")), 2);
    QCOMPARE(s.lines.text(0, "pjcode"), QStringLiteral("P2"));
    QCOMPARE(s.lines.text(1, "pjcode"), QStringLiteral("P3"));
}

// A quotation is deleted through a second connection while loaded here. Completing the loaded copy
// fails with the not-found message and writes nothing back, and removing it again fails with the
// same message.
void QuotationsTest::changeOrDeleteOfAQuotationGoneMeanwhile() {
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    const auto first = quotation::complete(world.db(), header(), {line("P1", "1", "10")}, QStringLiteral("100"),
                                           QStringLiteral("管理员"));
    QVERIFY(first.ok);
    const quotation::Stored s = quotation::load(world.db(), first.value);
    // Another workstation deletes it while this one has it open.
    auto other = world.secondConnection();
    QVERIFY(quotation::remove(*other, first.value, QStringLiteral("100"), QStringLiteral("管理员")).ok);

    // headerOf carries the deleted number, so this is a change to a quotation that no longer
    // exists.
    const auto changed = quotation::complete(world.db(), quotation::headerOf(s), quotation::linesOf(s),
                                             QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY(!changed.ok);
    QCOMPARE(changed.message, QStringLiteral("此报价单已不存在，可能已被删除。"));
    // Neither the header nor the lines are recreated by the failed change.
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 0);
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmx")), 0);

    const Outcome removed = quotation::remove(world.db(), first.value, QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY(!removed.ok);
    QCOMPARE(removed.message, QStringLiteral("此报价单已不存在，可能已被删除。"));
}

// Stores a quotation as operator 100 (管理员), then tries a change and a delete with three operator
// pairs. Each is refused with 非本操作员 and both tables keep their rows, so number and name must both
// match the author.
void QuotationsTest::onlyTheAuthorByNumberChangesOrDeletes() {
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    // Operator 200 exists; the quotation is operator 100's. A name alone,
    // or a number alone, does not make an operator its author.
    insertRow(world.db(), QStringLiteral("czytab"),
              {{QStringLiteral("xh"), QStringLiteral("200")}, {QStringLiteral("czy"), QStringLiteral("管理员2")}});
    const auto first = quotation::complete(world.db(), header(), {line("P1", "1", "10")}, QStringLiteral("100"),
                                           QStringLiteral("管理员"));
    QVERIFY(first.ok);
    const quotation::Stored s = quotation::load(world.db(), first.value);
    // Raw text pairs, converted in the loop: the number as Latin-1, and the name as UTF-8 because
    // it holds Chinese.
    struct Attempt {
        const char* xh;
        const char* name;
    };
    // Operator 200 with its own name, operator 200 with the author's name, and the unknown number
    // 999 with the author's name.
    for (const Attempt a : {Attempt{"200", "管理员2"}, Attempt{"200", "管理员"}, Attempt{"999", "管理员"}}) {
        const QString xh = QLatin1String(a.xh);
        const QString name = QString::fromUtf8(a.name);
        const auto withLines = quotation::complete(world.db(), quotation::headerOf(s), quotation::linesOf(s), xh, name);
        QCOMPARE(withLines.message, QStringLiteral("非本操作员。"));
        QCOMPARE(quotation::remove(world.db(), first.value, xh, name).message, QStringLiteral("非本操作员。"));
    }
    // After all six refused attempts, the header and its single line are still there.
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 1);
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmx")), 1);
}

// Two quotations hold 2 + 1 = 3 lines. With header deletes refused, removing the first fails and
// its line deletes are undone too, so both counts are as before.
void QuotationsTest::deleteIsAllOrNothing() {
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    const auto first = quotation::complete(world.db(), header(), {line("P1", "1", "10"), line("P2", "1", "10")},
                                           QStringLiteral("100"), QStringLiteral("管理员"));
    const auto second = quotation::complete(world.db(), header(), {line("P1", "1", "10")}, QStringLiteral("100"),
                                            QStringLiteral("管理员"));
    QVERIFY(first.ok && second.ok);
    refuseWrites(world.db(), QStringLiteral("bjmxsum"), QStringLiteral("delete"));
    const Outcome failed = quotation::remove(world.db(), first.value, QStringLiteral("100"), QStringLiteral("管理员"));
    QVERIFY(!failed.ok);
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmx")), 3);  // the lines are back
    QCOMPARE(countRows(world.db(), QStringLiteral("bjmxsum")), 2);
}

// Rows for listDateRange: a stored date text, and whether a July 1 to July 31 range lists it. Both
// end days count in full, and the day after is excluded whether it has a time or not.
void QuotationsTest::listDateRange_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("listed");
    QTest::newRow("first day at midnight") << "2024-07-01 00:00:00" << true;
    QTest::newRow("day before, last second") << "2024-06-30 23:59:59" << false;
    QTest::newRow("last day, evening") << "2024-07-31 18:00:00" << true;
    QTest::newRow("day after, midnight") << "2024-08-01 00:00:00" << false;
    // A date with no time part is still compared as a date, so August 1 stays outside the range.
    QTest::newRow("day after, bare date") << "2024-08-01" << false;
}

// Stores one quotation dated by the row and lists it with both range ends set. The upper end is
// then cleared, and the same quotation must be listed whatever its date.
void QuotationsTest::listDateRange() {
    QFETCH(QString, date);
    QFETCH(bool, listed);
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    storedQuotation(world.db(), QStringLiteral("BJ2024070001"), date);
    quotation::ListFilter f;
    f.from = QDate(2024, 7, 1);
    f.to = QDate(2024, 7, 31);
    QCOMPARE(quotation::list(world.db(), f).rowCount(), listed ? 1 : 0);
    // Without both dates every quotation is listed.
    f.to.reset();
    QCOMPARE(quotation::list(world.db(), f).rowCount(), 1);
}

void QuotationsTest::listFiltersAndUnknownCustomers() {
    TestWorld world;
    // khpinyin ZS and ZSF let the later filters match by code letters.
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"), {{QStringLiteral("khpinyin"), "ZS"}});
    addCustomer(world.db(), QStringLiteral("K12"), QStringLiteral("张三丰"), {{QStringLiteral("khpinyin"), "ZSF"}});
    storedQuotation(world.db(), QStringLiteral("BJ2024070001"), QStringLiteral("2024-07-02 09:00:00"));
    storedQuotation(world.db(), QStringLiteral("BJ2024070002"), QStringLiteral("2024-07-03 09:00:00"),
                    QStringLiteral("K12"));
    // storedQuotation writes 张三 as the name on every row, so K12's quotation gets its own name
    // here and the name filter can tell the two apart.
    world.db().exec(QStringLiteral("update bjmxsum set khmc='张三丰' where khcode='K12'"));
    storedQuotation(world.db(), QStringLiteral("BJ2024070003"), QStringLiteral("2024-07-04 09:00:00"),
                    QStringLiteral("K404"));

    // Sets only the number, customer code and name fields of the filter; an empty argument becomes
    // an empty QString.
    auto listed = [&](const char* number, const char* khcode, const char* khmc) {
        quotation::ListFilter f;
        f.number = QString::fromUtf8(number);
        f.khcode = QString::fromUtf8(khcode);
        f.khmc = QString::fromUtf8(khmc);
        return numbers(quotation::list(world.db(), f));
    };
    QCOMPARE(listed("", "", ""), (QStringList{"BJ2024070001", "BJ2024070002"}));  // K404 is no customer
    // A fragment of the number matches 0002 only.
    QCOMPARE(listed("0002", "", ""), QStringList{"BJ2024070002"});
    QCOMPARE(listed("", "K12", ""), QStringList{"BJ2024070002"});
    // A fragment of the name matches 张三丰, not 张三.
    QCOMPARE(listed("", "", "三丰"), QStringList{"BJ2024070002"});
    // Lower-case zsf finds pinyin ZSF, so the letters match regardless of case.
    QCOMPARE(listed("", "", "zsf"), QStringList{"BJ2024070002"});
    QCOMPARE(listed("", "", "%"), QStringList{});  // a typed wildcard matches itself only
}

// Rows for customerByExactName: the typed name, the expected customer code, and the refusal
// message, which is empty when a customer is found. Only a whole name counts: 张 begins two names
// yet matches nobody.
void QuotationsTest::customerByExactName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("khcode");
    QTest::addColumn<QString>("message");
    // Surrounding spaces are trimmed, and 张三 picks K1 even though 张三丰 also contains it.
    QTest::newRow("exact name") << " 张三 "
                                << "K1" << QString();
    // The longer name 张三丰 picks K2 exactly.
    QTest::newRow("fragment of another") << "张三丰"
                                         << "K2" << QString();
    QTest::newRow("nobody") << "张"
                            << "" << QStringLiteral("客户“张”不存在，请通过“查询客户”选择。");
    // K3 and K4 share 李四, so no single customer is chosen.
    QTest::newRow("two customers") << "李四"
                                   << "" << QStringLiteral("名称为“李四”的客户有多个，请通过“查询客户”选择。");
    // The entry that starts adding a customer is refused with a request to choose one, leading
    // spaces included.
    QTest::newRow("command entry") << "  <新增客户......>"
                                   << "" << QStringLiteral("请选择客户。");
}

// Registers K1 to K4, two of them with the same name, and checks ok, the message and the code. A
// refused lookup leaves the code empty.
void QuotationsTest::customerByExactName() {
    QFETCH(QString, name);
    QFETCH(QString, khcode);
    QFETCH(QString, message);
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"), {{QStringLiteral("lxr1"), "张先生"}});
    addCustomer(world.db(), QStringLiteral("K2"), QStringLiteral("张三丰"));
    addCustomer(world.db(), QStringLiteral("K3"), QStringLiteral("李四"));
    addCustomer(world.db(), QStringLiteral("K4"), QStringLiteral("李四"));
    const auto found = quotation::customerByName(world.db(), name);
    QCOMPARE(found.ok, message.isEmpty());
    QCOMPARE(found.message, message);
    QCOMPARE(found.value.khcode, khcode);
}

// The same choice runs in both modes, passed as int.
void QuotationsTest::openDialogChoosesOwnQuotation_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("quotation") << int(QuotationOpenDialog::Mode::Quotation);
    QTest::newRow("sale") << int(QuotationOpenDialog::Mode::Sale);
}

// Two quotations of K1: the first by another author, 别人, the second by the default 管理员. The dialog
// lists both with no date filled in. Return on the other author's row is refused and keeps the
// dialog open, and choosing the own row accepts it and records its number.
void QuotationsTest::openDialogChoosesOwnQuotation() {
    QFETCH(int, mode);
    TestWorld world;
    world.signIn();
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    storedQuotation(world.db(), QStringLiteral("BJ2024070001"), QStringLiteral("2024-07-02 09:00:00"),
                    QStringLiteral("K1"), QStringLiteral("别人"));
    storedQuotation(world.db(), QStringLiteral("BJ2024070002"), QStringLiteral("2024-07-03 09:00:00"));
    QuotationOpenDialog dialog;
    dialog.setMode(QuotationOpenDialog::Mode(mode));
    // The handler is registered before modal::run and drives the dialog named TXH_bjddkFrm while
    // it is open.
    world.dialogs.expect<QuotationOpenDialog>(QStringLiteral("TXH_bjddkFrm"), [&](QuotationOpenDialog& dlg) {
        QCOMPARE(dlg.grid()->model()->rowCount(), 2);
        QCOMPARE(dlg.findChild<QDateEdit*>(QStringLiteral("derq1"))->text().trimmed(), QString());
        // Another operator's quotation: refused, the dialog stays open.
        dlg.grid()->setCurrentIndex(dlg.grid()->model()->index(0, 0));
        // Row 0 is BJ2024070001, the other author's, since the list shows quotations in number
        // order.
        QTest::keyClick(dlg.grid(), Qt::Key_Return);
        QCOMPARE(world.prompter.lastText(), QStringLiteral("非本操作员。"));
        QVERIFY(dlg.isVisible());
        dlg.grid()->setCurrentIndex(dlg.grid()->model()->index(1, 0));
        // chooseCurrent accepts the own quotation on row 1.
        dlg.chooseCurrent();
    });
    QCOMPARE(modal::run(dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenNumber(), QStringLiteral("BJ2024070002"));
}

// In sale mode, quotations of every customer are listed: here one of K1's and two of K12's. A
// start date alone leaves all three; with the end date too, the August quotation drops out. Return
// accepts the chosen row.
void QuotationsTest::openDialogInSaleModeListsEveryCustomer() {
    TestWorld world;
    world.signIn();
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(world.db(), QStringLiteral("K12"), QStringLiteral("张三丰"));
    storedQuotation(world.db(), QStringLiteral("BJ2024070001"), QStringLiteral("2024-07-02 09:00:00"));
    storedQuotation(world.db(), QStringLiteral("BJ2024070002"), QStringLiteral("2024-07-31 18:00:00"),
                    QStringLiteral("K12"));
    storedQuotation(world.db(), QStringLiteral("BJ2024080001"), QStringLiteral("2024-08-01 08:00:00"),
                    QStringLiteral("K12"));
    QuotationOpenDialog dialog;
    dialog.setMode(QuotationOpenDialog::Mode::Sale);
    world.dialogs.expect<QuotationOpenDialog>(QStringLiteral("TXH_bjddkFrm"), [&](QuotationOpenDialog& dlg) {
        QCOMPARE(dlg.grid()->model()->rowCount(), 3);  // K1's and K12's
        auto* from = dlg.findChild<QDateEdit*>(QStringLiteral("derq1"));
        auto* to = dlg.findChild<QDateEdit*>(QStringLiteral("derq2"));
        from->setDate(QDate(2024, 7, 1));
        QCOMPARE(dlg.grid()->model()->rowCount(), 3);  // one date alone does not restrict
        to->setDate(QDate(2024, 7, 31));
        // July 1 to 31 keeps 0001 and 0002; 2024-08-01 08:00 is outside.
        QCOMPARE(dlg.grid()->model()->rowCount(), 2);
        // Row 1 of the two left is BJ2024070002, K12's July 31 quotation.
        dlg.grid()->setCurrentIndex(dlg.grid()->model()->index(1, 0));
        QTest::keyClick(dlg.grid(), Qt::Key_Return);
    });
    QCOMPARE(modal::run(dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenNumber(), QStringLiteral("BJ2024070002"));

    // Closed without a choice: nothing is chosen.
    world.dialogs.expect<QuotationOpenDialog>(
        QStringLiteral("TXH_bjddkFrm"), [](QuotationOpenDialog& dlg) { click(&dlg, QStringLiteral("SpeedButton1")); });
    // The same dialog object is run again, so its choice from the first run must be cleared.
    QCOMPARE(modal::run(dialog), int(QDialog::Rejected));
    QCOMPARE(dialog.chosenNumber(), QString());
}

// One line of 1 × 100 at 17% gives tax 17 and a total of 117. The print request puts the amount in
// words of 117, the total with tax, not the 100 before tax.
void QuotationsTest::printTakesTheTotalWithTax() {
    TestWorld world;
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
    const auto posted = quotation::complete(world.db(), header(), {line("P1", "1", "100")}, QStringLiteral("100"),
                                            QStringLiteral("管理员"));
    QVERIFY(posted.ok);
    const printing::PrintRequest r = quotation::printRequest(quotation::load(world.db(), posted.value));
    QCOMPARE(r.templateName, QStringLiteral("报价单"));
    QVERIFY(!r.taxRate);
    QCOMPARE(r.data.texts.value(QStringLiteral("Memo1")), QStringLiteral("报 价 单"));
    QCOMPARE(r.data.texts.value(QStringLiteral("Memo28")), printing::amountInWordsText(d("117")));
    // The line data set frxmx has one row for the single line.
    QCOMPARE(r.data.dataSets.value(QStringLiteral("frxmx")).rowCount(), 1);
    // The delivered template takes the quotation's data.
    const printing::PreparedPrint p = printing::prepare(world.db(), r);
    QVERIFY2(p.ok, qPrintable(p.message));
    QVERIFY(p.html.contains(posted.value));
    QVERIFY(p.html.contains(QStringLiteral("壹佰壹拾柒")));
}

// QTEST_MAIN creates the application object and runs each private slot, with the _data slots
// feeding their tests.
QTEST_MAIN(QuotationsTest)
#include "test_quotations.moc"
