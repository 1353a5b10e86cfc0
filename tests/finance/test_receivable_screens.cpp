// The settlement dialogs and their query driven through their widgets: a
// partner found through the picker and settled with the question (on both
// sides), a partner without debt, "全部结清" with the checks before the
// question, a failed settlement keeping the amounts, and the query tab with
// its count row.

#include "app/ui/screen_registry.h"
#include "finance/ui/receivable_screens.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using namespace receivables;

namespace {

// Two invoice types, two payment methods; the customer 张三 (K1) and the
// supplier 宏达配件 (G1) each owe on two entries: 100 with 30 settled and 50,
// a balance of 120; 李四 (K2) and 远东 (G2) owe nothing.
void setUp(TestWorld& world) {
    Db& db = world.db();
    for (const char* fp : {"普通发票", "增值税发票"})
        insertRow(db, QStringLiteral("fplbxx"), {{QStringLiteral("fplb"), QString::fromUtf8(fp)}});
    for (const char* js : {"现金", "转账"})
        insertRow(db, QStringLiteral("jsfsxx"), {{QStringLiteral("jsfs"), QString::fromUtf8(js)}});
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"), {{QStringLiteral("khysk"), 120.0}});
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("李四"));
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("宏达配件"), {{QStringLiteral("gysyfk"), 120.0}});
    addSupplier(db, QStringLiteral("G2"), QStringLiteral("远东"));
    // The same two entries go into each side's entry table under that side's column names, so one
    // loop fills both receivables and payables.
    for (const Side* side : {&customerSide(), &supplierSide()}) {
        const QString code = side == &customerSide() ? QStringLiteral("K1") : QStringLiteral("G1");
        const QString name = side == &customerSide() ? QStringLiteral("张三") : QStringLiteral("宏达配件");
        // Every entry is written with jqbj 1; after a full settlement the tests count jqbj=0.
        auto entry = [&](const char* number, const char* debtDate, double owed, double settled) {
            insertRow(db, side->entryTable,
                      {{side->numberColumn, QString::fromLatin1(number)},
                       {side->partnerColumn, code},
                       {side->nameColumn, name},
                       {QStringLiteral("qk_date"), QString::fromLatin1(debtDate)},
                       {QStringLiteral("qkjine"), owed},
                       {QStringLiteral("yjjine"), settled},
                       {QStringLiteral("jqbj"), 1}});
        };
        // D1 has 100 − 30 = 70 open and D2 has 50, so the open rests add up to the balance of 120.
        entry("D1", "2024-06-01 09:00:00", 100.0, 30.0);
        entry("D2", "2024-06-05 09:00:00", 50.0, 0.0);
    }
}

// Any side other than "supplier" maps to the receivable description; partnerCode maps the same
// way.
const SettlementDescription& described(const QString& side) {
    return side == QLatin1String("supplier") ? payableDescription() : receivableDescription();
}

QString partnerCode(const QString& side) { return side == QLatin1String("supplier") ? "G1" : "K1"; }

// Column 4 is the payment cell, set through the model as an edit would be. A failing QVERIFY here
// returns from this helper only, so the calling test goes on.
void typePayment(SettlementDialog& dialog, int row, const QString& amount) {
    QAbstractItemModel* m = dialog.grid()->model();
    QVERIFY(m->setData(m->index(row, 4), amount, Qt::EditRole));
}

QString cell(SettlementDialog& dialog, int row, int column) {
    QAbstractItemModel* m = dialog.grid()->model();
    return m->data(m->index(row, column)).toString();
}

// Index 0 of the invoice-type combo and index 1 of the payment-method combo. These are the terms
// every settlement below uses.
void chooseTerms(SettlementDialog& dialog) {
    dialog.findChild<QComboBox*>(QStringLiteral("cbfp"))->setCurrentIndex(0);
    dialog.findChild<QComboBox*>(QStringLiteral("cbfk"))->setCurrentIndex(1);
}

// Picks the partner by a fragment of its name through the picker.
void pickPartner(TestWorld& world, SettlementDialog& dialog, const SettlementDescription& d, const QString& typed) {
    // The fragment is typed before the search, and the picker must open with the same text and a
    // single match. verifyFinished then checks that the expected picker really opened.
    setText(&dialog, d.nameField, typed);
    world.dialogs.expect<PartnerDebtPicker>(d.pickerName, [typed](PartnerDebtPicker& p) {
        QCOMPARE(fieldText(&p, QStringLiteral("edttj")), typed);
        QCOMPARE(p.model()->rowCount(), 1);
        click(&p, QStringLiteral("SpeedButton1"));
    });
    auto* find = dialog.findChild<QAbstractButton*>(QStringLiteral("spbcx"));
    QCOMPARE(find->text(), QStringLiteral("查询"));  // not "..."
    click(&dialog, QStringLiteral("spbcx"));
    world.dialogs.verifyFinished();
}

// Reads the stored yjjine of one entry by its number, on the given side's table.
Decimal stored(TestWorld& world, const Side& side, const QString& number) {
    return world.db()
        .select(QStringLiteral("select yjjine from %1 where %2=:n").arg(side.entryTable, side.numberColumn),
                {{QStringLiteral("n"), number}})
        .decimal(0, QStringLiteral("yjjine"));
}

}  // namespace

class ReceivableScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { defineQueries(); }

    void registered() {
        screens::clear();
        registerAllScreens();
        // Both settlement dialogs are registered as Modal and the query screen as Tab.
        for (const auto& [action, name, pattern] : {std::tuple{"yskjs", "TCW_yskFrm", ScreenPattern::Modal},
                                                    std::tuple{"yfkjs", "TCW_yfkFrm", ScreenPattern::Modal},
                                                    std::tuple{"ysyfmxcx", "TCW_ysyfcxFrm", ScreenPattern::Tab}}) {
            const ScreenEntry* entry = screens::find(QString::fromLatin1(action));
            QVERIFY2(entry, action);
            QCOMPARE(entry->className, QString::fromLatin1(name));
            QCOMPARE(entry->pattern, pattern);
        }
    }

    void settleOnePartner_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("owedCaption");
        QTest::newRow("receivables") << "customer"
                                     << "张"
                                     << "欠款金额";
        QTest::newRow("payables") << "supplier"
                                  << "宏达"
                                  << "外欠金额";
    }

    void settleOnePartner() {
        // 90 typed on the entry with 70 open becomes 70; the other entry is
        // left unpaid; the question names the total; the dialog closes.
        QFETCH(QString, side);
        QFETCH(QString, typed);
        QFETCH(QString, owedCaption);
        TestWorld world;
        setUp(world);
        const SettlementDescription& desc = described(side);
        const Side& s = *desc.side;
        SettlementDialog dialog(desc);
        QCOMPARE(dialog.objectName(), desc.objectName);
        QCOMPARE(dialog.findChild<QDateTimeEdit*>(QStringLiteral("edtrq"))->text(),
                 QStringLiteral("2024-07-15 10:30:00"));
        pickPartner(world, dialog, desc, typed);
        QCOMPARE(dialog.partnerCode(), partnerCode(side));
        // After the pick the dialog shows the partner's balance of 120 and its two entries. The
        // owed caption in column 2 differs by side, and column 3 holds the 30 already settled on
        // D1.
        QCOMPARE(fieldText(&dialog, desc.balanceField), QStringLiteral("120"));
        QCOMPARE(dialog.grid()->model()->rowCount(), 2);
        QCOMPARE(dialog.grid()->model()->headerData(2, Qt::Horizontal).toString(), owedCaption);
        QCOMPARE(cell(dialog, 0, 0), QStringLiteral("D1"));
        QCOMPARE(cell(dialog, 0, 3), QStringLiteral("30"));

        // The payment typed as 90 is capped at D1's open 70.
        typePayment(dialog, 0, QStringLiteral("90"));
        QCOMPARE(cell(dialog, 0, 4), QStringLiteral("70"));
        chooseTerms(dialog);
        world.prompter.expect(desc.questionId, true);
        click(&dialog, QStringLiteral("spbdxjs"));
        QCOMPARE(world.prompter.texts(), (QStringList{QStringLiteral("本次结款总金额：70 元，确定结算吗？"),
                                                      QStringLiteral("结算完成，本次结算金额：70 元。")}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // D1 goes from 30 to 30 + 70 = 100 settled, D2 stays at 0, and the balance drops from 120
        // to 50.
        QCOMPARE(stored(world, s, QStringLiteral("D1")), d("100"));
        QCOMPARE(stored(world, s, QStringLiteral("D2")), d("0"));
        QCOMPARE(balance(world.db(), s, partnerCode(side)), d("50"));
    }

    void aPartnerWithoutDebt_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer") << "customer"
                                  << "李四"
                                  << "此客户无欠款。";
        QTest::newRow("supplier") << "supplier"
                                  << "远东"
                                  << "此供应商无欠款。";
    }

    void aPartnerWithoutDebt() {
        QFETCH(QString, side);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestWorld world;
        setUp(world);
        const SettlementDescription& desc = described(side);
        SettlementDialog dialog(desc);
        setText(&dialog, desc.nameField, typed);
        // A partner without debt gets a warning and no picker, and the dialog keeps no partner.
        click(&dialog, QStringLiteral("spbcx"));
        QCOMPARE(world.prompter.lastText(), message);
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
        QVERIFY(world.dialogs.opened.isEmpty());
        QVERIFY(dialog.partnerCode().isEmpty());
    }

    void settleEverythingAfterTheChecks() {
        // Nothing chosen yet: the dialog asks for a partner. "全部结清" enters
        // every open rest; the invoice type and payment method are required;
        // cancelling the question stores nothing and keeps the dialog open.
        TestWorld world;
        setUp(world);
        ReceivableSettlementDialog dialog;
        // Settling before any partner is picked asks for a partner with debt.
        click(&dialog, QStringLiteral("spbdxjs"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请先选择有欠款的客户。"));
        // The picker also finds the partner by its code K1.
        pickPartner(world, dialog, receivableDescription(), QStringLiteral("K1"));
        click(&dialog, QStringLiteral("spbqbjq"));
        QCOMPARE(cell(dialog, 0, 4), QStringLiteral("70"));
        QCOMPARE(cell(dialog, 1, 4), QStringLiteral("50"));
        click(&dialog, QStringLiteral("spbdxjs"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择发票类型、付款方式。"));
        chooseTerms(dialog);
        // With the question answered no, nothing is stored: D1 still shows 30 and the dialog is
        // not accepted.
        world.prompter.expect(QStringLiteral("receivables.settle"), false);
        click(&dialog, QStringLiteral("spbdxjs"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("本次结款总金额：120 元，确定结算吗？"));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(stored(world, customerSide(), QStringLiteral("D1")), d("30"));

        // Answered yes, both entries are settled in full, the balance reaches 0, and both customer
        // entries end with jqbj 0.
        world.prompter.expect(QStringLiteral("receivables.settle"), true);
        click(&dialog, QStringLiteral("spbdxjs"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored(world, customerSide(), QStringLiteral("D1")), d("100"));
        QCOMPARE(stored(world, customerSide(), QStringLiteral("D2")), d("50"));
        QCOMPARE(balance(world.db(), customerSide(), QStringLiteral("K1")), d("0"));
        QCOMPARE(countRows(world.db(), QStringLiteral("cw_yskmx"), QStringLiteral("jqbj=0")), 2);
    }

    // A supplier owed 1000 with a return credit of 100: both entries are
    // listed, "全部结清" enters 1000 and -100, the settlement pays the net 900
    // and closes both; the balance and the sum of the rests are 0.
    void payablesWithAReturnCredit() {
        TestWorld world;
        setUp(world);
        Db& db = world.db();
        addSupplier(db, QStringLiteral("G3"), QStringLiteral("华北汽配"), {{QStringLiteral("gysyfk"), 900.0}});
        // The entries carry no yjjine, so their open rests are the whole 1000 and −100.
        for (const auto& [number, owed] : {std::pair{"RK1", 1000.0}, std::pair{"TH1", -100.0}})
            insertRow(db, QStringLiteral("cw_yfkmx"),
                      {{QStringLiteral("yf_no"), QString::fromLatin1(number)},
                       {QStringLiteral("gcode"), QStringLiteral("G3")},
                       {QStringLiteral("gname"), QStringLiteral("华北汽配")},
                       {QStringLiteral("qk_date"), QStringLiteral("2024-06-01 09:00:00")},
                       {QStringLiteral("qkjine"), owed},
                       {QStringLiteral("jqbj"), 1}});
        PayableSettlementDialog dialog;
        pickPartner(world, dialog, payableDescription(), QStringLiteral("华北"));
        QCOMPARE(dialog.grid()->model()->rowCount(), 2);
        click(&dialog, QStringLiteral("spbqbjq"));
        // The credit is entered as −100, so the total settled is 1000 − 100 = 900, matching the
        // balance of 900.
        QCOMPARE(cell(dialog, 0, 4), QStringLiteral("1000"));
        QCOMPARE(cell(dialog, 1, 4), QStringLiteral("-100"));
        chooseTerms(dialog);
        world.prompter.expect(QStringLiteral("payables.settle"), true);
        click(&dialog, QStringLiteral("spbdxjs"));
        QCOMPARE(world.prompter.texts(), (QStringList{QStringLiteral("本次结款总金额：900 元，确定结算吗？"),
                                                      QStringLiteral("结算完成，本次结算金额：900 元。")}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(balance(db, supplierSide(), QStringLiteral("G3")), d("0"));
        QCOMPARE(stored(world, supplierSide(), QStringLiteral("RK1")), d("1000"));
        QCOMPARE(stored(world, supplierSide(), QStringLiteral("TH1")), d("-100"));
        QCOMPARE(openEntries(db, supplierSide(), QStringLiteral("G3")).rowCount(), 0);
    }

    void refusalsKeepTheAmounts_data() {
        // Each row sets K1's balance and whether writes fail, then "全部结清" tries to settle the full
        // 120.
        QTest::addColumn<QString>("balance");  // of the customer when the dialog opens
        QTest::addColumn<bool>("writesFail");
        QTest::addColumn<QString>("message");
        // With a balance of 118.99, the total of 120 exceeds 118.99 + 1 = 119.99, so it is refused
        // before any question.
        QTest::newRow("more than the balance + 1")
            << "118.99" << false << "结款金额不能大于应收合计、并且不能小于等于0。";
        QTest::newRow("a failing write") << "120" << true << "结算失败。";
    }

    void refusalsKeepTheAmounts() {
        QFETCH(QString, balance);
        QFETCH(bool, writesFail);
        QFETCH(QString, message);
        TestWorld world;
        setUp(world);
        world.db().exec(QStringLiteral("update khinfo set khysk=:b where khcode='K1'"),
                        {{QStringLiteral("b"), balance.toDouble()}});
        // Updates to the receivable entries fail, so a confirmed settlement cannot be stored.
        if (writesFail)
            refuseWrites(world.db(), QStringLiteral("cw_yskmx"), QStringLiteral("update"));
        LogCapture log;
        ReceivableSettlementDialog dialog;
        pickPartner(world, dialog, receivableDescription(), QStringLiteral("张三"));
        click(&dialog, QStringLiteral("spbqbjq"));
        chooseTerms(dialog);
        // The question is expected only when writes fail, because in the other case the amount
        // check refuses first.
        if (writesFail)
            world.prompter.expect(QStringLiteral("receivables.settle"), true);
        click(&dialog, QStringLiteral("spbdxjs"));
        QCOMPARE(world.prompter.lastText(), message);
        QVERIFY(dialog.result() != QDialog::Accepted);
        // Either way the typed 70 and 50 remain in the grid and D1 still holds 30.
        QCOMPARE(cell(dialog, 0, 4), QStringLiteral("70"));
        QCOMPARE(cell(dialog, 1, 4), QStringLiteral("50"));
        QCOMPARE(stored(world, customerSide(), QStringLiteral("D1")), d("30"));
    }

    // The payment cell takes an amount (full-width digits too) in cents, or
    // says why not, naming the column and the text, and keeps what it held;
    // it never blanks a refused entry without a word.
    void paymentCellRefusesWhatIsNoAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");  // empty: taken without a word
        // An empty message means the entry is accepted without a prompt. 12.345 rounds to 12.35,
        // full-width １０ becomes 10, and an emptied cell stays empty.
        QTest::newRow("rounded to cents") << "12.345"
                                          << "12.35"
                                          << "";
        QTest::newRow("full-width digits") << "１０"
                                           << "10"
                                           << "";
        QTest::newRow("emptied") << ""
                                 << ""
                                 << "";
        QTest::newRow("letters") << "abc"
                                 << "20"
                                 << "本次付款金额“abc”不是有效的数字。";
        QTest::newRow("negative") << "-30"
                                  << "20"
                                  << "本次付款金额“-30”不能为负数。";
        QTest::newRow("exponent") << "1e30"
                                  << "20"
                                  << "本次付款金额“1e30”不是有效的数字。";
        // 1000000000 exceeds the stated maximum of 99999999.99.
        QTest::newRow("past the limit") << "1000000000"
                                        << "20"
                                        << "本次付款金额“1000000000”超出上限：金额最大为 99999999.99。";
    }
    void paymentCellRefusesWhatIsNoAmount() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        TestWorld world;
        setUp(world);
        PayableSettlementDialog dialog;
        pickPartner(world, dialog, payableDescription(), QStringLiteral("G1"));
        QAbstractItemModel* m = dialog.grid()->model();
        // The settled-so-far column refuses edits and has no editable flag.
        QVERIFY(!m->setData(m->index(0, 3), QStringLiteral("5"), Qt::EditRole));  // settled so far: read-only
        QVERIFY(!(m->flags(m->index(0, 3)) & Qt::ItemIsEditable));
        // D2's payment is first set to 20, so every refused input must leave 20 in the cell.
        typePayment(dialog, 1, QStringLiteral("20"));
        const QString before = world.prompter.lastText();
        // setData succeeds exactly when no message is expected. The last prompt text stays as it
        // was after an accepted edit and becomes the message after a refused one.
        QCOMPARE(m->setData(m->index(1, 4), typed, Qt::EditRole), message.isEmpty());
        QCOMPARE(cell(dialog, 1, 4), shown);
        QCOMPARE(world.prompter.lastText(), message.isEmpty() ? before : message);
    }

    void queryTab() {
        TestWorld world;
        setUp(world);
        SettlementQueryScreen screen;
        auto* tabs = screen.findChild<QTabWidget*>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0).trimmed(), QStringLiteral("应收结算明细查询"));
        // One pass per tab: the customer filter with spbcx1, the supplier filter with spbcx2, each
        // naming its partner grid, entry grid and rest caption.
        for (const auto& [filter, typed, partners, entries, rest] :
             {std::tuple{"edtkhtj", "张", "dbgys", "dbgysmx", "剩余应收"},
              std::tuple{"edtgystj", "宏达", "dbgyf", "dbgyfmx", "剩余应付"}}) {
            setText(&screen, QString::fromLatin1(filter), QString::fromUtf8(typed));
            click(&screen, QString::fromLatin1(filter) == QLatin1String("edtkhtj") ? QStringLiteral("spbcx1")
                                                                                   : QStringLiteral("spbcx2"));
            auto* partnerGrid = screen.findChild<QTableView*>(QString::fromLatin1(partners));
            auto* entryGrid = screen.findChild<QTableView*>(QString::fromLatin1(entries));
            QVERIFY(partnerGrid && entryGrid);
            QCOMPARE(partnerGrid->model()->rowCount(), 1);
            QAbstractItemModel* m = entryGrid->model();
            // The entry grid shows two entries plus a count row. The first rest is D1's 70, and
            // the count row sums the owed amounts 100 + 50 = 150 and the rests 70 + 50 = 120.
            QCOMPARE(m->rowCount(), 3);
            QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QString::fromUtf8(rest));
            QCOMPARE(m->data(m->index(0, 5)).toString(), QStringLiteral("70"));
            QCOMPARE(m->data(m->index(2, 0)).toString(), QStringLiteral("记录数：2条"));
            QCOMPARE(m->data(m->index(2, 2)).toString(), QStringLiteral("150"));
            QCOMPARE(m->data(m->index(2, 5)).toString(), QStringLiteral("120"));
        }
    }
};

int main(int argc, char* argv[]) { return runOnScreen<ReceivableScreensTest>(argc, argv, 1366, 768); }
#include "test_receivable_screens.moc"
