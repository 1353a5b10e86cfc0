// Receivables and payables without a window: the settlement of open entries
// on both sides (the payment capped at an entry's rest, the total check, the
// settlement date, jqbj and the partner balance), two workstations settling
// the same partner, a failing write, the partner search and the query with
// its count/sum row.

#include "app/list_model.h"
#include "finance/receivables.h"
#include "support/test_support.h"

using namespace receivables;

namespace {

// One stored entry of a fixture: number, amount owed, settled so far (empty:
// none stored), settlement date (empty: none).
struct Entry {
    // Written to the side's number column; the fixture's rows are read back by qk_date, not by
    // this number.
    QString number;
    QString owed;
    // Put into yjjine only when non-empty, so an entry left empty here is later expected to read
    // back as 0.
    QString settled;
    // Put into jk_date only when non-empty; an entry with no date and no rest still gets the
    // settlement's date.
    QString jkDate;
};

// What an entry holds after the settlement.
struct Expected {
    // Compared with yjjine as read back after the settlement; a refused settlement expects the
    // fixture's value to be unchanged.
    QString settled;
    // Either the draft's time (today), the date the fixture gave (earlier), or empty when no date
    // may be stored.
    QString jkDate;
    // The fixture stores 1 on every entry; 0 is expected only where this settlement brings settled
    // up to owed. An entry already fully settled and dated keeps its 1.
    int jqbj;
};

}  // namespace

// These registrations let QTest data columns carry these types and their QLists. The macro must
// stand outside any namespace, which is why the anonymous namespace is closed and reopened around
// it.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(receivables::EntryPayment)

namespace {

// Any name other than "supplier", including a misspelt one, selects the customer side.
const Side& sideNamed(const QString& name) {
    return name == QLatin1String("supplier") ? supplierSide() : customerSide();
}

// The partner "P1" (name 张三 / 宏达配件) with its balance and entries; a second
// partner "P2" with an entry of its own that no settlement of P1 touches.
void partner(Db& db, const Side& side, const QString& balance, const QList<Entry>& entries) {
    // Sides are told apart by address, so only the objects returned by customerSide() and
    // supplierSide() are recognised.
    const bool customer = &side == &customerSide();
    if (customer) {
        // The balance text goes to khysk as a double; P2 gets a balance of 10, which no settlement
        // of P1 may change.
        addCustomer(db, QStringLiteral("P1"), QStringLiteral("张三"), {{QStringLiteral("khysk"), balance.toDouble()}});
        addCustomer(db, QStringLiteral("P2"), QStringLiteral("李四"), {{QStringLiteral("khysk"), 10.0}});
    } else {
        // The supplier also gets the gpinyin HDPJ, the same value the partner search relies on.
        addSupplier(
            db, QStringLiteral("P1"), QStringLiteral("宏达配件"),
            {{QStringLiteral("gysyfk"), balance.toDouble()}, {QStringLiteral("gpinyin"), QStringLiteral("HDPJ")}});
        addSupplier(db, QStringLiteral("P2"), QStringLiteral("远东汽配"), {{QStringLiteral("gysyfk"), 10.0}});
    }
    // Builds one entry row for either partner. The name is written next to the code because the
    // entry table carries its own name column.
    auto add = [&](const QString& code, const Entry& e, const QString& qkDate) {
        const QString name = code == QLatin1String("P1")
                                 ? (customer ? QStringLiteral("张三") : QStringLiteral("宏达配件"))
                                 : (customer ? QStringLiteral("李四") : QStringLiteral("远东汽配"));
        // Every fixture entry starts with jqbj 1, whatever its settled amount.
        QVariantMap row{{side.numberColumn, e.number},
                        {side.partnerColumn, code},
                        {side.nameColumn, name},
                        {QStringLiteral("qk_date"), qkDate},
                        {QStringLiteral("qkjine"), e.owed.toDouble()},
                        {QStringLiteral("jqbj"), 1}};
        if (!e.settled.isEmpty())
            row.insert(QStringLiteral("yjjine"), e.settled.toDouble());
        if (!e.jkDate.isEmpty())
            row.insert(QStringLiteral("jk_date"), e.jkDate);
        insertRow(db, side.entryTable, row);
    };
    // Each P1 entry gets a later qk_date in list order, so row r of storedEntries and openEntries
    // is the r-th fixture entry. The day is zero-padded to two digits, so 3 becomes "03" and text
    // order matches date order.
    int day = 1;
    for (const Entry& e : entries)
        add(QStringLiteral("P1"), e, QStringLiteral("2024-06-%1 09:00:00").arg(day++, 2, 10, QLatin1Char('0')));
    // P2's single entry owes 10 with nothing settled; settlement() checks that it still reads
    // yjjine 0 afterwards.
    add(QStringLiteral("P2"), {QStringLiteral("OTHER"), QStringLiteral("10"), {}, {}},
        QStringLiteral("2024-06-01 09:00:00"));
}

// Returns number (as num), yjjine, jk_date and jqbj for one partner, oldest qk_date first, so rows
// line up with the fixture's entries.
SqlTable storedEntries(Db& db, const Side& side, const QString& code = QStringLiteral("P1")) {
    return db.select(QStringLiteral("select %1 as num,yjjine,jk_date,jqbj from %2 where %3=:p order by qk_date")
                         .arg(side.numberColumn, side.entryTable, side.partnerColumn),
                     {{QStringLiteral("p"), code}});
}

// Every draft settles P1 at the same instant as the today string, so stored settlement dates can
// be compared as text. The remark is empty.
SettlementDraft draft(const QList<EntryPayment>& payments) {
    return {QStringLiteral("P1"), payments, QDateTime(QDate(2024, 7, 15), QTime(10, 30, 0)), QString()};
}

// A null amount stands for a cell left empty. settle() then pays nothing on that entry, but the
// entry is still dated or used up as the rows show.
EntryPayment pay(const QString& number, const char* amount = nullptr) {
    EntryPayment p{number, std::nullopt};
    if (amount)
        p.amount = d(QString::fromLatin1(amount));
    return p;
}

const QString today = QStringLiteral("2024-07-15 10:30:00");
const QString earlier = QStringLiteral("2024-06-20 08:00:00");

}  // namespace

// QTest runs each private slot in turn. A slot with a _data twin runs once per data row and
// fetches those columns by name.
class ReceivablesTest : public QObject {
    Q_OBJECT

private slots:
    // A payment typed into an entry's cell: a debt takes a positive amount
    // up to its rest, a credit a negative one up to what is left of it;
    // anything else is refused naming the column and the text.
    void typedPayment_data() {
        // The owed amount is also the rest, because nothing is settled yet, so 1500 typed on 1000
        // caps to 1000.
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("payment");  // empty when refused
        QTest::addColumn<QString>("message");
        QTest::newRow("debt, part") << "1000"
                                    << "300"
                                    << "300"
                                    << "";
        // Too much on a debt is cut to the rest rather than refused.
        QTest::newRow("debt, above the rest") << "1000"
                                              << "1500"
                                              << "1000"
                                              << "";
        // Full-width digits are accepted as their ASCII value.
        QTest::newRow("debt, full-width digits") << "1000"
                                                 << "１０"
                                                 << "10"
                                                 << "";
        // A third decimal is rounded to two places: 0.125 becomes 0.13.
        QTest::newRow("debt, third decimal rounded") << "1000"
                                                     << "0.125"
                                                     << "0.13"
                                                     << "";
        QTest::newRow("debt, negative") << "1000"
                                        << "-30"
                                        << ""
                                        << "本次结算“-30”不能为负数。";
        QTest::newRow("debt, no number") << "1000"
                                         << "abc"
                                         << ""
                                         << "本次结算“abc”不是有效的数字。";
        QTest::newRow("credit, part") << "-100"
                                      << "-40"
                                      << "-40"
                                      << "";
        // Too much on a credit is cut to what the credit holds: -150 on -100 gives -100.
        QTest::newRow("credit, beyond it") << "-100"
                                           << "-150"
                                           << "-100"
                                           << "";
        // A credit takes only negative amounts, and its refusal message differs from the debt's.
        QTest::newRow("credit, positive") << "-100"
                                          << "30"
                                          << ""
                                          << "本次结算“30”不正确：此项为贷项（退货冲减），只能填写负数。";
        // Zero is accepted on a credit; the total check in settle(), not this parse, is what
        // refuses a zero total.
        QTest::newRow("zero on a credit") << "-100"
                                          << "0"
                                          << "0"
                                          << "";
    }
    void typedPayment() {
        QFETCH(QString, owed);
        QFETCH(QString, text);
        QFETCH(QString, payment);
        QFETCH(QString, message);
        const Posted<Decimal> typed =
            receivables::typedPayment(*Decimal::parse(owed), Decimal(), QStringLiteral("本次结算"), text);
        // ok must be true exactly when no message is expected; the value is compared only on
        // success and the message only on refusal.
        QCOMPARE(typed.ok, message.isEmpty());
        if (typed)
            QCOMPARE(typed.value, *Decimal::parse(payment));
        else
            QCOMPARE(typed.message, message);
    }

    // QTest runs initTestCase before every other slot, whatever the declaration order, so the
    // queries are defined before typedPayment too.
    void initTestCase() { defineQueries(); }

    // The same rows are generated for both sides, each tag prefixed with the side so the tags stay
    // unique.
    void settlement_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("balanceBefore");
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QList<EntryPayment>>("payments");
        QTest::addColumn<QString>("message");  // empty: settled
        QTest::addColumn<QList<Expected>>("after");
        QTest::addColumn<QString>("balanceAfter");

        // This one message covers every total refusal. The rows show its bounds: a total of 101
        // against a balance of 100 is accepted and leaves -1, while 102 is refused. A zero total,
        // an empty one, or a total that includes a negative payment on a debt is refused as well.
        const QString refused = QStringLiteral("结款金额不能大于应收合计、并且不能小于等于0。");
        // In the debt-and-credit rows the balance is 1000 + (-100) = 900. Paying 500 on A with R
        // empty uses R's -100 first, so A is settled to 600, keeps jqbj 1, and the balance falls
        // to 400.
        for (const QString& side : {QStringLiteral("customer"), QStringLiteral("supplier")}) {
            auto row = [&](const char* name) {
                // QTest::newRow returns a reference that is only ever streamed into. Returning its
                // address lets each row be written as *row(...) << ....
                return &QTest::newRow(qPrintable(side + QStringLiteral(": ") + QLatin1String(name)));
            };
            *row("70 of an entry owing 100 with 30 settled")
                << side << "70" << QList<Entry>{{"A", "100", "30", {}}} << QList<EntryPayment>{pay("A", "70")}
                << QString() << QList<Expected>{{"100", today, 0}} << "0";
            *row("90 typed on a rest of 70 pays 70")
                << side << "70" << QList<Entry>{{"A", "100", "30", {}}} << QList<EntryPayment>{pay("A", "90")}
                << QString() << QList<Expected>{{"100", today, 0}} << "0";
            *row("101 against a balance of 100 is accepted")
                << side << "100" << QList<Entry>{{"A", "60", {}, {}}, {"B", "41", {}, {}}}
                << QList<EntryPayment>{pay("A", "60"), pay("B", "41")} << QString()
                << QList<Expected>{{"60", today, 0}, {"41", today, 0}} << "-1";
            *row("102 against a balance of 100 is refused")
                << side << "100" << QList<Entry>{{"A", "60", {}, {}}, {"B", "42", {}, {}}}
                << QList<EntryPayment>{pay("A", "60"), pay("B", "42")} << refused
                << QList<Expected>{{"0", {}, 1}, {"0", {}, 1}} << "100";
            *row("a total of 0 is refused")
                << side << "100" << QList<Entry>{{"A", "100", {}, {}}} << QList<EntryPayment>{pay("A", "0")} << refused
                << QList<Expected>{{"0", {}, 1}} << "100";
            *row("nothing typed is refused")
                << side << "100" << QList<Entry>{{"A", "100", {}, {}}} << QList<EntryPayment>{pay("A")} << refused
                << QList<Expected>{{"0", {}, 1}} << "100";
            *row("a negative payment is refused")
                << side << "100" << QList<Entry>{{"A", "60", {}, {}}, {"B", "40", {}, {}}}
                << QList<EntryPayment>{pay("A", "50"), pay("B", "-10")} << refused
                << QList<Expected>{{"0", {}, 1}, {"0", {}, 1}} << "100";
            *row("an entry not paid this time is dated too")
                << side << "150" << QList<Entry>{{"A", "100", {}, {}}, {"B", "50", "10", earlier}}
                << QList<EntryPayment>{pay("A", "40"), pay("B")} << QString()
                << QList<Expected>{{"40", today, 1}, {"10", today, 1}} << "110";
            *row("a fully settled entry keeps its date, one without a date gets it")
                << side << "100"
                << QList<Entry>{{"A", "100", {}, {}}, {"B", "50", "50", earlier}, {"C", "20", "20", {}}}
                << QList<EntryPayment>{pay("A", "25.5"), pay("B", "5"), pay("C")} << QString()
                << QList<Expected>{{"25.5", today, 1}, {"50", earlier, 1}, {"20", today, 0}} << "74.5";
            // A credit (a return to the supplier) beside a debt: the balance
            // is their sum, and a settlement leaves it equal to the sum of the rests.
            const QList<Entry> debtAndCredit{{"A", "1000", {}, {}}, {"R", "-100", {}, {}}};
            *row("every rest entered, the credit with its own sign")
                << side << "900" << debtAndCredit << QList<EntryPayment>{pay("A", "1000"), pay("R", "-100")}
                << QString() << QList<Expected>{{"1000", today, 0}, {"-100", today, 0}} << "0";
            *row("the net amount paid on the debt uses the credit")
                << side << "900" << debtAndCredit << QList<EntryPayment>{pay("A", "900"), pay("R")} << QString()
                << QList<Expected>{{"1000", today, 0}, {"-100", today, 0}} << "0";
            *row("part of the debt paid: the credit is used, the rest stays open")
                << side << "900" << debtAndCredit << QList<EntryPayment>{pay("A", "500"), pay("R")} << QString()
                << QList<Expected>{{"600", today, 1}, {"-100", today, 0}} << "400";
            *row("more than a credit holds uses what it holds")
                << side << "900" << debtAndCredit << QList<EntryPayment>{pay("A", "1000"), pay("R", "-150")}
                << QString() << QList<Expected>{{"1000", today, 0}, {"-100", today, 0}} << "0";
            *row("a positive amount on a credit is refused")
                << side << "900" << debtAndCredit << QList<EntryPayment>{pay("A", "500"), pay("R", "100")} << refused
                << QList<Expected>{{"0", {}, 1}, {"0", {}, 1}} << "900";
        }
    }

    // Each row builds a fresh TestWorld, so rows share no stored state.
    void settlement() {
        QFETCH(QString, side);
        QFETCH(QString, balanceBefore);
        QFETCH(QList<Entry>, entries);
        QFETCH(QList<EntryPayment>, payments);
        QFETCH(QString, message);
        QFETCH(QList<Expected>, after);
        QFETCH(QString, balanceAfter);
        TestWorld world;
        const Side& s = sideNamed(side);
        partner(world.db(), s, balanceBefore, entries);

        const Posted<Settled> out = settle(world.db(), s, draft(payments));
        // The message is compared before ok, so a wrongly refused row reports the refusal text.
        QCOMPARE(out.message, message);
        QCOMPARE(out.ok, message.isEmpty());

        const SqlTable stored = storedEntries(world.db(), s);
        // A refused settlement must neither add nor drop entries, so the row count always equals
        // the expectations.
        QCOMPARE(stored.rowCount(), after.size());
        for (int r = 0; r < after.size(); ++r) {
            QCOMPARE(stored.decimal(r, QStringLiteral("yjjine")), d(after[r].settled));
            QCOMPARE(stored.text(r, QStringLiteral("jk_date")), after[r].jkDate);
            QCOMPARE(stored.value(r, QStringLiteral("jqbj")).toInt(), after[r].jqbj);
        }
        QCOMPARE(balance(world.db(), s, QStringLiteral("P1")), d(balanceAfter));
        // The other partner is never touched.
        QCOMPARE(balance(world.db(), s, QStringLiteral("P2")), d("10"));
        // P2's entry is checked directly, because a stray update keyed on the wrong partner would
        // change its yjjine without touching its balance.
        QCOMPARE(storedEntries(world.db(), s, QStringLiteral("P2")).decimal(0, QStringLiteral("yjjine")), d("0"));
    }

    void twoWorkstationsSettleTheSamePartner_data() {
        QTest::addColumn<QString>("side");
        QTest::newRow("receivables") << "customer";
        QTest::newRow("payables") << "supplier";
    }

    void twoWorkstationsSettleTheSamePartner() {
        // Both dialogs listed the entry owing 100; the second workstation
        // settles 30 first. The first then pays only the 70 still open, the
        // balance falls by 70 (not by the 100 typed) and stays equal to the
        // open rest; a third attempt finds nothing open and stores nothing.
        QFETCH(QString, side);
        TestWorld world;
        const Side& s = sideNamed(side);
        partner(world.db(), s, QStringLiteral("100"), {{"A", "100", {}, {}}});
        auto second = world.secondConnection();
        // A failing second connection stops the test here, before anything is dereferenced.
        QVERIFY(second);
        // Both lists are read before either workstation settles, as two open dialogs would have
        // them; each still shows the entry owing 100.
        const SqlTable listedFirst = openEntries(world.db(), s, QStringLiteral("P1"));
        const SqlTable listedSecond = openEntries(*second, s, QStringLiteral("P1"));
        QCOMPARE(listedFirst.rowCount(), 1);
        QCOMPARE(listedSecond.rowCount(), 1);

        const Posted<Settled> bySecond = settle(*second, s, draft({pay("A", "30")}));
        QVERIFY2(bySecond.ok, qPrintable(bySecond.message));
        const Posted<Settled> byFirst = settle(world.db(), s, draft({pay("A", "100")}));
        QVERIFY2(byFirst.ok, qPrintable(byFirst.message));
        // typed keeps what was entered while applied is only the open rest: 100 owed minus the 30
        // settled by the other workstation gives 70.
        QCOMPARE(byFirst.value.typed, d("100"));
        QCOMPARE(byFirst.value.applied, d("70"));
        QCOMPARE(storedEntries(world.db(), s).decimal(0, QStringLiteral("yjjine")), d("100"));
        // The entry is now fully settled, so jqbj drops to 0 even though the first workstation
        // typed more than the rest.
        QCOMPARE(storedEntries(world.db(), s).value(0, QStringLiteral("jqbj")).toInt(), 0);
        QCOMPARE(balance(world.db(), s, QStringLiteral("P1")), d("0"));

        // With the entry's rest at 0 the draft is refused with the already-settled message, and
        // neither the balance nor yjjine moves.
        const Posted<Settled> again = settle(*second, s, draft({pay("A", "30")}));
        QVERIFY(!again.ok);
        QCOMPARE(again.message, QStringLiteral("所选欠款已被结清，本次未结算。"));
        QCOMPARE(balance(world.db(), s, QStringLiteral("P1")), d("0"));
        QCOMPARE(storedEntries(world.db(), s).decimal(0, QStringLiteral("yjjine")), d("100"));
    }

    void anEntryMadeAfterTheListIsNotTouched() {
        // The cashier adds a new debt while the dialog is open: the settlement
        // pays and dates only the entries it listed.
        TestWorld world;
        const Side& s = customerSide();
        partner(world.db(), s, QStringLiteral("100"), {{"A", "100", {}, {}}});
        // The entry is inserted with the customer side's column names (ys_no, khcode) and no
        // yjjine or jk_date.
        insertRow(world.db(), s.entryTable,
                  {{QStringLiteral("ys_no"), QStringLiteral("NEW")},
                   {QStringLiteral("khcode"), QStringLiteral("P1")},
                   {QStringLiteral("qk_date"), QStringLiteral("2024-07-15 09:00:00")},
                   {QStringLiteral("qkjine"), 50.0},
                   {QStringLiteral("jqbj"), 1}});
        // insertRow does not touch the partner's balance, so it is raised by hand to 150 to
        // include the new 50.
        world.db().exec(QStringLiteral("update khinfo set khysk=150 where khcode='P1'"));
        const Posted<Settled> out = settle(world.db(), s, draft({pay("A", "100")}));
        QVERIFY2(out.ok, qPrintable(out.message));
        const SqlTable stored = storedEntries(world.db(), s);
        // NEW is row 1 because its qk_date is later than A's.
        QCOMPARE(stored.text(1, QStringLiteral("num")), QStringLiteral("NEW"));
        QCOMPARE(stored.decimal(1, QStringLiteral("yjjine")), d("0"));
        QCOMPARE(stored.text(1, QStringLiteral("jk_date")), QString());
        // Only the 100 paid on A leaves the balance: 150 - 100 = 50.
        QCOMPARE(balance(world.db(), s, QStringLiteral("P1")), d("50"));
    }

    void theRemarkIsWrittenOnTheEntriesSettled_data() {
        QTest::addColumn<bool>("suppliers");
        QTest::newRow("receivables") << false;
        QTest::newRow("payables") << true;
    }
    void theRemarkIsWrittenOnTheEntriesSettled() {
        QFETCH(bool, suppliers);
        TestWorld world;
        const Side& s = suppliers ? supplierSide() : customerSide();
        partner(world.db(), s, QStringLiteral("100"), {{"A", "60", {}, {}}, {"B", "40", {}, {}}});
        SettlementDraft settlement = draft({pay("A", "60"), pay("B")});
        // The surrounding spaces are expected to be trimmed, as the comparisons below show.
        settlement.remark = QStringLiteral("  七月月结 ");
        QVERIFY(settle(world.db(), s, settlement).ok);
        const SqlTable stored = world.db().select(
            QStringLiteral("select %1 from %2 order by %3").arg(s.remarkColumn, s.entryTable, s.numberColumn));
        QCOMPARE(stored.text(0, s.remarkColumn), QStringLiteral("七月月结"));
        QCOMPARE(stored.text(1, s.remarkColumn), QStringLiteral("七月月结"));  // dated, not paid
    }

    void aFailingWriteStoresNothing() {
        TestWorld world;
        const Side& s = supplierSide();
        partner(world.db(), s, QStringLiteral("100"), {{"A", "60", {}, {}}, {"B", "40", {}, {}}});
        // Updates to the partner table fail, so the balance write of settle() fails after its
        // entry writes are prepared. The checks below expect those entry writes to be gone as
        // well.
        refuseWrites(world.db(), s.partnerTable, QStringLiteral("update"));
        // The capture stays alive across the settle call below.
        LogCapture log;
        const Posted<Settled> out = settle(world.db(), s, draft({pay("A", "60"), pay("B", "40")}));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, QStringLiteral("结算失败。"));
        const SqlTable stored = storedEntries(world.db(), s);
        // Neither the payment on A nor the date on B may remain.
        QCOMPARE(stored.decimal(0, QStringLiteral("yjjine")), d("0"));
        QCOMPARE(stored.text(1, QStringLiteral("jk_date")), QString());
        QCOMPARE(balance(world.db(), s, QStringLiteral("P1")), d("100"));
    }

    void openEntriesOfAPartner() {
        // Only the partner's entries with a rest, oldest first, the settled
        // amount 0 when none is stored and this payment empty.
        {
            TestWorld world;
            const Side& s = customerSide();
            // The balance 90 is the open rests 70 + 20. PAID has no rest and must not be listed.
            partner(world.db(), s, QStringLiteral("90"),
                    {{"A", "100", "30", {}}, {"PAID", "50", "50", earlier}, {"B", "20", {}, {}}});
            const SqlTable open = openEntries(world.db(), s, QStringLiteral("P1"));
            QCOMPARE(open.rowCount(), 2);
            QCOMPARE(open.text(0, QStringLiteral("ys_no")), QStringLiteral("A"));
            QCOMPARE(open.decimal(0, QStringLiteral("yjjine")), d("30"));
            QCOMPARE(open.text(1, QStringLiteral("ys_no")), QStringLiteral("B"));
            QCOMPARE(open.decimal(1, QStringLiteral("yjjine")), d("0"));
            // The column for this payment exists but is null, so an empty cell is shown until one
            // is typed.
            QVERIFY(open.value(1, QStringLiteral("bcjine")).isNull());
            QCOMPARE(open.text(1, QStringLiteral("khcode")), QStringLiteral("P1"));
        }
        // A supplier return is a negative entry: open while its credit is not used.
        TestWorld suppliers;
        // The balance 900 is 1000 - 100. USED is a credit already fully used, so it is not open.
        partner(suppliers.db(), supplierSide(), QStringLiteral("900"),
                {{"BUY", "1000", {}, {}}, {"RETURN", "-100", {}, {}}, {"USED", "-50", "-50", earlier}});
        const SqlTable open = openEntries(suppliers.db(), supplierSide(), QStringLiteral("P1"));
        QCOMPARE(open.rowCount(), 2);
        QCOMPARE(open.text(1, QStringLiteral("yf_no")), QStringLiteral("RETURN"));
        QCOMPARE(open.decimal(1, QStringLiteral("qkjine")), d("-100"));
    }

    void partnerSearch_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // Only partners with a positive balance are listed: K2 has 0 and G3 a negative balance, so
        // neither ever appears.
        QTest::newRow("customers: everyone owing") << "customer"
                                                   << "" << QStringList{"K1", "K3"};
        QTest::newRow("customers: by name") << "customer"
                                            << "王" << QStringList{"K3"};
        QTest::newRow("customers: by pinyin") << "customer"
                                              << "zs" << QStringList{"K1"};
        QTest::newRow("customers: without debt") << "customer"
                                                 << "李" << QStringList{};
        // No name contains %, so an empty result shows the search text is not treated as a LIKE
        // wildcard.
        QTest::newRow("customers: % matches literally") << "customer"
                                                        << "%" << QStringList{};
        QTest::newRow("suppliers: by code") << "supplier"
                                            << "G2" << QStringList{"G2"};
        // The lower-case text "hd" finds G1 through its stored pinyin HDPJ.
        QTest::newRow("suppliers: by pinyin") << "supplier"
                                              << "hd" << QStringList{"G1"};
    }

    void partnerSearch() {
        QFETCH(QString, side);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"), {{QStringLiteral("khysk"), 5.0}});
        addCustomer(world.db(), QStringLiteral("K2"), QStringLiteral("李四"), {{QStringLiteral("khysk"), 0.0}});
        addCustomer(world.db(), QStringLiteral("K3"), QStringLiteral("王五"), {{QStringLiteral("khysk"), 1.5}});
        addSupplier(world.db(), QStringLiteral("G1"), QStringLiteral("宏达配件"),
                    {{QStringLiteral("gysyfk"), 20.0}, {QStringLiteral("gpinyin"), QStringLiteral("HDPJ")}});
        addSupplier(world.db(), QStringLiteral("G2"), QStringLiteral("远东"), {{QStringLiteral("gysyfk"), 3.0}});
        addSupplier(world.db(), QStringLiteral("G3"), QStringLiteral("欠我们"), {{QStringLiteral("gysyfk"), -3.0}});
        const Side& s = sideNamed(side);
        // The result is listed in the order the query returns it, so the expected code lists also
        // fix that order.
        const SqlTable found = partnersOwing(world.db(), s, text);
        QStringList got;
        for (int r = 0; r < found.rowCount(); ++r)
            got << found.text(r, s.partnerColumn);
        QCOMPARE(got, codes);
    }

    // The partner list is read a page at a time, each partner once however
    // many entries it has, in code order across the pages.
    void partnerListPages() {
        TestWorld world;
        const Side& s = customerSide();
        // Partners are inserted in descending order with three entries each and no partner row. A
        // correct list must therefore both sort them and collapse duplicates.
        for (int i = 5; i >= 1; --i)
            for (int n = 0; n < 3; ++n)
                insertRow(world.db(), s.entryTable,
                          {{s.numberColumn, QStringLiteral("YS%1%2").arg(i).arg(n)},
                           {s.partnerColumn, QStringLiteral("K%1").arg(i)},
                           {s.nameColumn, QStringLiteral("客户%1").arg(i)},
                           {QStringLiteral("qkjine"), 10.0}});
        ListModel model(world.db());
        model.setQuery(partnerQuery(s));
        // A page of 2 means five partners need three pages: 2, 2 and 1.
        model.setPageSize(2);
        QVERIFY_SQL(model.reload());
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.canFetchMore({}));
        // The total counts five distinct partners, not the fifteen entries.
        QCOMPARE(model.totalCount(), 5);
        // Fetching stops once canFetchMore reports no further page.
        while (model.canFetchMore({}))
            model.fetchMore({});
        QStringList codes;
        for (int r = 0; r < model.rowCount(); ++r)
            codes << model.text(r, s.partnerColumn);
        QCOMPARE(codes, QStringList({"K1", "K2", "K3", "K4", "K5"}));
        // The filter value matches only K4's name, and reload() applies it from the first page.
        model.setFilterValue(QStringLiteral("tj"), QStringLiteral("户4"));
        QVERIFY_SQL(model.reload());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.text(0, s.partnerColumn), QStringLiteral("K4"));
    }

    void entryStatementWithItsCountRow() {
        TestWorld world;
        const Side& s = supplierSide();
        // The balance 0 is not checked here; the statement is built from the entries alone.
        partner(world.db(), s, QStringLiteral("0"),
                {{"A", "100", "30", earlier}, {"B", "20.5", {}, {}}, {"RETURN", "-10", {}, {}}});
        // Part of P1's name is enough to find it. An empty text below also finds P2 through its
        // own entry.
        const SqlTable found = partnersWithEntries(world.db(), s, QStringLiteral("宏达"));
        QCOMPARE(found.rowCount(), 1);
        QCOMPARE(found.text(0, QStringLiteral("gcode")), QStringLiteral("P1"));
        QCOMPARE(partnersWithEntries(world.db(), s, QString()).rowCount(), 2);

        const SqlTable rows = entryStatement(world.db(), s, QStringLiteral("P1"));
        // syqk is a column of the statement itself, holding each entry's rest.
        QCOMPARE(rows.columns, QStringList({"yf_no", "qk_date", "qkjine", "yjjine", "jk_date", "syqk"}));
        QCOMPARE(rows.rowCount(), 4);
        QCOMPARE(rows.text(0, QStringLiteral("yf_no")), QStringLiteral("A"));
        // Entry A's rest is 100 - 30 = 70.
        QCOMPARE(rows.decimal(0, QStringLiteral("syqk")), d("70"));
        QCOMPARE(rows.decimal(1, QStringLiteral("syqk")), d("20.5"));
        // The last row is a count row with the number of entries in its number column: 3 entries,
        // so it is row 3.
        QCOMPARE(rows.text(3, QStringLiteral("yf_no")), QStringLiteral("记录数：3条"));
        // The sums include the credit: 100 + 20.5 - 10 = 110.5 owed, 30 settled, and 110.5 - 30 =
        // 80.5 left.
        QCOMPARE(rows.decimal(3, QStringLiteral("qkjine")), d("110.5"));
        QCOMPARE(rows.decimal(3, QStringLiteral("yjjine")), d("30"));
        QCOMPARE(rows.decimal(3, QStringLiteral("syqk")), d("80.5"));
        // The count row has no date.
        QVERIFY(rows.value(3, QStringLiteral("qk_date")).isNull());

        // A partner with no entries still gets the count row, with 0 in the customer side's number
        // column.
        const SqlTable none = entryStatement(world.db(), customerSide(), QStringLiteral("nobody"));
        QCOMPARE(none.rowCount(), 1);
        QCOMPARE(none.text(0, QStringLiteral("ys_no")), QStringLiteral("记录数：0条"));
    }
};

// The test runs with a core application and no GUI. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ReceivablesTest)
#include "test_receivables.moc"
