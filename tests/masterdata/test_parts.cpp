// Parts catalogue: create and change with their checks (empty fields,
// duplicates by code and origin, length limits, number fields), prices from
// a warehouse's factors, delete rules, the in-use filter and literal
// searches, the "拼音码" switch, and the key change across every table
// (all or nothing).

#include "masterdata/parts.h"
#include "support/test_support.h"

#include <QFile>

using namespace parts;

class PartsTest : public QObject {
    Q_OBJECT

private:
    // A complete, valid draft. create() changes one field of it, so each row's message comes from
    // that field alone. Cost "12.5" and retail "20" are read back as numbers after a successful
    // create.
    static PartDraft draft(const QString& code, const QString& origin) {
        PartDraft d;
        d.pjcode = code;
        d.parea = origin;
        d.pjname = QStringLiteral("机油滤清器");
        d.units = QStringLiteral("个");
        d.costprice = QStringLiteral("12.5");
        d.lsj = QStringLiteral("20");
        return d;
    }
    // Writes straight into pjdata without createPart's checks, so tests can set up existing parts,
    // including ones not in use ("否").
    static void addPart(Db& db, const QString& code, const QString& origin,
                        const QString& name = QStringLiteral("刹车片"), const QString& inUse = QStringLiteral("是")) {
        insertRow(db, QStringLiteral("pjdata"),
                  {{QStringLiteral("pjcode"), code},
                   {QStringLiteral("parea"), origin},
                   {QStringLiteral("pjname"), name},
                   {QStringLiteral("useys"), inUse}});
    }

private slots:
    void create_data() {
        // An empty field name changes nothing. The "valid" row relies on this.
        QTest::addColumn<QString>("field");  // which draft field to change
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << ""
                               << ""
                               << "";
        // pjdata already holds P001 from 广州. A second P001 from another origin is allowed, because
        // duplicates are judged by code and origin together.
        QTest::newRow("same code, other origin") << "parea"
                                                 << "上海"
                                                 << "";
        QTest::newRow("same code and origin") << "parea"
                                              << "广州" << msg::duplicate();
        // Blanks around the origin are dropped before the duplicate check, so " 广州 " clashes with
        // 广州.
        QTest::newRow("same pair but for blanks") << "parea"
                                                  << " 广州 " << msg::duplicate();
        // A code of only blanks counts as empty.
        QTest::newRow("empty code") << "pjcode"
                                    << "  " << msg::emptyFields();
        QTest::newRow("empty name") << "pjname"
                                    << "" << msg::emptyFields();
        QTest::newRow("empty origin") << "parea"
                                      << "" << msg::emptyFields();
        QTest::newRow("empty cost") << "costprice"
                                    << " " << msg::emptyFields();
        // The name limit lets 25 Chinese characters and 50 letters pass, but refuses 26 and 51.
        QTest::newRow("name of 25 Chinese characters") << "pjname" << QString(25, QChar(0x6CB9)) << "";
        QTest::newRow("name of 26 Chinese characters") << "pjname" << QString(26, QChar(0x6CB9)) << msg::nameTooLong();
        QTest::newRow("name of 50 letters") << "pjname" << QString(50, QLatin1Char('a')) << "";
        QTest::newRow("name of 51 letters") << "pjname" << QString(51, QLatin1Char('a')) << msg::nameTooLong();
        QTest::newRow("unit of two characters") << "units"
                                                << "公斤"
                                                << "";
        // Two Chinese characters pass as a unit. Three are refused, and
        // updateChangesEverythingButTheKey refuses "abc" as well.
        QTest::newRow("unit of three characters") << "units"
                                                  << "千克块" << msg::unitTooLong();
        QTest::newRow("code of 50") << "pjcode" << QString(50, QLatin1Char('X')) << "";
        QTest::newRow("code of 51") << "pjcode" << QString(51, QLatin1Char('X')) << msg::codeTooLong();
        // Each refusal quotes the text as typed and names the field: 零售价, 重量 or 成本价.
        QTest::newRow("two points") << "lsj"
                                    << "1.2.3"
                                    << "零售价“1.2.3”不是有效的数字。";
        QTest::newRow("letters in weight") << "weight"
                                           << "2kg"
                                           << "重量“2kg”不是有效的数字。";
        QTest::newRow("negative cost") << "costprice"
                                       << "-1"
                                       << "成本价“-1”不能为负数。";
        // The amount ceiling is 99999999.99, so 100000000 is one cent over. The next row is far
        // over and gets the same message rather than failing in some other way.
        QTest::newRow("price past the limit") << "lsj"
                                              << "100000000"
                                              << "零售价“100000000”超出上限：金额最大为 99999999.99。";
        QTest::newRow("cost far past the limit") << "costprice"
                                                 << "900000000000000"
                                                 << "成本价“900000000000000”超出上限：金额最大为 99999999.99。";
        // Weight is a quantity, and its ceiling is 999999, so 1000000 is refused.
        QTest::newRow("weight past the quantity limit") << "weight"
                                                        << "1000000"
                                                        << "重量“1000000”超出上限：数量最大为 999999。";
        // An empty optional number field is accepted with no message.
        QTest::newRow("empty optional number is 0") << "weight"
                                                    << ""
                                                    << "";
    }

    void create() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestWorld world;
        addPart(world.db(), QStringLiteral("P001"), QStringLiteral("广州"));
        PartDraft d = draft(QStringLiteral("P001"), QStringLiteral("北京"));
        if (field == QLatin1String("pjcode"))
            d.pjcode = value;
        if (field == QLatin1String("parea"))
            d.parea = value;
        if (field == QLatin1String("pjname"))
            d.pjname = value;
        if (field == QLatin1String("units"))
            d.units = value;
        if (field == QLatin1String("costprice"))
            d.costprice = value;
        if (field == QLatin1String("lsj"))
            d.lsj = value;
        if (field == QLatin1String("weight"))
            d.weight = value;
        // The draft's key P001/北京 differs from the existing P001/广州 unless a row changes parea.
        const Outcome out = createPart(world.db(), d);
        QCOMPARE(out.message, message);
        // Success adds exactly one row to pjdata. Any refusal leaves only the row set up above.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata")), message.isEmpty() ? 2 : 1);
        if (message.isEmpty()) {
            // Read back by the key as the draft holds it. Only rows that succeeded get here, so
            // their code and origin are valid.
            const SqlTable row = byKey(world.db(), d.pjcode, d.parea);
            QCOMPARE(row.rowCount(), 1);
            QCOMPARE(row.value(0, QStringLiteral("costprice")).toDouble(), 12.5);
            QCOMPARE(row.value(0, QStringLiteral("lsj")).toDouble(), 20.0);
            // The name's code is stored with the part and must equal what codeFromName gives for
            // the same name.
            QCOMPARE(row.text(0, QStringLiteral("pjnamepy")), codeFromName(d.pjname));
        }
    }

    void updateChangesEverythingButTheKey() {
        TestWorld world;
        // createPart's result is tested directly in QVERIFY, where success is true.
        QVERIFY(createPart(world.db(), draft(QStringLiteral("P1"), QStringLiteral("北京"))));
        PartDraft d = draft(QStringLiteral("P1"), QStringLiteral("北京"));
        d.pjname = QStringLiteral("空气滤清器");
        d.costprice = QStringLiteral("13");
        d.useys = QStringLiteral("否");
        d.spj = QStringLiteral(".5");
        // Same code and origin, so the update matches the existing row and changes the other
        // columns.
        QVERIFY(updatePart(world.db(), d));
        const SqlTable row = byKey(world.db(), QStringLiteral("P1"), QStringLiteral("北京"));
        QCOMPARE(row.text(0, QStringLiteral("pjname")), QStringLiteral("空气滤清器"));
        // The name's code is computed again from the new name on update, not kept from create.
        QCOMPARE(row.text(0, QStringLiteral("pjnamepy")), QStringLiteral("KQLQQ"));
        QCOMPARE(row.value(0, QStringLiteral("costprice")).toDouble(), 13.0);
        // ".5", with no leading digit, is read as 0.5.
        QCOMPARE(row.value(0, QStringLiteral("spj")).toDouble(), 0.5);
        QCOMPARE(row.text(0, QStringLiteral("useys")), QStringLiteral("否"));

        d.units = QStringLiteral("abc");
        // Updates run the same length checks as creates.
        QCOMPARE(updatePart(world.db(), d).message, msg::unitTooLong());
        d = draft(QStringLiteral("P9"), QStringLiteral("北京"));
        // P9/北京 does not exist, so the update matches no row and fails. The message begins with
        // updateFailed().
        QVERIFY(updatePart(world.db(), d).message.startsWith(msg::updateFailed()));
    }

    // Warehouse 7 has two bands, stored with the upper band first so that
    // "the first row of the warehouse" is never the right answer by chance;
    // its upper band has no wholesale factor. Warehouse 9 multiplies by 1.
    void pricesFromWarehouseBands_data() {
        QTest::addColumn<int>("kfcode");
        QTest::addColumn<QString>("cost");
        // The list order is retail, wholesale, requisition, claim. These take the depot factors
        // xsjjv, pfjjv, lljjv and dljjv in that order.
        QTest::addColumn<QStringList>("prices");  // retail, wholesale, requisition, claim; "" = left as typed
        // Lower band factors are 1.5, 1.2, 1.1 and 1.3, so a cost of 10 gives 15, 12, 11 and 13.
        QTest::newRow("lower band") << 7 << "10" << QStringList{"15.00", "12.00", "11.00", "13.00"};
        // Both band bounds are inclusive. At 99.99, 99.99 × 1.5 = 149.985 rounds up to 149.99, and
        // × 1.2 = 119.988 gives 119.99.
        QTest::newRow("top of the lower band") << 7 << "99.99" << QStringList{"149.99", "119.99", "109.99", "129.99"};
        // The upper band starts at 100, with factors 1.3, 0, 1.05 and 1.2. The wholesale factor of
        // 0 yields no price, which leaves the typed one in place.
        QTest::newRow("bottom of the upper band") << 7 << "100" << QStringList{"130.00", "", "105.00", "120.00"};
        QTest::newRow("upper band, factor 0 keeps the price")
            << 7 << "200" << QStringList{"260.00", "", "210.00", "240.00"};
        // 99.995 lies between 99.99 and 100, in no band, so nothing is derived. There is no fall
        // back to the nearest band.
        QTest::newRow("between the bands") << 7 << "99.995" << QStringList{"", "", "", ""};
        QTest::newRow("above every band") << 7 << "5000" << QStringList{"", "", "", ""};
        QTest::newRow("zero cost") << 7 << "0" << QStringList{"0.00", "0.00", "0.00", "0.00"};
        // 0.01 × 1.5 = 0.015 rounds to 0.02. The other factors give 0.012, 0.011 and 0.013, which
        // all round to 0.01.
        QTest::newRow("half away from zero") << 7 << "0.01" << QStringList{"0.02", "0.01", "0.01", "0.01"};
        // 3.33 × 1.5 = 4.995 rounds to 5.00, × 1.2 = 3.996 to 4.00, × 1.1 = 3.663 to 3.66, and ×
        // 1.3 = 4.329 to 4.33.
        QTest::newRow("cents") << 7 << "3.33" << QStringList{"5.00", "4.00", "3.66", "4.33"};
        // Rounding the cost to four decimals first would give 1.24.
        QTest::newRow("cost with many decimals") << 9 << "1.234999" << QStringList{"1.23", "1.23", "1.23", "1.23"};
        // A warehouse with no depot rows derives no price at all.
        QTest::newRow("unknown warehouse") << 99 << "10" << QStringList{"", "", "", ""};
    }

    void pricesFromWarehouseBands() {
        QFETCH(int, kfcode);
        QFETCH(QString, cost);
        QFETCH(QStringList, prices);
        TestWorld world;
        // Writes one band as a depot row. Several rows with one kfcode make several bands for that
        // warehouse.
        auto band = [&](int code, double lower, double upper, double xs, double pf, double ll, double dl) {
            insertRow(world.db(), QStringLiteral("depot"),
                      {{QStringLiteral("kfcode"), code},
                       {QStringLiteral("kfname"), QStringLiteral("库%1").arg(code)},
                       {QStringLiteral("ks_je"), lower},
                       {QStringLiteral("js_je"), upper},
                       {QStringLiteral("xsjjv"), xs},
                       {QStringLiteral("pfjjv"), pf},
                       {QStringLiteral("lljjv"), ll},
                       {QStringLiteral("dljjv"), dl}});
        };
        band(7, 100, 1000, 1.3, 0, 1.05, 1.2);
        band(7, 0, 99.99, 1.5, 1.2, 1.1, 1.3);
        band(9, 0, 999999, 1, 1, 1, 1);
        const SellingPrices p = pricesFromCost(world.db(), kfcode, cost.toDouble());
        // An absent price becomes an empty string and a present one gets two decimals, which
        // matches the expected lists.
        auto shown = [](const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : QString(); };
        QCOMPARE((QStringList{shown(p.retail), shown(p.wholesale), shown(p.requisition), shown(p.claim)}), prices);
    }

    // A derived price is the exact decimal product of cost and factor,
    // rounded to cents with halves away from zero.
    void priceFromFactor_data() {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("price");
        // The double nearest 2.675 lies just below it, so rounding the binary value would give
        // 2.67. The exact decimal gives 2.68.
        QTest::newRow("half a cent goes up") << 2.675 << 1.0 << 2.68;
        // 0.145 × 7 is exactly 1.015 in decimal and rounds to 1.02. The product of the two doubles
        // falls just under 1.015.
        QTest::newRow("half that binary doubles put below") << 0.145 << 7.0 << 1.02;
        QTest::newRow("just below half goes down") << 1.234999 << 1.0 << 1.23;
        QTest::newRow("whole amounts") << 200.0 << 1.3 << 260.0;
        // Half a cent rounds up to a whole cent, even from a cost this small.
        QTest::newRow("half a cent from a tiny cost") << 0.005 << 1.0 << 0.01;
        // 0.000001 × 1.5 = 0.0000015, well under half a cent, so the price is 0.
        QTest::newRow("below half a cent") << 0.000001 << 1.5 << 0.0;
        // 123456789.125 × 2 = 246913578.25, already in cents. Large amounts keep their cents.
        QTest::newRow("large price") << 123456789.125 << 2.0 << 246913578.25;
    }

    void priceFromFactor() {
        QFETCH(double, cost);
        QFETCH(double, factor);
        QFETCH(double, price);
        QCOMPARE(parts::priceFromFactor(cost, factor), price);
    }

    // Number fields keep every digit a double holds: a cost or weight is
    // never cut to four decimals on its way into the catalogue.
    void numbersKeepFullPrecision_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("cost with nine decimals") << "costprice"
                                                 << "10.123456789";
        QTest::newRow("average cost of 17 digits") << "costprice"
                                                   << "12.345678901234567";
        QTest::newRow("small weight") << "weight"
                                      << "0.00012345";
        QTest::newRow("reference price") << "wdprice"
                                         << "7.77777";
    }

    // Each text is written twice, through the update path and then through the create path under
    // another origin. Both must store the double that the text parses to.
    void numbersKeepFullPrecision() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        TestWorld world;
        PartDraft d = draft(QStringLiteral("P1"), QStringLiteral("北京"));
        QVERIFY(createPart(world.db(), d));
        if (column == QLatin1String("costprice"))
            d.costprice = text;
        if (column == QLatin1String("weight"))
            d.weight = text;
        if (column == QLatin1String("wdprice"))
            d.wdprice = text;
        QVERIFY(updatePart(world.db(), d));
        QCOMPARE(byKey(world.db(), QStringLiteral("P1"), QStringLiteral("北京")).number(0, column), text.toDouble());
        // Same code, new origin 上海, so createPart adds a second row instead of meeting a
        // duplicate.
        d.parea = QStringLiteral("上海");
        QVERIFY(createPart(world.db(), d));
        QCOMPARE(byKey(world.db(), QStringLiteral("P1"), QStringLiteral("上海")).number(0, column), text.toDouble());
        // The text the editor shows reads back as the very same number.
        QCOMPARE(numberFieldText(text.toDouble()).toDouble(), text.toDouble());
    }

    void remove_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("message");
        // An empty table means no line refers to the part.
        QTest::newRow("unused") << "" << 0.0 << "";
        // A stock-in line for the part blocks deletion.
        QTest::newRow("stock-in line") << "rkmx" << 0.0 << msg::hasStockIn();
        // A sales line alone does not block deletion.
        QTest::newRow("sales line only") << "pjxsmx" << 0.0 << "";
        // A stock row with quantity 0 does not block deletion. A quantity of 3 does.
        QTest::newRow("empty stock row") << "pjkctabx" << 0.0 << "";
        QTest::newRow("stock on hand") << "pjkctabx" << 3.0 << msg::hasStock();
    }

    void remove() {
        QFETCH(QString, table);
        QFETCH(double, qty);
        QFETCH(QString, message);
        TestWorld world;
        // The same code under two origins. Only P1/北京 is deleted, so on success one pjdata row
        // (上海) remains, and on refusal both do.
        addPart(world.db(), QStringLiteral("P1"), QStringLiteral("北京"));
        addPart(world.db(), QStringLiteral("P1"), QStringLiteral("上海"));
        if (table == QLatin1String("pjkctabx"))
            insertRow(world.db(), table,
                      {{QStringLiteral("pjcode"), QStringLiteral("P1")},
                       {QStringLiteral("parea"), QStringLiteral("北京")},
                       {QStringLiteral("qty"), qty}});
        else if (!table.isEmpty())
            insertRow(
                world.db(), table,
                {{QStringLiteral("pjcode"), QStringLiteral("P1")}, {QStringLiteral("parea"), QStringLiteral("北京")}});
        QCOMPARE(deletePart(world.db(), QStringLiteral("P1"), QStringLiteral("北京")).message, message);
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata")), message.isEmpty() ? 1 : 2);
    }

    void search_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QStringList>("codes");
        // OLD is not in use, so it appears only when showAll is set.
        QTest::newRow("in use only") << ""
                                     << "" << false << QStringList{"A_1", "A%2", "AX1"};
        QTest::newRow("show all") << ""
                                  << "" << true << QStringList{"A_1", "A%2", "AX1", "OLD"};
        // "A_" matches A_1 but not AX1, so the underscore is taken literally, not as a LIKE
        // wildcard.
        QTest::newRow("underscore literal") << "A_"
                                            << "" << false << QStringList{"A_1"};
        // "%" matches only A%2, so the percent sign is also taken literally.
        QTest::newRow("percent literal") << "%"
                                         << "" << false << QStringList{"A%2"};
        // A quote in the name filter still finds O'Ring and does not break the query.
        QTest::newRow("quote in name") << ""
                                       << "O'" << false << QStringList{"AX1"};
        // "刹车" matches A_1's default name 刹车片 and OLD's 刹车盘. showAll lets OLD in.
        QTest::newRow("name fragment") << ""
                                       << "刹车" << true << QStringList{"A_1", "OLD"};
    }

    void search() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, showAll);
        QFETCH(QStringList, codes);
        TestWorld world;
        addPart(world.db(), QStringLiteral("A_1"), QStringLiteral("北京"));
        addPart(world.db(), QStringLiteral("A%2"), QStringLiteral("北京"), QStringLiteral("机油"));
        addPart(world.db(), QStringLiteral("AX1"), QStringLiteral("北京"), QStringLiteral("O'Ring"));
        addPart(world.db(), QStringLiteral("OLD"), QStringLiteral("北京"), QStringLiteral("刹车盘"),
                QStringLiteral("否"));
        PartFilter f;
        f.code = code;
        f.name = name;
        f.showAll = showAll;
        SqlTable rows;
        QVERIFY_SQL(rows = parts::search(world.db(), f));
        QStringList found;
        for (int i = 0; i < rows.rowCount(); ++i)
            found << rows.text(i, QStringLiteral("pjcode"));
        // Both lists are sorted because the search's row order is not part of what is checked.
        found.sort();
        codes.sort();
        QCOMPARE(found, codes);
    }

    void pinyinSwitchLivesInSsetIni() {
        TestWorld world;
        // The switch is off in a fresh world.
        QVERIFY(!pinyinCodeSwitch());
        setPinyinCodeSwitch(true);
        QVERIFY(pinyinCodeSwitch());
        // The setting is written to sset.ini in the world's folder, as zbm=1 under the [softsz]
        // section.
        QFile ini(world.file(QStringLiteral("sset.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("[softsz]"));
        QVERIFY(text.contains("zbm=1"));
        ini.close();
        setPinyinCodeSwitch(false);
        QVERIFY(!pinyinCodeSwitch());
        // The code is built from the name with its surrounding blanks dropped.
        QCOMPARE(codeFromName(QStringLiteral(" 机油滤清器 ")), QStringLiteral("JYLQQ"));
    }

    void keyChangeRenamesEveryTable() {
        TestWorld world;
        // Every table of the schema that names a part by code and origin,
        // read from the database's catalogue: a new one cannot be forgotten.
        QStringList partTables;
        for (const QString& table : world.db().tableNames())
            if (world.db().columnExists(table, QStringLiteral("pjcode")) &&
                world.db().columnExists(table, QStringLiteral("parea")))
                partTables << table;
        // The catalogue and bjmx must both be among the tables found, which guards against a scan
        // that finds nothing.
        QVERIFY(partTables.contains(QStringLiteral("pjdata")));
        QVERIFY(partTables.contains(QStringLiteral("bjmx")));
        addPart(world.db(), QStringLiteral("OLD"), QStringLiteral("北京"));
        addPart(world.db(), QStringLiteral("OLD"), QStringLiteral("上海"));  // other origin stays
        for (const QString& table : partTables) {
            if (table == QLatin1String("pjdata"))
                continue;
            // One OLD/北京 line in every other part table, so the checks below can require exactly
            // one renamed line in each.
            insertRow(
                world.db(), table,
                {{QStringLiteral("pjcode"), QStringLiteral("OLD")}, {QStringLiteral("parea"), QStringLiteral("北京")}});
        }
        // A wx_pjmx line for the other origin must keep its key, because only OLD/北京 is renamed.
        insertRow(
            world.db(), QStringLiteral("wx_pjmx"),
            {{QStringLiteral("pjcode"), QStringLiteral("OLD")}, {QStringLiteral("parea"), QStringLiteral("上海")}});
        // " NEW " is stored as "NEW", so blanks around the new code are dropped.
        const Outcome out = changePartKey(world.db(), QStringLiteral("OLD"), QStringLiteral("北京"),
                                          QStringLiteral(" NEW "), QStringLiteral("广州"));
        QVERIFY2(out.ok, qPrintable(out.message));
        for (const QString& table : partTables) {
            // Each table ends with exactly one NEW/广州 line and no OLD/北京 line.
            QCOMPARE(countRows(world.db(), table, QStringLiteral("pjcode='NEW' and parea='广州'")), 1);
            QCOMPARE(countRows(world.db(), table, QStringLiteral("pjcode='OLD' and parea='北京'")), 0);
        }
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata"), QStringLiteral("pjcode='OLD' and parea='上海'")), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_pjmx"), QStringLiteral("pjcode='OLD' and parea='上海'")), 1);
    }

    void keyChangeRefusals_data() {
        QTest::addColumn<QString>("oldCode");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("newArea");
        QTest::addColumn<QString>("message");
        // A new code of only blanks counts as empty, just like an empty origin.
        QTest::newRow("empty code") << "P1"
                                    << " "
                                    << "广州" << msg::keyEmpty();
        QTest::newRow("empty origin") << "P1"
                                      << "NEW"
                                      << "" << msg::keyEmpty();
        // P2/北京 already exists, so renaming P1 to it is refused.
        QTest::newRow("pair exists") << "P1"
                                     << "P2"
                                     << "北京" << msg::keyExists();
        QTest::newRow("code too long") << "P1" << QString(51, QLatin1Char('N')) << "北京" << msg::codeTooLong();
        // Another workstation deleted the part after the editor showed it;
        // a line that still names it is not renamed either.
        QTest::newRow("part deleted meanwhile") << "P9"
                                                << "NEW"
                                                << "北京" << msg::updateFailed() + msg::partMissing();
    }

    void keyChangeRefusals() {
        QFETCH(QString, oldCode);
        QFETCH(QString, newCode);
        QFETCH(QString, newArea);
        QFETCH(QString, message);
        TestWorld world;
        addPart(world.db(), QStringLiteral("P1"), QStringLiteral("北京"));
        addPart(world.db(), QStringLiteral("P2"), QStringLiteral("北京"));
        // A bjmx line names P9, which has no pjdata row. The "part deleted meanwhile" row checks
        // that this line is also left alone.
        insertRow(
            world.db(), QStringLiteral("bjmx"),
            {{QStringLiteral("pjcode"), QStringLiteral("P9")}, {QStringLiteral("parea"), QStringLiteral("北京")}});
        const Outcome out = changePartKey(world.db(), oldCode, QStringLiteral("北京"), newCode, newArea);
        // Each refusal gives its own message, and out.ok is false in every case.
        QCOMPARE(out.message, message);
        QVERIFY(!out.ok);
        // P1 and the P9 line are both untouched, whichever refusal happened.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata"), QStringLiteral("pjcode='P1'")), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("bjmx"), QStringLiteral("pjcode='P9'")), 1);
    }

    void keyChangeRollsBackWhenOneTableFails_data() {
        QTest::addColumn<QString>("failing");
        // The row names state where the failing table sits among keyTables(): first, in the
        // middle, the catalogue itself, and last.
        QTest::newRow("first table") << "cr_kmx";
        QTest::newRow("a middle table") << "dbmx";
        QTest::newRow("the catalogue") << "pjdata";
        QTest::newRow("the last table") << "bjmx";
    }

    void keyChangeRollsBackWhenOneTableFails() {
        QFETCH(QString, failing);
        TestWorld world;
        addPart(world.db(), QStringLiteral("OLD"), QStringLiteral("北京"));
        // keyTables() gives the tables the key change updates. Every table besides pjdata gets one
        // OLD/北京 line.
        for (const QString& table : keyTables()) {
            if (table != QLatin1String("pjdata"))
                insertRow(world.db(), table,
                          {{QStringLiteral("pjcode"), QStringLiteral("OLD")},
                           {QStringLiteral("parea"), QStringLiteral("北京")}});
        }
        // Updates to the chosen table fail, so the key change breaks off at that table.
        refuseWrites(world.db(), failing, QStringLiteral("update"));
        const Outcome out = changePartKey(world.db(), QStringLiteral("OLD"), QStringLiteral("北京"),
                                          QStringLiteral("NEW"), QStringLiteral("北京"));
        // The change reports failure, with a message that starts with updateFailed().
        QVERIFY(!out.ok);
        QVERIFY(out.message.startsWith(msg::updateFailed()));
        for (const QString& table : keyTables()) {
            // Wherever the failure happened, no table holds NEW and each still holds its single
            // OLD line, so tables updated before the failure have been rolled back.
            QCOMPARE(countRows(world.db(), table, QStringLiteral("pjcode='NEW'")), 0);
            QCOMPARE(countRows(world.db(), table, QStringLiteral("pjcode='OLD'")), 1);
        }
    }
};

QTEST_MAIN(PartsTest)
#include "test_parts.moc"
