// The dashboard's figures over a small shop: revenue per month equals the
// business reports' figures for the same month (repair = the category
// report's 应收金额, counter = the sales reconciliation's total), months without business and documents outside the
// twelve months, workshop orders by state, the stock alarm's count and the customers' debts.

#include "finance/receivables.h"
#include "reports/business_reports.h"
#include "reports/dashboard.h"
#include "stock/stock_alarm.h"
#include "support/test_support.h"

#include <QTest>

namespace {

// The fixed day every figure is taken against: the twelve months then run from August 2023 to July
// 2024, so sale X4 on 2023-08-01 is the oldest one counted and X5 one second earlier is the first
// one left out.
const QDate today(2024, 7, 20);

// Writes a counter sale as a header row with its total and one line of part A in the given
// warehouse; a negative amount gets quantity -1, so a return reads as one part coming back at the
// same negative amount.
void addSale(Db& db, const QString& no, const QString& date, int depot, double amount) {
    insertRow(db, QStringLiteral("pjxsmxsum"),
              {{QStringLiteral("xs_no"), no},
               {QStringLiteral("xs_date"), date},
               {QStringLiteral("khmc"), "甲"},
               {QStringLiteral("xsdjine"), amount}});
    insertRow(db, QStringLiteral("pjxsmx"),
              {{QStringLiteral("xs_no"), no},
               {QStringLiteral("pjcode"), QStringLiteral("A")},
               {QStringLiteral("pjname"), QStringLiteral("配件A")},
               {QStringLiteral("parea"), QStringLiteral("国产")},
               {QStringLiteral("kfcode"), depot},
               {QStringLiteral("xsqty"), amount < 0 ? -1 : 1},
               {QStringLiteral("costprice"), 1},
               {QStringLiteral("xsjine"), amount}});
}

// A material requisition of part A from warehouse 1; fillShop uses one of 500 to show that repair
// material never reaches the counter figure.
void addRequisition(Db& db, const QString& no, const QString& date, double amount) {
    insertRow(db, QStringLiteral("pjllmxsum"), {{QStringLiteral("ll_no"), no}, {QStringLiteral("ll_date"), date}});
    insertRow(db, QStringLiteral("pjllmx"),
              {{QStringLiteral("ll_no"), no},
               {QStringLiteral("pjcode"), QStringLiteral("A")},
               {QStringLiteral("kfcode"), 1},
               {QStringLiteral("llqty"), 1},
               {QStringLiteral("lljine"), amount}});
}

// A repair order with its expense row: the order's own state is 已结 only when jszt is 已结, and any
// other jszt gives a 待结 order, so W3 both waits in the workshop and stays out of the revenue.
void addSettled(Db& db, const QString& no, const QString& jszt, const QString& date, double amount) {
    addRepairOrder(db, no, jszt == QStringLiteral("已结") ? jszt : QStringLiteral("待结"),
                   {{QStringLiteral("flmc"), QStringLiteral("保养")}});
    insertRow(db, QStringLiteral("wx_expense"),
              {{QStringLiteral("wx_no"), no},
               {QStringLiteral("jszt"), jszt},
               {QStringLiteral("js_date"), date},
               {QStringLiteral("sum_jine"), amount},
               {QStringLiteral("sjjine"), amount}});
}

// The month totals follow from these rows: July 2024 counter = 100 + 50.5 − 20 = 130.5 (X6 comes
// after today, L1 is a requisition), July repair = 300 (W3 is unsettled), June repair = 200.25,
// August 2023 counter = 7; X5 and W4 fall before the first month.
void fillShop(Db& db) {
    addDepot(db, 1, QStringLiteral("总库"));
    addDepot(db, 2, QStringLiteral("分库"));
    addSale(db, "X1", "2024-07-01 00:00:00", 1, 100);
    addSale(db, "X2", "2024-07-20 23:59:59", 2, 50.5);     // last moment of today, other warehouse
    addSale(db, "X3", "2024-07-05 10:00:00", 1, -20);      // a return
    addSale(db, "X4", "2023-08-01 00:00:00", 1, 7);        // first day of the oldest month
    addSale(db, "X5", "2023-07-31 23:59:59", 1, 1000);     // before the twelve months
    addSale(db, "X6", "2024-07-21 08:00:00", 1, 1000);     // after today
    addRequisition(db, "L1", "2024-07-10 09:00:00", 500);  // repair material, not counter sales
    addSettled(db, "W1", "已结", "2024-07-10 17:00:00", 300);
    addSettled(db, "W2", "已结", "2024-06-30 17:00:00", 200.25);
    addSettled(db, "W3", "待结", "2024-07-10 17:00:00", 999);  // not settled
    addSettled(db, "W4", "已结", "2023-07-10 17:00:00", 999);  // too old
    // Orders without expense rows: they count only among the workshop's orders by state.
    addRepairOrder(db, "W5", "在修");
    addRepairOrder(db, "W6", "在修");
    addRepairOrder(db, "W7", "作废");
}

}  // namespace

class DashboardTest : public QObject {
    Q_OBJECT
private slots:
    void revenueEqualsTheReports() {
        TestWorld world;
        Db& db = world.db();
        fillShop(db);
        const dashboard::Figures f = dashboard::figures(db, today);
        QCOMPARE(f.months.size(), 12);
        QCOMPARE(f.months.first().month, QDate(2023, 8, 1));
        QCOMPARE(f.months.last().month, QDate(2024, 7, 1));
        QStringList got;
        for (const dashboard::MonthRevenue& m : f.months) {
            // The month's last day, but never past today: for July 2024 that is 2024-07-20, so the
            // dashboard and the reports both leave out X6 on the 21st.
            const QDate last = std::min(m.month.addMonths(1).addDays(-1), today);
            const SqlTable categories = bizreports::settledCategories(db, m.month, last);
            // The category report's last row is read as its total row, whose ysjine must equal the
            // month's repair revenue.
            QCOMPARE(m.repair, categories.decimal(categories.rowCount() - 1, QStringLiteral("ysjine")));
            // Only the date range of the reconciliation's filter is set; its last row is read as
            // the total, as for the categories.
            const SqlTable sales = reconciliation::sales(db, {m.month, last, {}, {}, {}});
            const Decimal counter = sales.decimal(sales.rowCount() - 1, QStringLiteral("xsdjine"));
            QCOMPARE(m.counter, counter);
            // Only months with business are listed, so the fixed list below pins which months are
            // non-empty, while the loop already checked every month against the reports.
            if (m.repair != Decimal() || m.counter != Decimal())
                got << QStringLiteral("%1 %2 %3")
                           .arg(m.month.toString(QStringLiteral("yyyy-MM")), m.repair.toString(), m.counter.toString());
        }
        QCOMPARE(got, (QStringList{"2023-08 0 7", "2024-06 200.25 0", "2024-07 300 130.5"}));
    }

    void workshopStockAndReceivables() {
        TestWorld world;
        Db& db = world.db();
        fillShop(db);
        addPart(db, QStringLiteral("P1"), QStringLiteral("国产"), {{QStringLiteral("sastock"), 5}});
        addPart(db, QStringLiteral("P2"), QStringLiteral("国产"), {{QStringLiteral("sastock"), 2}});
        addStock(db, QStringLiteral("P1"), QStringLiteral("国产"), 1, 4, 10);  // below
        addStock(db, QStringLiteral("P1"), QStringLiteral("国产"), 2, 0, 10);  // below, other warehouse
        addStock(db, QStringLiteral("P2"), QStringLiteral("国产"), 1, 2, 10);  // at the safety stock
        addCustomer(db, QStringLiteral("K1"), QStringLiteral("甲"), {{QStringLiteral("khysk"), 120.5}});
        addCustomer(db, QStringLiteral("K2"), QStringLiteral("乙"), {{QStringLiteral("khysk"), 30}});
        addCustomer(db, QStringLiteral("K3"), QStringLiteral("丙"), {{QStringLiteral("khysk"), -40}});  // a credit

        const dashboard::Figures f = dashboard::figures(db, today);
        // Only open states are counted: W5 and W6 in repair, W3 waiting; W7 (作废) and the settled
        // W1, W2 and W4 are absent, and the list's order is part of the comparison.
        QCOMPARE(f.orders, (QList<std::pair<QString, int>>{{QStringLiteral("在修"), 2}, {QStringLiteral("待结"), 1}}));
        // P1 is below its safety stock of 5 in both warehouses (4 and 0), while P2's 2 equals its
        // safety stock of 2 and does not count, which gives 2.
        QCOMPARE(f.partsBelowSafetyStock, 2);
        QCOMPARE(f.partsBelowSafetyStock, stockalarm::rows(db).rowCount());
        // 120.5 + 30: K3's credit of −40 is left out rather than netted, which would give 110.5.
        QCOMPARE(f.receivables, Decimal::fromDouble(150.5));
        Decimal owing;
        const SqlTable partners = receivables::partnersOwing(db, receivables::customerSide(), {});
        for (int r = 0; r < partners.rowCount(); ++r)
            owing += partners.decimal(r, QStringLiteral("khysk"));
        QCOMPARE(f.receivables, owing);
    }

    // A database without business still gives twelve months, all zero, with no open orders, no
    // alarm and no debt.
    void emptyShop() {
        TestWorld world;
        const dashboard::Figures f = dashboard::figures(world.db(), today);
        QCOMPARE(f.months.size(), 12);
        for (const dashboard::MonthRevenue& m : f.months)
            QVERIFY(m.repair == Decimal() && m.counter == Decimal());
        QVERIFY(f.orders.isEmpty());
        QCOMPARE(f.partsBelowSafetyStock, 0);
        QCOMPARE(f.receivables, Decimal());
    }
};

QTEST_MAIN(DashboardTest)
#include "test_dashboard.moc"
