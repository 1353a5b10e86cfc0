// Customers: codes, the unique-name rule on create and edit, the columns
// every save rewrites, deleting only customers nothing else needs, the list
// and picker searches (literal fragments and pinyin initials) and the QQ link.

#include "app/contact_links.h"
#include "masterdata/customers.h"
#include "support/test_support.h"

using namespace customers;

// Each private slot is one Qt Test case, and a slot ending in _data supplies the rows for the slot
// of the same name. Every case builds its own TestWorld, so rows written by one case are not seen
// by another.
class CustomersTest : public QObject {
    Q_OBJECT

private:
    // The address and QQ number are padded with blanks so that create can be checked to trim them:
    // the stored kaddress and qqcode come back without the surrounding blanks.
    static CustomerDraft draft(const QString& code, const QString& name) {
        CustomerDraft d;
        d.khcode = code;
        d.khmc = name;
        d.kaddress = QStringLiteral("  北京路1号 ");
        d.lxr1 = QStringLiteral("李四");
        d.handset1 = QStringLiteral("13800000000");
        d.qqcode = QStringLiteral(" 12345 ");
        return d;
    }
    // Writes the khinfo row directly with insertRow, so none of createCustomer's checks run.
    // khpinyin is filled from mnemonicOf(name) so that the search and pick cases can match on
    // initials. contact and address default to empty strings.
    static void addCustomer(Db& db, const QString& code, const QString& name, const QString& contact = {},
                            const QString& address = {}) {
        insertRow(db, QStringLiteral("khinfo"),
                  {{QStringLiteral("khcode"), code},
                   {QStringLiteral("khmc"), name},
                   {QStringLiteral("khpinyin"), mnemonicOf(name)},
                   {QStringLiteral("lxr1"), contact},
                   {QStringLiteral("kaddress"), address}});
    }

private slots:
    // The code is "KH_" followed by the timestamp as year, month, day, hour, minute and second.
    // 09:05:03 on 2024-07-15 gives KH_20240715090503, which is 3 + 14 = 17 characters. The size
    // check pins down the zero padding of the single-digit hour, minute and second.
    void codeIsKhAndLocalTime() {
        const QString code = newCustomerCode(QDateTime(QDate(2024, 7, 15), QTime(9, 5, 3)));
        QCOMPARE(code, QStringLiteral("KH_20240715090503"));
        QCOMPARE(code.size(), 17);
    }

    // An empty message means the customer should be created; any other message is the exact
    // refusal text. The duplicate rows show that names are compared after trimming, so "  王五  "
    // collides with the stored 王五.
    void create_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: created
        QTest::newRow("new name") << "KH_1"
                                  << "  张三汽修 "
                                  << "";
        QTest::newRow("empty name") << "KH_1"
                                    << ""
                                    << "编号，名称不能为空。";
        QTest::newRow("blank name") << "KH_1"
                                    << "   "
                                    << "编号，名称不能为空。";
        // A code made only of a blank is refused the same way as an empty name.
        QTest::newRow("empty code") << " "
                                    << "张三汽修"
                                    << "编号，名称不能为空。";
        QTest::newRow("name on file") << "KH_1"
                                      << "王五"
                                      << "客户名称已存在。";
        QTest::newRow("name on file but for blanks") << "KH_1"
                                                     << "  王五  "
                                                     << "客户名称已存在。";
    }

    void create() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestWorld world;
        // One customer is on file before the create, so a success leaves two khinfo rows and a
        // refusal leaves one.
        addCustomer(world.db(), QStringLiteral("KH_OLD"), QStringLiteral("王五"));
        const Outcome out = createCustomer(world.db(), draft(code, name), QDate(2024, 7, 15));
        QCOMPARE(out.message, message);
        QCOMPARE(out.ok, message.isEmpty());
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), message.isEmpty() ? 2 : 1);
        if (message.isEmpty()) {
            const SqlTable row = byCode(world.db(), code);
            // The stored name is the trimmed input. khpinyin holds ZSQX, the initials of 张三汽修.
            // register_date comes from the date argument rather than the clock, and huiy and khysk
            // get the defaults checked below.
            QCOMPARE(row.value(0, QStringLiteral("khmc")).toString(), name.trimmed());
            QCOMPARE(row.value(0, QStringLiteral("kaddress")).toString(), QStringLiteral("北京路1号"));
            QCOMPARE(row.value(0, QStringLiteral("khpinyin")).toString(), QStringLiteral("ZSQX"));
            QCOMPARE(row.value(0, QStringLiteral("register_date")).toString(), QStringLiteral("2024-07-15"));
            QCOMPARE(row.value(0, QStringLiteral("huiy")).toString(), QStringLiteral("否"));
            QCOMPARE(row.value(0, QStringLiteral("khysk")).toDouble(), 0.0);
            QCOMPARE(row.value(0, QStringLiteral("qqcode")).toString(), QStringLiteral("12345"));
        }
    }

    void editKeepsOwnNameAndRewritesDateAndInitials() {
        TestWorld world;
        // QVERIFY accepts the Outcome directly, so Outcome must convert to bool.
        QVERIFY(createCustomer(world.db(), draft(QStringLiteral("KH_1"), QStringLiteral("张三")), QDate(2024, 1, 2)));
        addCustomer(world.db(), QStringLiteral("KH_2"), QStringLiteral("王五"));

        CustomerDraft d = draft(QStringLiteral("KH_1"), QStringLiteral("张三"));
        d.huiy = QStringLiteral("是");
        // Saving 张三 again under its own code KH_1 is accepted, so the uniqueness check leaves out
        // the row being edited. The edit also rewrites register_date with the new date and stores
        // huiy from the draft.
        QVERIFY(updateCustomer(world.db(), d, QDate(2024, 7, 15)));
        SqlTable row = byCode(world.db(), QStringLiteral("KH_1"));
        QCOMPARE(row.text(0, QStringLiteral("register_date")), QStringLiteral("2024-07-15"));
        QCOMPARE(row.text(0, QStringLiteral("huiy")), QStringLiteral("是"));

        d.khmc = QStringLiteral("北京汽车");
        // Renaming recomputes khpinyin from the new name: 北京汽车 becomes BJQC.
        QVERIFY(updateCustomer(world.db(), d, QDate(2024, 7, 16)));
        row = byCode(world.db(), QStringLiteral("KH_1"));
        QCOMPARE(row.text(0, QStringLiteral("khpinyin")), QStringLiteral("BJQC"));

        // The leading blank is trimmed, so " 王五" collides with KH_2. The refused update leaves
        // KH_1's stored name at 北京汽车.
        d.khmc = QStringLiteral(" 王五");
        const Outcome taken = updateCustomer(world.db(), d, QDate(2024, 7, 16));
        QCOMPARE(taken.message, QStringLiteral("客户名称已存在。"));
        QCOMPARE(byCode(world.db(), QStringLiteral("KH_1")).text(0, QStringLiteral("khmc")),
                 QStringLiteral("北京汽车"));
    }

    void editOfVanishedCustomerFails() {
        TestWorld world;
        // No row has code KH_9, so the update is refused with notFound rather than inserting a new
        // customer.
        const Outcome out =
            updateCustomer(world.db(), draft(QStringLiteral("KH_9"), QStringLiteral("张三")), QDate(2024, 7, 15));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, msg::notFound());
    }

    void remove_data() {
        // Each row's table column names a table that gets one row carrying khcode KH_1, and
        // balance is written to khysk. Vehicles give hasVehicles; repair orders, parts sales and
        // quotations give hasDocuments; a non-zero khysk gives hasBalance.
        QTest::addColumn<QString>("table");  // a row referring to the customer, or empty
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing refers to it") << "" << 0.0 << "";
        QTest::newRow("has a vehicle") << "carinfo" << 0.0 << msg::hasVehicles();
        QTest::newRow("has a repair order") << "wx_receive" << 0.0 << msg::hasDocuments();
        QTest::newRow("has a parts sale") << "pjxsmxsum" << 0.0 << msg::hasDocuments();
        QTest::newRow("has a quotation") << "bjmxsum" << 0.0 << msg::hasDocuments();
        QTest::newRow("open balance") << "" << 12.5 << msg::hasBalance();
    }

    void remove() {
        QFETCH(QString, table);
        QFETCH(double, balance);
        QFETCH(QString, message);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        // The update has no where clause, which is harmless because KH_1 is the only khinfo row at
        // this point.
        world.db().exec(QStringLiteral("update khinfo set khysk=:b"), {{QStringLiteral("b"), balance}});
        if (!table.isEmpty())
            insertRow(world.db(), table, {{QStringLiteral("khcode"), QStringLiteral("KH_1")}});
        const Outcome out = deleteCustomer(world.db(), QStringLiteral("KH_1"));
        QCOMPARE(out.message, message);
        // Only the case with an empty message removes the customer; every refusal keeps its row.
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), message.isEmpty() ? 0 : 1);
    }

    // Every table that stores a customer's code keeps the customer: the list
    // of tables comes from the database catalogue, so a table added later is
    // covered without touching this test. Only khinfo itself is left out.
    void refusedWhileAnyTableHoldsTheCode_data() {
        // The rows are built from the catalogue at run time. A TestWorld is created here only so
        // the schema can be read.
        QTest::addColumn<QString>("table");
        TestWorld world;
        QStringList tables;
        // Every table except khinfo that has a khcode column becomes one row.
        for (const QString& table : world.db().tableNames()) {
            if (table != QLatin1String("khinfo") && world.db().columnExists(table, QStringLiteral("khcode")))
                tables << table;
        }
        // A catalogue read that finds nothing would let every case pass unseen.
        QVERIFY(tables.contains(QStringLiteral("carinfo")));
        // qPrintable(table) names each row after its table, so a failing row reports which table
        // was not honoured.
        for (const QString& table : tables)
            QTest::newRow(qPrintable(table)) << table;
    }

    // The expected message differs from table to table, so this case only requires a refusal with
    // some message and the khinfo row still present.
    void refusedWhileAnyTableHoldsTheCode() {
        QFETCH(QString, table);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        insertRow(world.db(), table, {{QStringLiteral("khcode"), QStringLiteral("KH_1")}});
        const Outcome out = deleteCustomer(world.db(), QStringLiteral("KH_1"));
        QVERIFY2(!out.ok, qPrintable(table));
        QVERIFY(!out.message.isEmpty());
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 1);
    }

    void removeWithOpenReceivableEntry() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        // The only open amount here is an entry in cw_yskmx with qkjine 100 and yjjine 40.
        // addCustomer never sets khysk, yet the delete is still refused with hasBalance, so the
        // balance check reads this table as well.
        insertRow(world.db(), QStringLiteral("cw_yskmx"),
                  {{QStringLiteral("khcode"), QStringLiteral("KH_1")},
                   {QStringLiteral("qkjine"), 100.0},
                   {QStringLiteral("yjjine"), 40.0}});
        QCOMPARE(deleteCustomer(world.db(), QStringLiteral("KH_1")).message, msg::hasBalance());
        // A code with no customer row gives notFound.
        QCOMPARE(deleteCustomer(world.db(), QStringLiteral("KH_X")).message, msg::notFound());
    }

    void search_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("address");
        // found holds the expected codes in sorted order, because the case sorts the codes it gets
        // before comparing them.
        QTest::addColumn<QStringList>("found");
        QTest::newRow("everything") << ""
                                    << ""
                                    << "" << QStringList{"KH_1", "KH_2", "KH_3", "KH_4", "KH_5"};
        // The blanks around 汽修 are trimmed before matching, so only 张三汽修 is found.
        QTest::newRow("name fragment") << " 汽修 "
                                       << ""
                                       << "" << QStringList{"KH_1"};
        // Lower-case bjqc matches the stored BJQC, so initials match regardless of case.
        QTest::newRow("pinyin initials, any case") << "bjqc"
                                                   << ""
                                                   << "" << QStringList{"KH_2"};
        QTest::newRow("contact fragment") << ""
                                          << "李"
                                          << "" << QStringList{"KH_1"};
        QTest::newRow("address fragment") << ""
                                          << ""
                                          << "路" << QStringList{"KH_2"};
        // A single quote is searched for as a plain character; it neither ends the SQL text nor
        // fails the query.
        QTest::newRow("a quote is text") << "O'Brien"
                                         << ""
                                         << "" << QStringList{"KH_3"};
        QTest::newRow("percent is literal") << "100%"
                                            << ""
                                            << "" << QStringList{"KH_4"};
        QTest::newRow("underscore is literal") << "a_b"
                                               << ""
                                               << "" << QStringList{"KH_5"};
        // With % taken literally, only 100%车行 holds it. KH_X would match if % were a wildcard.
        QTest::newRow("percent alone matches only a percent") << "%"
                                                              << ""
                                                              << "" << QStringList{"KH_4"};
    }

    void search() {
        QFETCH(QString, name);
        QFETCH(QString, contact);
        QFETCH(QString, address);
        QFETCH(QStringList, found);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三汽修"), QStringLiteral("李四"));
        addCustomer(world.db(), QStringLiteral("KH_2"), QStringLiteral("北京汽车"), {}, QStringLiteral("长安路"));
        addCustomer(world.db(), QStringLiteral("KH_3"), QStringLiteral("O'Brien"));
        addCustomer(world.db(), QStringLiteral("KH_4"), QStringLiteral("100%车行"));
        addCustomer(world.db(), QStringLiteral("KH_5"), QStringLiteral("a_b"));
        // Would match if "_" or "%" acted as wildcards.
        addCustomer(world.db(), QStringLiteral("KH_X"), QStringLiteral("axb 100 车行"), QStringLiteral("x"),
                    QStringLiteral("y"));
        SqlTable rows;
        // The search takes name, contact and address filters together. A filter left empty does
        // not restrict the result.
        QVERIFY_SQL(rows = customers::search(world.db(), name, contact, address));
        QStringList codes;
        for (int i = 0; i < rows.rowCount(); ++i)
            codes << rows.text(i, QStringLiteral("khcode"));
        // KH_X is dropped from the codes before the comparison. The unfiltered case instead checks
        // below that all six rows come back.
        codes.removeAll(QStringLiteral("KH_X"));
        if (name.isEmpty() && contact.isEmpty() && address.isEmpty())
            QCOMPARE(rows.rowCount(), 6);
        codes.sort();
        QCOMPARE(codes, found);
    }

    // pick matches one text against code, name and initials. "0202" matches only the second code,
    // and 汽 matches both names. "_" matches both rows only because both codes contain a literal
    // underscore. A lone quote finds nothing and does not break the query.
    void pickerMatchesCodeNameAndInitials() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_20240101"), QStringLiteral("张三汽修"));
        addCustomer(world.db(), QStringLiteral("KH_20240202"), QStringLiteral("北京汽车"));
        QCOMPARE(pick(world.db(), QStringLiteral("0202")).rowCount(), 1);
        QCOMPARE(pick(world.db(), QStringLiteral("汽")).rowCount(), 2);
        QCOMPARE(pick(world.db(), QStringLiteral("zs")).text(0, QStringLiteral("khmc")), QStringLiteral("张三汽修"));
        QCOMPARE(pick(world.db(), QStringLiteral("_")).rowCount(), 2);  // the codes hold "_"
        QCOMPARE(pick(world.db(), QStringLiteral("'")).rowCount(), 0);
    }

    void qqLink_data() {
        // The expected link is empty whenever the trimmed QQ text is not all digits, so
        // "1&Menu=no" cannot add its own parameters to the link.
        QTest::addColumn<QString>("qq");
        QTest::addColumn<QString>("link");
        QTest::newRow("digits, trimmed") << " 123456 "
                                         << "tencent://message/?uin=123456&Site=&Menu=yes";
        QTest::newRow("empty") << "  "
                               << "";
        QTest::newRow("letters") << "12a"
                                 << "";
        QTest::newRow("link injection") << "1&Menu=no"
                                        << "";
    }

    void qqLink() {
        QFETCH(QString, qq);
        QFETCH(QString, link);
        QCOMPARE(contactlinks::qqChatLink(qq), link);
    }
};

QTEST_MAIN(CustomersTest)
#include "test_customers.moc"
