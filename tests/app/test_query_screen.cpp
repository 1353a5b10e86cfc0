// The kit's query screen on a tiny description of its own (receipts by
// customer, with a date range switched by a check box, and a totals line):
// nothing listed until 开始查询, the totals over every matching row, Enter
// in a text filter, the switched dates and the refused reversed range.

#include "app/ui/query_screen.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

ListQuery receiptsQuery() {
    ListQuery q;
    q.from = QStringLiteral("select sy_no,khmc,khssk,sy_date from wx_sygl");
    ListFilter range =
        ListFilter::dateRange(QStringLiteral("d1"), QString(), QStringLiteral("d2"), QStringLiteral("至"),
                              QStringLiteral("sy_date"), QStringLiteral("a"), QStringLiteral("b"));
    range.switchedBy = QStringLiteral("rq");
    q.filters = {ListFilter::text(QStringLiteral("edtkh"), QStringLiteral("客户："),
                                  QStringLiteral("khmc like :kh escape '\\'"), {QStringLiteral("kh")}),
                 ListFilter::check(QStringLiteral("rq"), QStringLiteral("收银日期："), QString()), range};
    q.keyColumns = {QStringLiteral("sy_no")};
    return q;
}

class ReceiptsScreen : public QueryScreen {
public:
    ReceiptsScreen() {
        setObjectName(QStringLiteral("TestQueryFrm"));
        setGrid(QStringLiteral("DBGrid1"),
                {{QStringLiteral("sy_no"), QStringLiteral("单号")}, {QStringLiteral("khssk"), QStringLiteral("实收")}});
        setQuery(receiptsQuery());
        setTotals(querytotals::sums(receiptsQuery(), QStringLiteral("记录数："),
                                    {{QStringLiteral("khssk"), QStringLiteral("实收金额")}}));
        addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    }
};

// The same rows with a check of the screen's own (a customer must be
// typed) and the totals line in yuan.
class CustomerReceiptsScreen : public ReceiptsScreen {
public:
    CustomerReceiptsScreen() {
        setFilterCheck([](const ListFilterValues& values) {
            return values.value(QStringLiteral("edtkh")).toString().isEmpty()
                       ? Outcome::failure(QStringLiteral("请输入客户。"))
                       : Outcome::success();
        });
        setTotals(querytotals::sums(receiptsQuery(), QStringLiteral("记录数："),
                                    {{QStringLiteral("khssk"), QStringLiteral("实收金额"), QStringLiteral(" 元")}}));
    }
};

void receipt(Db& db, const char* number, const char* customer, double received, const char* date) {
    insertRow(db, QStringLiteral("wx_sygl"),
              {{QStringLiteral("sy_no"), QLatin1String(number)},
               {QStringLiteral("wx_no"), QLatin1String(number)},
               {QStringLiteral("khmc"), QString::fromUtf8(customer)},
               {QStringLiteral("khssk"), received},
               {QStringLiteral("sy_date"), QLatin1String(date)}});
}

void threeReceipts(Db& db) {
    receipt(db, "SY1", "张三", 100.1, "2024-06-30 18:00:00");
    receipt(db, "SY2", "张三", 200.2, "2024-07-02 09:00:00");
    receipt(db, "SY3", "李四", 50, "2024-07-15 10:00:00");
}

}  // namespace

class QueryScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Nothing is listed on opening or while a filter is typed; 开始查询 and
    // Enter list, and the totals line counts and sums the matching rows.
    void listsOnQueryWithTotals() {
        TestWorld world;
        threeReceipts(world.db());
        ReceiptsScreen screen;
        screen.show();
        QCOMPARE(screen.rowCount(), 0);
        QCOMPARE(screen.totalsText(), QString());
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：3 条，实收金额：350.3。"));
        QCOMPARE(screen.rowCount(), 3);

        setText(&screen, QStringLiteral("edtkh"), QStringLiteral("张"));
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：3 条，实收金额：350.3。"));
        QTest::keyClick(screen.findChild<QLineEdit*>(QStringLiteral("edtkh")), Qt::Key_Return);
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：2 条，实收金额：300.3。"));
        QCOMPARE(screen.currentText(QStringLiteral("sy_no")), QStringLiteral("SY1"));

        setText(&screen, QStringLiteral("edtkh"), QStringLiteral("王"));
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(screen.rowCount(), 0);
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：0 条，实收金额：0。"));
    }

    // The dates count only while their box is ticked, and are off until
    // then; ticking shows the current month. A range ending before it
    // starts is refused and leaves the last list and totals shown.
    void switchedDateRange() {
        TestWorld world;
        threeReceipts(world.db());
        ReceiptsScreen screen;
        screen.show();
        auto* from = screen.findChild<QDateEdit*>(QStringLiteral("d1"));
        auto* to = screen.findChild<QDateEdit*>(QStringLiteral("d2"));
        QVERIFY(!from->isEnabled() && !to->isEnabled());
        screen.findChild<QCheckBox*>(QStringLiteral("rq"))->setChecked(true);
        QVERIFY(from->isEnabled() && to->isEnabled());
        QCOMPARE(from->date(), QDate(2024, 7, 1));
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：2 条，实收金额：250.2。"));

        from->setDate(QDate(2024, 7, 3));
        to->setDate(QDate(2024, 7, 2));
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请选择日期段。")});
        QCOMPARE(screen.rowCount(), 2);
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：2 条，实收金额：250.2。"));

        screen.findChild<QCheckBox*>(QStringLiteral("rq"))->setChecked(false);
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：3 条，实收金额：350.3。"));
    }

    // A screen's own check speaks first and stops the query; once it
    // passes, the standard check still refuses a reversed range.
    void ownCheckBeforeTheStandardOne() {
        TestWorld world;
        threeReceipts(world.db());
        CustomerReceiptsScreen screen;
        screen.show();
        screen.findChild<QCheckBox*>(QStringLiteral("rq"))->setChecked(true);
        screen.findChild<QDateEdit*>(QStringLiteral("d1"))->setDate(QDate(2024, 7, 3));
        screen.findChild<QDateEdit*>(QStringLiteral("d2"))->setDate(QDate(2024, 7, 2));
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请输入客户。")});
        QCOMPARE(screen.totalsText(), QString());

        setText(&screen, QStringLiteral("edtkh"), QStringLiteral("张"));
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择日期段。"));
        QCOMPARE(screen.rowCount(), 0);

        screen.findChild<QCheckBox*>(QStringLiteral("rq"))->setChecked(false);
        click(&screen, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.texts().size(), 2);
        QCOMPARE(screen.totalsText(), QStringLiteral("记录数：2 条，实收金额：300.3 元。"));
    }
};

int main(int argc, char* argv[]) { return runOnScreen<QueryScreenTest>(argc, argv, 1366, 768); }

#include "test_query_screen.moc"
