// Return to supplier: the posting without a window - how the lines lower the
// stock rows (average and cost-layer mode), the negative header and lines,
// the payables when the setting asks for them, the refusals that store
// nothing and leave the number unused, the supplier by code or by an exact
// name, two workstations returning the last goods at once, the print - and
// the tab driven through its widgets from typing to completion.

#include "app/session.h"
#include "data/numbering.h"
#include "purchase/supplier_return.h"
#include "purchase/ui/supplier_picker.h"
#include "purchase/ui/supplier_return_line_editor.h"
#include "purchase/ui/supplier_return_screen.h"
#include "reports/ui/document_printer.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QThread>

using supplierreturn::Header;
using supplierreturn::Line;

namespace {

Line line(const QString& code, const QString& qty, const QString& price) {
    Line l;
    l.pjcode = code;
    l.pjname = QStringLiteral("刹车片");
    l.parea = QStringLiteral("广州");
    l.units = QStringLiteral("个");
    l.rkqty = d(qty);
    l.rkdj = d(price);
    return l;
}

// "P1:4@5;P2:1@2": part, quantity and price of each line.
QList<Line> lines(const QString& text) {
    QList<Line> out;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList partAndRest = item.split(QLatin1Char(':'));
        const QStringList qtyAndPrice = partAndRest.at(1).split(QLatin1Char('@'));
        out << line(partAndRest.at(0), qtyAndPrice.at(0), qtyAndPrice.at(1));
    }
    return out;
}

// A header ready to complete: supplier G1, warehouse 1, the given rate.
Header header(const char* rate = "0") {
    Header h;
    h.number = QStringLiteral("RK");
    h.date = QDate(2024, 7, 15);
    h.gcode = QStringLiteral("G1");
    h.gname = QStringLiteral("华通汽配");
    h.fplb = QStringLiteral("普通发票");
    h.taxRate = d(rate);
    h.kfcode = 1;
    h.kfname = QStringLiteral("主仓库");
    return h;
}

// Suppliers whose names share a start (G1 owed 500) and two of one name,
// a warehouse, three parts; the month's numbering unused.
void shop(Db& db) {
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', rk_bj=0")));
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"), {{QStringLiteral("gysyfk"), 500}});
    addSupplier(db, QStringLiteral("G2"), QStringLiteral("华通"), {{QStringLiteral("gysyfk"), 50}});
    addSupplier(db, QStringLiteral("G3"), QStringLiteral("双名"));
    addSupplier(db, QStringLiteral("G4"), QStringLiteral("双名"));
    addDepot(db, 1, QStringLiteral("主仓库"));
    for (const char* code : {"P1", "P2", "P3"})
        addPart(db, QLatin1String(code), QStringLiteral("广州"));
}

// "P1:10@5;P2:3@4": stock rows of warehouse 1 (quantity at cost).
void stockRows(Db& db, const QString& rows) {
    for (const Line& l : lines(rows))
        addStock(db, l.pjcode, l.parea, 1, l.rkqty.toDouble(), l.rkdj.toDouble());
}

// The stock rows as "P1:6@5;P2:3@4", by part and cost.
QString stockText(Db& db) {
    const SqlTable rows =
        db.select(QStringLiteral("select pjcode,qty,costprice from pjkctabx order by pjcode,costprice"));
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << QStringLiteral("%1:%2@%3")
                   .arg(rows.text(r, QStringLiteral("pjcode")), numberText(rows.number(r, QStringLiteral("qty"))),
                        numberText(rows.number(r, QStringLiteral("costprice"))));
    return out.join(QLatin1Char(';'));
}

void setting(Db& db, const char* column, int value) {
    QVERIFY_SQL(db.exec(QStringLiteral("update softsetup set %1=:v").arg(QLatin1String(column)),
                        {{QStringLiteral("v"), value}}));
}

double owed(Db& db, const char* gcode) {
    return db
        .scalar(QStringLiteral("select gysyfk from gysinfo where gcode=:g"),
                {{QStringLiteral("g"), QLatin1String(gcode)}})
        .toDouble();
}

int stored(Db& db) {
    return countRows(db, QStringLiteral("rkmxsum")) + countRows(db, QStringLiteral("rkmx")) +
           countRows(db, QStringLiteral("cw_yfkmx"));
}

Posted<QString> complete(TestWorld& world, const Header& h, const QList<Line>& l) {
    return supplierreturn::complete(world.db(), h, l, QStringLiteral("管理员"));
}

}  // namespace

class SupplierReturnTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        printing::setPrinterCheck([] { return QStringLiteral("没有安装打印机。"); });
    }
    void cleanup() { printing::setPrinterCheck({}); }

    // ------------------------------------------------------------ the posting

    void completedReturnLowersStockAndPayables_data() {
        QTest::addColumn<bool>("layers");
        QTest::addColumn<bool>("payables");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("before");  // stock rows
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("amount");  // hjjine, she, hjjine_hs as stored
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("owedAfter");  // G1's gysyfk, 500 before
        QTest::newRow("payables off: untouched") << false << false << "0.17"
                                                 << "P1:10@5"
                                                 << "P1:4@5"
                                                 << "P1:6@5"
                                                 << "-20"
                                                 << "-3.4"
                                                 << "-23.4" << 500.0;
        QTest::newRow("payables on: lowered by the amount without tax") << false << true << "0.17"
                                                                        << "P1:30@5"
                                                                        << "P1:20@5"
                                                                        << "P1:10@5"
                                                                        << "-100"
                                                                        << "-17"
                                                                        << "-117" << 400.0;
        // The whole stock leaves; the row stays at 0 with its cost.
        QTest::newRow("all of a row") << false << true << "0"
                                      << "P1:5@4"
                                      << "P1:5@4"
                                      << "P1:0@4"
                                      << "-20"
                                      << "0"
                                      << "-20" << 480.0;
        // 0.5 x 0.25 = 0.125 -> 0.12 and 1.5 x 0.25 = 0.375 -> 0.38 (halves to
        // even); the tax of 0.5 at 0.17 = 0.085 -> 0.09 (halves away).
        QTest::newRow("line amounts rounded halves to even") << false << true << "0.17"
                                                             << "P1:1@0.25;P2:2@0.25"
                                                             << "P1:0.5@0.25;P2:1.5@0.25"
                                                             << "P1:0.5@0.25;P2:0.5@0.25"
                                                             << "-0.5"
                                                             << "-0.09"
                                                             << "-0.59" << 499.5;
        // A return at a price other than the cost lowers the average row all
        // the same; the payable falls by the return's amount.
        QTest::newRow("average mode: price apart from the cost") << false << true << "0"
                                                                 << "P1:10@5"
                                                                 << "P1:2@6.5"
                                                                 << "P1:8@5"
                                                                 << "-13"
                                                                 << "0"
                                                                 << "-13" << 487.0;
        QTest::newRow("cost layers: the layer of the price") << true << false << "0"
                                                             << "P1:3@5;P1:4@6"
                                                             << "P1:4@6"
                                                             << "P1:3@5;P1:0@6"
                                                             << "-24"
                                                             << "0"
                                                             << "-24" << 500.0;
        QTest::newRow("cost layers: two layers of one part") << true << true << "0"
                                                             << "P1:3@5;P1:4@6"
                                                             << "P1:1@5;P1:2@6"
                                                             << "P1:2@5;P1:2@6"
                                                             << "-17"
                                                             << "0"
                                                             << "-17" << 483.0;
    }
    void completedReturnLowersStockAndPayables() {
        QFETCH(bool, layers);
        QFETCH(bool, payables);
        QFETCH(QString, rate);
        QFETCH(QString, before);
        QFETCH(QString, returned);
        QFETCH(QString, after);
        QFETCH(QString, amount);
        QFETCH(QString, tax);
        QFETCH(QString, total);
        QFETCH(double, owedAfter);
        TestWorld world;
        Db& db = world.db();
        shop(db);
        setting(db, "pjdatasetup", layers ? 1 : 0);
        setting(db, "jhyfbj", payables ? 1 : 0);
        stockRows(db, before);
        QList<Line> typed = lines(returned);
        if (layers)
            for (Line& l : typed)
                l.layer = l.rkdj.toDouble();
        const auto out = complete(world, header(rate.toLatin1().constData()), typed);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(out.value, QStringLiteral("RK2024070001"));
        QCOMPARE(stockText(db), after);
        const SqlTable h = db.select(QStringLiteral("select * from rkmxsum"));
        QCOMPARE(h.rowCount(), 1);
        QCOMPARE(h.text(0, QStringLiteral("rk_no")), out.value);
        QCOMPARE(h.decimal(0, QStringLiteral("hjjine")), d(amount));
        QCOMPARE(h.decimal(0, QStringLiteral("she")), d(tax));
        QCOMPARE(h.decimal(0, QStringLiteral("hjjine_hs")), d(total));
        QCOMPARE(h.text(0, QStringLiteral("gcode")), QStringLiteral("G1"));
        QCOMPARE(h.value(0, QStringLiteral("rkjd")).toInt(), 0);
        QCOMPARE(h.value(0, QStringLiteral("kfcode")).toInt(), 1);
        QCOMPARE(countRows(db, QStringLiteral("rkmx"), QStringLiteral("rk_no=:n and rkqty<0"),
                           {{QStringLiteral("n"), out.value}}),
                 int(typed.size()));
        QCOMPARE(owed(db, "G1"), owedAfter);
        QCOMPARE(owed(db, "G2"), 50.0);
        const SqlTable entry = db.select(QStringLiteral("select * from cw_yfkmx"));
        QCOMPARE(entry.rowCount(), payables ? 1 : 0);
        if (payables) {
            QCOMPARE(entry.text(0, QStringLiteral("yf_no")), out.value);
            QCOMPARE(entry.text(0, QStringLiteral("gcode")), QStringLiteral("G1"));
            QCOMPARE(entry.text(0, QStringLiteral("gname")), QStringLiteral("华通汽配"));
            QCOMPARE(entry.text(0, QStringLiteral("qk_date")), QStringLiteral("2024-07-15"));
            QCOMPARE(entry.decimal(0, QStringLiteral("qkjine")), d(amount));
            QCOMPARE(entry.value(0, QStringLiteral("jqbj")).toInt(), 1);
        }
    }

    // The lines as the stock-in stores them, negated: the exact amount, the
    // unrounded tax on it, the selling prices left at 0.
    void storedLinesAreNegative() {
        TestWorld world;
        Db& db = world.db();
        shop(db);
        stockRows(db, QStringLiteral("P1:5@33.33;P2:5@33.33;P3:5@33.33"));
        const auto out = complete(world, header("0.17"), lines(QStringLiteral("P1:1@33.33;P2:1@33.33;P3:1@33.33")));
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(countRows(db, QStringLiteral("rkmxsum"),
                           QStringLiteral("hjjine=-99.99 and she=-17 and hjjine_hs=-116.99 and shl=0.17 "
                                          "and rk_date='2024-07-15' and czy='管理员' and cg_no='' and yfbj=0")),
                 1);
        const SqlTable l = db.select(QStringLiteral("select * from rkmx order by pjcode"));
        QCOMPARE(l.rowCount(), 3);
        QCOMPARE(l.text(0, QStringLiteral("rk_no")), out.value);
        QCOMPARE(l.decimal(0, QStringLiteral("rkqty")), d("-1"));
        QCOMPARE(l.decimal(0, QStringLiteral("rkdj")), d("33.33"));
        QCOMPARE(l.decimal(0, QStringLiteral("rkjine")), d("-33.33"));
        QVERIFY(qAbs(l.number(0, QStringLiteral("se")) + 5.6661) < 1e-12);
        QVERIFY(qAbs(l.number(0, QStringLiteral("rkjine_hs")) + 38.9961) < 1e-9);
        QCOMPARE(l.number(0, QStringLiteral("xsprice")), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 1);
        // The next return takes the next number of the stock-in's kind.
        QCOMPARE(nextDocumentNumber(world.db(), QStringLiteral("RK")), QStringLiteral("RK2024070002"));
    }

    // Refused with nothing stored, no stock or payable changed and the
    // number left for the next document.
    void refusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("message");
        const QString shortP1 =
            QStringLiteral("配件编号：P1\r配件产地：广州\r的配件，库存数小于退库数，请修正后退库。");
        QTest::newRow("more than the stock") << ""
                                             << "P1:6@5" << shortP1;
        QTest::newRow("no stock row") << ""
                                      << "P3:1@5"
                                      << "配件编号：P3\r配件产地：广州\r的配件，库存数小于退库数，请修正后退库。";
        // The first line was lowered already; the second undoes it.
        QTest::newRow("a later line short") << ""
                                            << "P1:2@5;P2:4@4"
                                            << "配件编号：P2\r配件产地：广州\r的配件，库存数小于退库数，请修正后退库。";
        QTest::newRow("stock taken meanwhile") << "taken"
                                               << "P1:5@5" << shortP1;
        QTest::newRow("cost layers: price away from the layer") << "layers"
                                                                << "P1:1@5.5" << shortP1;
        QTest::newRow("quantity 0") << ""
                                    << "P1:0@5"
                                    << "第1行（P1）：退库数量必须大于0。";
        QTest::newRow("quantity below 0") << ""
                                          << "P1:-2@5"
                                          << "第1行（P1）：退库数量必须大于0。";
        QTest::newRow("price below 0") << ""
                                       << "P1:1@-0.01"
                                       << "第1行（P1）：退库单价不能小于0。";
        QTest::newRow("quantity past the limit") << ""
                                                 << "P1:1000000@5"
                                                 << "第1行（P1）：退库数量“1000000”超出上限：数量最大为 999999。";
        QTest::newRow("the same part twice") << ""
                                             << "P1:1@5;P1:2@5"
                                             << "第2行（P1）：此配件已存在退库单中。";
        QTest::newRow("no line") << ""
                                 << ""
                                 << "请输入配件信息。";
        const QString missing = QStringLiteral("供应商、发票类型、退库日期、仓库不能为空。");
        QTest::newRow("no supplier") << "nosupplier"
                                     << "P1:1@5" << missing;
        QTest::newRow("a command entry as the supplier") << "command"
                                                         << "P1:1@5" << missing;
        QTest::newRow("no invoice type") << "noinvoice"
                                         << "P1:1@5" << missing;
        QTest::newRow("no date") << "nodate"
                                 << "P1:1@5" << missing;
        QTest::newRow("no warehouse") << "nowarehouse"
                                      << "P1:1@5" << missing;
        QTest::newRow("a typed name two suppliers have") << "ambiguous"
                                                         << "P1:1@5"
                                                         << "名称为“双名”的供应商有多个，请通过“查询供应商”选择。";
        QTest::newRow("a typed name only part of a name") << "partname"
                                                          << "P1:1@5"
                                                          << "供应商“华”不存在，请通过“查询供应商”选择。";
        QTest::newRow("supplier deleted meanwhile") << "gone"
                                                    << "P1:1@5"
                                                    << "供应商已不存在，可能已被其他操作员删除，请重新选择。";
        QTest::newRow("warehouse deleted meanwhile") << "depotgone"
                                                     << "P1:1@5"
                                                     << "仓库已不存在，可能已被其他操作员删除，请重新选择。";
        // The payable entry fails after the stock, header and balance: all undone.
        QTest::newRow("database failure") << "dbfail"
                                          << "P1:1@5"
                                          << "提交失败。";
    }
    void refusals() {
        QFETCH(QString, what);
        QFETCH(QString, returned);
        QFETCH(QString, message);
        TestWorld world;
        Db& db = world.db();
        shop(db);
        setting(db, "jhyfbj", 1);
        stockRows(db, QStringLiteral("P1:5@5;P2:3@4"));
        Header h = header();
        if (what == QLatin1String("nosupplier"))
            h.gcode.clear(), h.gname.clear();
        if (what == QLatin1String("command"))
            h.gcode.clear(), h.gname = stockin::findSupplierEntry;
        if (what == QLatin1String("noinvoice"))
            h.fplb.clear(), h.taxRate.reset();
        if (what == QLatin1String("nodate"))
            h.date = QDate();
        if (what == QLatin1String("nowarehouse"))
            h.kfcode.reset();
        if (what == QLatin1String("ambiguous"))
            h.gcode.clear(), h.gname = QStringLiteral("双名");
        if (what == QLatin1String("partname"))
            h.gcode.clear(), h.gname = QStringLiteral("华");
        if (what == QLatin1String("gone"))
            QVERIFY_SQL(db.exec(QStringLiteral("delete from gysinfo where gcode='G1'")));
        if (what == QLatin1String("depotgone"))
            QVERIFY_SQL(db.exec(QStringLiteral("delete from depot")));
        if (what == QLatin1String("taken"))
            QVERIFY_SQL(world.secondConnection()->exec(QStringLiteral("update pjkctabx set qty=4 where pjcode='P1'")));
        if (what == QLatin1String("layers"))
            setting(db, "pjdatasetup", 1);
        if (what == QLatin1String("dbfail"))
            refuseWrites(db, QStringLiteral("cw_yfkmx"), QStringLiteral("insert"));
        const QString stockBefore = stockText(db);
        const QString number = nextDocumentNumber(world.db(), QStringLiteral("RK"));
        LogCapture log;
        const auto out = complete(world, h, lines(returned));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(stored(db), 0);
        QCOMPARE(stockText(db), stockBefore);
        if (what != QLatin1String("gone"))
            QCOMPARE(owed(db, "G1"), 500.0);
        QCOMPARE(db.scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 0);
        QCOMPARE(nextDocumentNumber(world.db(), QStringLiteral("RK")), number);
    }

    // The supplier stored is the one on file: the picked one by its code
    // (whatever name the list showed), or the one supplier of a typed name.
    void supplierOfTheReturn_data() {
        QTest::addColumn<QString>("gcode");
        QTest::addColumn<QString>("gname");
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("picked") << "G1"
                                << "华通汽配"
                                << "G1"
                                << "华通汽配";
        QTest::newRow("picked, the list showing a command entry") << "G1"
                                                                  << "...< 查询供应商 >..."
                                                                  << "G1"
                                                                  << "华通汽配";
        // "华通" is not taken for "华通汽配", whose name holds it.
        QTest::newRow("typed: the exact name among similar ones") << ""
                                                                  << " 华通 "
                                                                  << "G2"
                                                                  << "华通";
    }
    void supplierOfTheReturn() {
        QFETCH(QString, gcode);
        QFETCH(QString, gname);
        QFETCH(QString, storedCode);
        QFETCH(QString, storedName);
        TestWorld world;
        Db& db = world.db();
        shop(db);
        setting(db, "jhyfbj", 1);
        stockRows(db, QStringLiteral("P1:5@5"));
        Header h = header();
        h.gcode = gcode;
        h.gname = gname;
        const auto out = complete(world, h, lines(QStringLiteral("P1:2@5")));
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(countRows(db, QStringLiteral("rkmxsum"), QStringLiteral("gcode=:c and gname=:n"),
                           {{QStringLiteral("c"), storedCode}, {QStringLiteral("n"), storedName}}),
                 1);
        QCOMPARE(countRows(db, QStringLiteral("cw_yfkmx"), QStringLiteral("gcode=:c and gname=:n and qkjine=-10"),
                           {{QStringLiteral("c"), storedCode}, {QStringLiteral("n"), storedName}}),
                 1);
        QCOMPARE(owed(db, "G1"), storedCode == QLatin1String("G1") ? 490.0 : 500.0);
        QCOMPARE(owed(db, "G2"), storedCode == QLatin1String("G2") ? 40.0 : 50.0);
    }

    // Two workstations return 4 of the last 5 at once: the stock is checked
    // under the write lock, so one lands and the other is refused.
    void twoWorkstationsCannotReturnTheSameGoods() {
        TestWorld world;
        shop(world.db());
        stockRows(world.db(), QStringLiteral("P1:5@5"));
        QStringList messages;
        QMutex guard;
        QList<QThread*> racers;
        for (int i = 0; i < 2; ++i) {
            racers << QThread::create([&, i] {
                Database own;
                QString message;
                if (!world.openConnection(own, QStringLiteral("racer%1").arg(i)))
                    message = QStringLiteral("open failed");
                else if (const auto out = supplierreturn::complete(own, header(), lines(QStringLiteral("P1:4@5")),
                                                                   QStringLiteral("管理员"));
                         !out.ok)
                    message = out.message;
                QMutexLocker lock(&guard);
                messages << message;
            });
        }
        for (QThread* t : racers)
            t->start();
        for (QThread* t : racers) {
            QVERIFY(t->wait(30000));
            delete t;
        }
        messages.sort();
        QCOMPARE(messages, (QStringList{QString(), QStringLiteral("配件编号：P1\r配件产地：广州\r的配件，"
                                                                  "库存数小于退库数，请修正后退库。")}));
        QCOMPARE(stockText(world.db()), QStringLiteral("P1:1@5"));
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum")), 1);
    }

    // The editor's check: above 0, no more than the stock shown.
    void lineCheck_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("ok");
        QTest::newRow("all of the stock") << "5"
                                          << "4" << true;
        QTest::newRow("more than the stock") << "6"
                                             << "4" << false;
        QTest::newRow("a fraction more") << "5.01"
                                         << "4" << false;
        QTest::newRow("quantity 0") << "0"
                                    << "4" << false;
        QTest::newRow("price 0") << "1"
                                 << "0" << false;
    }
    void lineCheck() {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(bool, ok);
        const Outcome o = supplierreturn::checkLine(line(QStringLiteral("P1"), qty, price), 5.0);
        QCOMPARE(o.ok, ok);
        if (!ok)
            QCOMPARE(o.message, QStringLiteral("退库数量、退库单价不能为零，且退库数量不能大于库存数。"));
    }

    // The stock grid: rows holding something, each cost layer once, the text
    // matching the origin too.
    void stockSearchListsRowsHoldingSomething() {
        TestWorld world;
        Db& db = world.db();
        shop(db);
        addPart(db, QStringLiteral("P4"), QStringLiteral("上海"));
        stockRows(db, QStringLiteral("P1:3@5;P1:4@6;P2:0@4"));
        addStock(db, QStringLiteral("P4"), QStringLiteral("上海"), 1, 2, 7);
        addStock(db, QStringLiteral("P3"), QStringLiteral("广州"), 2, 9, 1);
        const ListQuery q = supplierreturn::stockSearchQuery(1);
        const SqlStatement all = q.all({}, {});
        QCOMPARE(db.select(all.sql, all.params).rowCount(), 3);  // P1 twice, P4
        const SqlStatement origin = q.all({{QStringLiteral("edttj"), QStringLiteral("上海")}}, {});
        const SqlTable rows = db.select(origin.sql, origin.params);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, QStringLiteral("pjcode")), QStringLiteral("P4"));
    }

    // The stock-in template of the return's invoice kind, titled as a
    // return, the amount in words positive.
    void printedAsAReturn() {
        TestWorld world;
        shop(world.db());
        stockRows(world.db(), QStringLiteral("P1:30@5"));
        const auto out = complete(world, header("0.17"), lines(QStringLiteral("P1:20@5")));
        QVERIFY2(out.ok, qPrintable(out.message));
        const printing::PrintRequest r = supplierreturn::printRequest(world.db(), out.value);
        QCOMPARE(r.templateName, QStringLiteral("入库单"));
        QCOMPARE(r.taxRate.value_or(0), 0.17);
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo1")), QStringLiteral("退 库 单"));
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo4")), QStringLiteral("主仓库"));
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo28")), QStringLiteral("※壹佰壹拾柒元整"));
        QCOMPARE(r.data.dataSets.value(QStringLiteral("frxmx")).rowCount(), 1);
    }

    // ------------------------------------------------------------ the tab

    // A return typed and completed: warehouse, supplier through the picker
    // (without "新增"), a line refused above the stock and then taken, the
    // invoice type, completion; the stored return is negative, the stock
    // row and the payable lowered, the screen fresh.
    void typedReturnIsCompleted() {
        TestWorld world;
        world.signIn();
        Db& db = world.db();
        shop(db);
        setting(db, "jhyfbj", 1);
        addInvoiceType(db, QStringLiteral("普通发票"), 0);
        addInvoiceType(db, QStringLiteral("增值税发票"), 0.17);
        addPart(db, QStringLiteral("A1"), QStringLiteral("北京"),
                {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}, {QStringLiteral("wdprice"), 14}});
        addStock(db, QStringLiteral("A1"), QStringLiteral("北京"), 1, 5, 4);
        SupplierReturnScreen screen;
        screen.show();
        QCOMPARE(fieldText(&screen, QStringLiteral("edtrkdh")), QStringLiteral("RK2024070001"));
        QCOMPARE(child<QDateEdit>(&screen, QStringLiteral("derq"))->date(), QDate(2024, 7, 15));
        QComboBox* warehouse = child<QComboBox>(&screen, QStringLiteral("cbck"));
        QComboBox* suppliers = child<QComboBox>(&screen, QStringLiteral("cbgys"));
        QComboBox* invoiceType = child<QComboBox>(&screen, QStringLiteral("cbfplx"));
        QCOMPARE(warehouse->currentIndex(), -1);
        QVERIFY(!invoiceType->isEnabled());
        QCOMPARE(suppliers->itemText(0), QStringLiteral("...< 查询供应商 >..."));
        QVERIFY(suppliers->findText(QStringLiteral("...< 新增供应商 >...")) < 0);

        warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("主仓库")));
        world.dialogs.expect<SupplierPicker>(QStringLiteral("TJH_gyscxFrm"), [](SupplierPicker& picker) {
            QVERIFY(!child<QPushButton>(&picker, QStringLiteral("SpeedButton3"))->isVisibleTo(&picker));
            setText(&picker, QStringLiteral("edtgys"), QStringLiteral("G1"));
            click(&picker, QStringLiteral("SpeedButton1"));
        });
        suppliers->setCurrentIndex(0);
        emit suppliers->activated(0);
        QCOMPARE(suppliers->currentText(), QStringLiteral("华通汽配"));

        setText(&screen, QStringLiteral("edttj"), QStringLiteral("机油"));
        QCOMPARE(screen.stockModel()->rowCount(), 1);
        QTableView* grid = screen.stockGrid();
        grid->setCurrentIndex(screen.stockModel()->index(0, 0));
        world.dialogs.expect<SupplierReturnLineEditor>(QStringLiteral("TJH_tkbjFrm"), [](SupplierReturnLineEditor& e) {
            QCOMPARE(fieldText(&e, QStringLiteral("edtpjh")), QStringLiteral("A1"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtwdj")), QStringLiteral("14"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtkc")), QStringLiteral("5"));
            QCOMPARE(fieldText(&e, QStringLiteral("edtcbj")), QStringLiteral("4"));
            QCOMPARE(fieldText(&e, QStringLiteral("edttkj")), QStringLiteral("4"));
            // The administrator holds "T11": the return price is the cost.
            QVERIFY(child<QLineEdit>(&e, QStringLiteral("edttkj"))->isReadOnly());
            setText(&e, QStringLiteral("edttks"), QStringLiteral("6"));
            click(&e, QStringLiteral("SpeedButton1"));
            QVERIFY(e.isVisible());
            setText(&e, QStringLiteral("edttks"), QStringLiteral("5"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(world.prompter.texts(),
                 QStringList{QStringLiteral("退库数量、退库单价不能为零，且退库数量不能大于库存数。")});
        QCOMPARE(screen.document()->lineCount(), 1);
        QVERIFY(!warehouse->isEnabled());
        QVERIFY(invoiceType->isEnabled());
        invoiceType->setCurrentIndex(invoiceType->findText(QStringLiteral("增值税发票")));
        emit invoiceType->activated(invoiceType->currentIndex());
        QCOMPARE(fieldText(&screen, QStringLiteral("edtsl")), QStringLiteral("0.17"));
        QCOMPARE(fieldText(&screen, QStringLiteral("lbztt")),
                 QStringLiteral("退库配件记录数：1条，合计金额：20元，税额：3.4元，总金额：23.4元。"));

        world.prompter.expect(QStringLiteral("supplierReturn.complete"), true);
        world.prompter.expect(QStringLiteral("supplierReturn.print"), false);
        click(&screen, QStringLiteral("ToolButton5"));
        QCOMPARE(countRows(db, QStringLiteral("rkmxsum"),
                           QStringLiteral("rk_no='RK2024070001' and gcode='G1' and fplb='增值税发票' and hjjine=-20 "
                                          "and she=-3.4 and hjjine_hs=-23.4 and kfcode=1 and czy='管理员'")),
                 1);
        QCOMPARE(countRows(db, QStringLiteral("rkmx"), QStringLiteral("pjcode='A1' and rkqty=-5 and rkjine=-20")), 1);
        QCOMPARE(countRows(db, QStringLiteral("pjkctabx"), QStringLiteral("pjcode='A1' and qty=0 and costprice=4")), 1);
        QCOMPARE(owed(db, "G1"), 480.0);
        QCOMPARE(countRows(db, QStringLiteral("cw_yfkmx"), QStringLiteral("yf_no='RK2024070001' and qkjine=-20")), 1);
        QVERIFY(!screen.hasLines());
        QCOMPARE(fieldText(&screen, QStringLiteral("edtrkdh")), QStringLiteral("RK2024070002"));
        QCOMPARE(suppliers->currentIndex(), -1);
        QVERIFY(warehouse->isEnabled());
        QVERIFY(!invoiceType->isEnabled());
    }

    // Stock taken by another workstation after the line was typed: the
    // completion is refused with the message, the return stays on screen
    // until its line is deleted.
    void stockTakenMeanwhileKeepsTheReturn() {
        TestWorld world;
        world.signIn();
        Db& db = world.db();
        shop(db);
        addInvoiceType(db, QStringLiteral("普通发票"), 0);
        stockRows(db, QStringLiteral("P1:5@5"));
        SupplierReturnScreen screen;
        screen.show();
        QComboBox* warehouse = child<QComboBox>(&screen, QStringLiteral("cbck"));
        warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("主仓库")));
        QComboBox* suppliers = child<QComboBox>(&screen, QStringLiteral("cbgys"));
        const int g1 = suppliers->findText(QStringLiteral("华通汽配"));
        suppliers->setCurrentIndex(g1);
        emit suppliers->activated(g1);
        screen.stockGrid()->setCurrentIndex(screen.stockModel()->index(0, 0));
        world.dialogs.expect<SupplierReturnLineEditor>(QStringLiteral("TJH_tkbjFrm"), [](SupplierReturnLineEditor& e) {
            setText(&e, QStringLiteral("edttks"), QStringLiteral("5"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        QTest::keyClick(screen.stockGrid(), Qt::Key_Return);
        QComboBox* invoiceType = child<QComboBox>(&screen, QStringLiteral("cbfplx"));
        invoiceType->setCurrentIndex(0);
        emit invoiceType->activated(0);
        QVERIFY_SQL(world.secondConnection()->exec(QStringLiteral("update pjkctabx set qty=2")));
        world.prompter.expect(QStringLiteral("supplierReturn.complete"), true);
        click(&screen, QStringLiteral("ToolButton5"));
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("配件编号：P1\r配件产地：广州\r的配件，库存数小于退库数，请修正后退库。"));
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
        QCOMPARE(countRows(db, QStringLiteral("rkmxsum")), 0);
        QCOMPARE(screen.document()->lineCount(), 1);
        QCOMPARE(fieldText(&screen, QStringLiteral("edtrkdh")), QStringLiteral("RK2024070001"));

        // The line deleted: the warehouse free again, the invoice type to be
        // chosen again, no totals shown.
        world.prompter.expect(QStringLiteral("supplierReturn.deleteLine"), true);
        click(&screen, QStringLiteral("ToolButton3"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("确定删除此记录吗？"));
        QCOMPARE(screen.document()->lineCount(), 0);
        QVERIFY(warehouse->isEnabled());
        QVERIFY(!invoiceType->isEnabled());
        QCOMPARE(invoiceType->currentIndex(), -1);
        QVERIFY(!screen.document()->header().taxRate);
        QCOMPARE(fieldText(&screen, QStringLiteral("lbztt")), QString());
    }

    // Without "T11" the return price can be changed, and Enter goes on to it.
    void returnPriceFollowsTheRight_data() {
        QTest::addColumn<bool>("holds");
        QTest::newRow("holds T11") << true;
        QTest::newRow("without T11") << false;
    }
    void returnPriceFollowsTheRight() {
        QFETCH(bool, holds);
        TestWorld world;
        world.signIn();
        if (!holds)
            QVERIFY_SQL(world.db().exec(QStringLiteral("delete from czy_qx where xh='100' and qxh='T11'")));
        SupplierReturnLineEditor editor;
        QCOMPARE(child<QLineEdit>(&editor, QStringLiteral("edttkj"))->isReadOnly(), holds);
        // Enter presses 确定 from the last entry that takes input: the
        // quantity when the price is the cost, otherwise the price.
        QSignalSpy confirmed(editor.okButton(), &QPushButton::clicked);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* quantity = child<QLineEdit>(&editor, QStringLiteral("edttks"));
        auto* price = child<QLineEdit>(&editor, QStringLiteral("edttkj"));
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_Return);
        QCOMPARE(confirmed.size(), holds ? 1 : 0);
        if (holds)
            return;
        QCOMPARE(QApplication::focusWidget(), price);
        QTest::keyClick(price, Qt::Key_Return);
        QCOMPARE(confirmed.size(), 1);
    }

    // Completion refused for a missing supplier takes the focus to the
    // supplier; refused for another part of the header, it leaves the focus.
    void missingSupplierAtCompletionTakesTheFocus() {
        TestWorld world;
        world.signIn();
        shop(world.db());
        stockRows(world.db(), QStringLiteral("P1:5@5"));
        SupplierReturnScreen screen;
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QComboBox* warehouse = child<QComboBox>(&screen, QStringLiteral("cbck"));
        QComboBox* suppliers = child<QComboBox>(&screen, QStringLiteral("cbgys"));
        warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("主仓库")));
        world.dialogs.expect<SupplierPicker>(QStringLiteral("TJH_gyscxFrm"), [](SupplierPicker& picker) {
            setText(&picker, QStringLiteral("edtgys"), QStringLiteral("G1"));
            click(&picker, QStringLiteral("SpeedButton1"));
        });
        suppliers->setCurrentIndex(0);
        emit suppliers->activated(0);
        screen.stockGrid()->setCurrentIndex(screen.stockModel()->index(0, 0));
        world.dialogs.expect<SupplierReturnLineEditor>(QStringLiteral("TJH_tkbjFrm"), [](SupplierReturnLineEditor& e) {
            setText(&e, QStringLiteral("edttks"), QStringLiteral("1"));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        QTest::keyClick(screen.stockGrid(), Qt::Key_Return);
        QCOMPARE(screen.document()->lineCount(), 1);
        const QString missing = QStringLiteral("供应商、发票类型、退库日期、仓库不能为空。");
        auto* search = child<QLineEdit>(&screen, QStringLiteral("edttj"));

        // No invoice type chosen: refused, the focus stays.
        search->setFocus();
        click(&screen, QStringLiteral("ToolButton5"));
        QCOMPARE(world.prompter.lastText(), missing);
        QCOMPARE(QApplication::focusWidget(), search);

        // The supplier cleared (the picker cancelled): the focus goes to it.
        world.dialogs.expect<SupplierPicker>(QStringLiteral("TJH_gyscxFrm"), [](SupplierPicker& picker) {
            click(&picker, QStringLiteral("SpeedButton2"));
        });
        suppliers->setCurrentIndex(0);
        emit suppliers->activated(0);
        QVERIFY(supplierreturn::supplierMissing(screen.document()->header()));
        search->setFocus();
        click(&screen, QStringLiteral("ToolButton5"));
        QCOMPARE(world.prompter.lastText(), missing);
        QCOMPARE(QApplication::focusWidget(), suppliers);
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum")), 0);
    }

    // Entering the stock grid before the supplier is chosen says what is missing.
    void stockGridAsksForSupplierAndWarehouse() {
        TestWorld world;
        world.signIn();
        shop(world.db());
        stockRows(world.db(), QStringLiteral("P1:5@5"));
        SupplierReturnScreen screen;
        screen.show();
        click(&screen, QStringLiteral("spbcx"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择仓库。"));
        QComboBox* warehouse = child<QComboBox>(&screen, QStringLiteral("cbck"));
        warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("主仓库")));
        screen.stockGrid()->setCurrentIndex(screen.stockModel()->index(0, 0));
        QTest::keyClick(screen.stockGrid(), Qt::Key_Return);
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择供应商、仓库。"));
        QCOMPARE(screen.document()->lineCount(), 0);
    }
};

QTEST_MAIN(SupplierReturnTest)
#include "test_supplier_return.moc"
