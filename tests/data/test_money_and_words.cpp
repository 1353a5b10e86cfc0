// Money arithmetic, the two roundings (in code and in SQL), number texts,
// amounts in words and pinyin initials.

#include "data/money.h"
#include "data/stored_queries.h"
#include "data/text_helpers.h"
#include "support/test_support.h"

class MoneyAndWordsTest : public QObject {
    Q_OBJECT

private slots:
    void roundings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("even");
        QTest::newRow("2.675") << "2.675" << "2.68" << "2.68";
        QTest::newRow("2.665") << "2.665" << "2.67" << "2.66";
        QTest::newRow("2.625") << "2.625" << "2.63" << "2.62";
        QTest::newRow("negative half") << "-2.665" << "-2.67" << "-2.66";
        QTest::newRow("below half") << "1.0049" << "1.00" << "1.00";
        QTest::newRow("above half") << "1.0051" << "1.01" << "1.01";
        QTest::newRow("whole") << "7" << "7.00" << "7.00";
        QTest::newRow("0.125") << "0.125" << "0.13" << "0.12";
    }

    void roundings() {
        QFETCH(QString, value);
        QFETCH(QString, away);
        QFETCH(QString, even);
        const Decimal d = *Decimal::parse(value);
        QCOMPARE(Round2(d).toFixed(2), away);
        QCOMPARE(Round2e(d).toFixed(2), even);
        // The same value arriving as a double rounds the same way.
        QCOMPARE(Round2(Decimal::fromDouble(value.toDouble())).toFixed(2), away);
        QCOMPARE(Round2e(Decimal::fromDouble(value.toDouble())).toFixed(2), even);
    }

    void sqlRoundingsMatch_data() { roundings_data(); }

    void sqlRoundingsMatch() {
        QFETCH(QString, value);
        QFETCH(QString, away);
        QFETCH(QString, even);
        TestWorld world;
        const SqlParams p{{QStringLiteral("v"), value.toDouble()}};
        QCOMPARE(Decimal::fromVariant(world.db().scalar(QStringLiteral("select round(:v,2)"), p)).toFixed(2), even);
        QCOMPARE(Decimal::fromVariant(world.db().scalar(QStringLiteral("select round_away(:v,2)"), p)).toFixed(2), away);
    }

    void arithmeticStaysDecimal() {
        // 0.1 + 0.2 and 4.5 * 1.3 are exact, and a long sum of cents stays exact.
        QCOMPARE((Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2)).toString(), QStringLiteral("0.3"));
        QCOMPARE((Decimal::fromDouble(4.5) * Decimal::fromDouble(1.3)).toString(), QStringLiteral("5.85"));
        Decimal sum;
        for (int i = 0; i < 1000; ++i)
            sum += Decimal::fromDouble(0.01);
        QCOMPARE(sum.toFixed(2), QStringLiteral("10.00"));
        QCOMPARE((Decimal::fromInt(10) / Decimal::fromInt(3)).toString(), QStringLiteral("3.3333"));
        QCOMPARE((Decimal::fromInt(1) / Decimal()).toString(), QStringLiteral("0"));
        QCOMPARE(numberText(4.5 * 1.3), QStringLiteral("5.85"));
        QCOMPARE(numberText(0.1 + 0.2), QStringLiteral("0.3"));
        QCOMPARE(numberText(100), QStringLiteral("100"));
    }

    void parseAcceptsOneWellFormedNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("value");
        QTest::newRow("integer") << "12" << true << "12";
        QTest::newRow("decimal") << "12.5" << true << "12.5";
        QTest::newRow("leading point") << ".25" << true << "0.25";
        QTest::newRow("negative") << "-3.75" << true << "-3.75";
        QTest::newRow("blanks around") << " 8 " << true << "8";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("point alone") << "." << false << "";
    }

    void parseAcceptsOneWellFormedNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, value);
        const std::optional<Decimal> d = Decimal::parse(text);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toString(), value);
    }

    void amountInWords_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("1234.56") << "1234.56" << "壹仟贰佰叁拾肆元伍角陆分";
        QTest::newRow("100") << "100" << "壹佰元整";
        QTest::newRow("100.05") << "100.05" << "壹佰元零伍分";
        QTest::newRow("1001") << "1001" << "壹仟零壹元整";
        QTest::newRow("100010") << "100010" << "壹拾万零壹拾元整";
        QTest::newRow("200000.07") << "200000.07" << "贰拾万元零柒分";
        QTest::newRow("0.5") << "0.5" << "伍角整";
        QTest::newRow("0.05") << "0.05" << "伍分";
        QTest::newRow("0") << "0" << "整";
        QTest::newRow("10") << "10" << "壹拾元整";
        QTest::newRow("105.5") << "105.5" << "壹佰零伍元伍角整";
        QTest::newRow("100000000") << "100000000" << "壹亿元整";
        QTest::newRow("100010000") << "100010000" << "壹亿零壹万元整";
        QTest::newRow("100005000") << "100005000" << "壹亿零伍仟元整";
        QTest::newRow("100000001") << "100000001" << "壹亿零壹元整";
        QTest::newRow("rounds to cents") << "12.345" << "壹拾贰元叁角伍分";
    }

    void amountInWords() {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountInWords(*Decimal::parse(amount)), words);
    }

    void pinyinInitials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("first-level characters") << "北京汽车修理厂" << "BJQCXLC";
        QTest::newRow("Latin letters keep their case") << "奥迪a6L" << "ADa6L";
        QTest::newRow("second-level character adds nothing") << "张鑫" << "Z";
        QTest::newRow("symbols and digits") << "王-1号" << "W-1H";
        QTest::newRow("empty") << "" << "";
    }

    void pinyinInitials() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials(name), initials);
    }

    void gbkLengthCountsChineseTwice() {
        QCOMPARE(gbkLength(QStringLiteral("刹车片A")), 7);
        QCOMPARE(toGbk(QStringLiteral("中")), QByteArray("\xD6\xD0"));
        QCOMPARE(fromGbk(toGbk(QStringLiteral("配件"))), QStringLiteral("配件"));
        // A character GBK cannot hold becomes "?".
        QCOMPARE(toGbk(QStringLiteral("a😀b")), QByteArray("a?b"));
    }

    void settlementNeverPaysMoreThanIsOpen_data() {
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("taken");
        QTest::newRow("within the open amount") << "100" << "30" << "50" << "50";
        QTest::newRow("exactly the open amount") << "100" << "30" << "70" << "70";
        QTest::newRow("more than open") << "100" << "30" << "80" << "70";
        QTest::newRow("nothing settled yet") << "99.99" << "0" << "120" << "99.99";
    }

    void settlementNeverPaysMoreThanIsOpen() {
        QFETCH(QString, owed);
        QFETCH(QString, settled);
        QFETCH(QString, payment);
        QFETCH(QString, taken);
        QCOMPARE(settlementPayment(*Decimal::parse(owed), *Decimal::parse(settled), *Decimal::parse(payment)).toString(), taken);
    }

    void sqlDialectFunctions() {
        TestWorld world;
        Db& db = world.db();
        QCOMPARE(db.scalar(QStringLiteral("select format('2024-07-05 13:04:09','yyyy-mm-dd')")).toString(), QStringLiteral("2024-07-05"));
        QCOMPARE(db.scalar(QStringLiteral("select format('2024-07-05 13:04:09','yyyymm')")).toString(), QStringLiteral("202407"));
        QCOMPARE(db.scalar(QStringLiteral("select format('2024-07-05 13:04:09','hh:nn:ss')")).toString(), QStringLiteral("13:04:09"));
        QCOMPARE(db.scalar(QStringLiteral("select format(3.5,'0.00')")).toString(), QStringLiteral("3.50"));
        QCOMPARE(db.scalar(QStringLiteral("select isnumeric('12.5')")).toInt(), -1);
        QCOMPARE(db.scalar(QStringLiteral("select isnumeric('1.2.3')")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select mid('RK2024070001',3,6)")).toString(), QStringLiteral("202407"));
        QCOMPARE(db.scalar(QStringLiteral("select str(12)")).toString(), QStringLiteral(" 12"));
        QCOMPARE(db.scalar(QStringLiteral("select str(-1.5)")).toString(), QStringLiteral("-1.5"));
    }
};

QTEST_GUILESS_MAIN(MoneyAndWordsTest)
#include "test_money_and_words.moc"
