// What the contact fields of master records accept, and the messages that
// name the field and the text when they do not.

#include "app/field_rules.h"

#include <QtTest>

using fieldrules::Kind;

// Registering both enums with the meta-type system lets them serve as QTest column types in
// addColumn and QFETCH below.
Q_DECLARE_METATYPE(fieldrules::Kind)
Q_DECLARE_METATYPE(fieldrules::Measure)

class FieldRulesTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs this table with fits() by name and runs fits() once per row, with the row's
    // name in any failure report.
    void fits_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Every field may stay empty.
        QTest::newRow("phone empty") << Kind::Phone << "" << true;
        // Blanks alone count as empty, so the text is evidently trimmed before the empty-field
        // rule is applied.
        QTest::newRow("phone blanks only") << Kind::Phone << "   " << true;
        QTest::newRow("mobile") << Kind::Phone << "13900005555" << true;
        QTest::newRow("mobile with country code") << Kind::Phone << "+86 139 0000 5555" << true;
        QTest::newRow("area code and hyphen") << Kind::Phone << "0571-88886666" << true;
        QTest::newRow("area code in brackets") << Kind::Phone << "(0571)88886666" << true;
        // Full-width brackets, as typed with a Chinese input method, are accepted like the ASCII
        // ones in the row above.
        QTest::newRow("full-width brackets") << Kind::Phone << "（0571）88886666" << true;
        // The extension marker is accepted only with digits on both sides; the rows for a trailing
        // marker and a leading marker are both refused.
        QTest::newRow("extension") << Kind::Phone << "0571-88886666转8001" << true;
        QTest::newRow("extension after a blank") << Kind::Phone << "88886666 转 8001" << true;
        // A slash lets two numbers share one field, so two full numbers separated by it are
        // accepted.
        QTest::newRow("phone and fax in one field") << Kind::Phone << "88886666/88886667" << true;
        QTest::newRow("letter in a mobile") << Kind::Phone << "1390000555x" << false;
        QTest::newRow("words") << Kind::Phone << "无" << false;
        QTest::newRow("extension without digits") << Kind::Phone << "88886666转" << false;
        QTest::newRow("extension marker first") << Kind::Phone << "转8001" << false;
        QTest::newRow("separators without digits") << Kind::Phone << "--()" << false;
        // A full stop is not among the accepted separators, unlike the hyphen, brackets, blank and
        // slash.
        QTest::newRow("full stop") << Kind::Phone << "0571.8888" << false;

        // A mobile is 11 digits from 1; a landline belongs in a Phone field.
        QTest::newRow("mobile number") << Kind::Mobile << "13812345678" << true;
        QTest::newRow("mobile in groups") << Kind::Mobile << "138 1234 5678" << true;
        QTest::newRow("mobile with hyphens") << Kind::Mobile << "138-1234-5678" << true;
        // With the +86 prefix and a blank, the remaining 11 digits starting with 1 still count as
        // a mobile.
        QTest::newRow("mobile with country code") << Kind::Mobile << "+86 13812345678" << true;
        QTest::newRow("mobile too short") << Kind::Mobile << "1381234" << false;
        QTest::newRow("mobile too long") << Kind::Mobile << "138123456789" << false;
        // This text has 11 digits once the hyphen is dropped, but it starts with 0, so the
        // leading-1 rule alone refuses it.
        QTest::newRow("landline in a mobile field") << Kind::Mobile << "0571-8888666" << false;
        QTest::newRow("mobile not from 1") << Kind::Mobile << "23812345678" << false;
        QTest::newRow("mobile with a letter") << Kind::Mobile << "1381234567x" << false;

        QTest::newRow("mileage") << Kind::Mileage << "35000" << true;
        // 2147483647 is the largest signed 32-bit integer; the next rows show that one past it,
        // and a longer text, are both refused.
        QTest::newRow("mileage largest") << Kind::Mileage << "2147483647" << true;
        QTest::newRow("mileage with its unit") << Kind::Mileage << "35000km" << false;
        QTest::newRow("mileage with a point") << Kind::Mileage << "35000.5" << false;
        QTest::newRow("mileage negative") << Kind::Mileage << "-1" << false;
        QTest::newRow("mileage past the column") << Kind::Mileage << "2147483648" << false;
        // Eleven digits are refused outright rather than being read as a large number that happens
        // to wrap back into range.
        QTest::newRow("mileage of eleven digits") << Kind::Mileage << "10000000000" << false;

        QTest::newRow("postcode") << Kind::Postcode << "310000" << true;
        // Blanks around a postcode are trimmed, but a blank inside one is refused by the row that
        // follows.
        QTest::newRow("postcode with blanks around") << Kind::Postcode << " 310000 " << true;
        QTest::newRow("postcode of five digits") << Kind::Postcode << "31000" << false;
        QTest::newRow("postcode of seven digits") << Kind::Postcode << "3100001" << false;
        QTest::newRow("postcode with a letter") << Kind::Postcode << "31000A" << false;
        QTest::newRow("postcode with a blank inside") << Kind::Postcode << "310 000" << false;

        // A QQ number here is digits only; a letter or a hyphen makes it fail.
        QTest::newRow("qq") << Kind::QQ << "12345678" << true;
        QTest::newRow("qq with a letter") << Kind::QQ << "1234567a" << false;
        QTest::newRow("qq with a hyphen") << Kind::QQ << "1234-5678" << false;

        QTest::newRow("mail") << Kind::Email << "zhang@163.com" << true;
        QTest::newRow("mail with sub-domain") << Kind::Email << "li.si@mail.example.com.cn" << true;
        QTest::newRow("mail without @") << Kind::Email << "zhang163.com" << false;
        QTest::newRow("mail with two @") << Kind::Email << "zhang@li@163.com" << false;
        // The part after @ must contain a dot, so a bare host name is refused.
        QTest::newRow("mail without a dot after @") << Kind::Email << "zhang.san@localhost" << false;
        QTest::newRow("mail with nothing before @") << Kind::Email << "@163.com" << false;
        QTest::newRow("mail ending in a dot") << Kind::Email << "zhang@163." << false;
        // Any blank inside an address makes it fail, even where @ and a dot are both present.
        QTest::newRow("mail with a blank") << Kind::Email << "zhang san@163.com" << false;
    }
    void fits() {
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // fits() returns a plain bool, compared directly with the row's expected verdict.
        QCOMPARE(fieldrules::fits(kind, text), accepted);
    }

    void messagesNameFieldAndValue_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The caption keeps its trailing full-width colon and the text has blanks around it; the
        // expected message drops the colon and trims the text inside the quotes.
        QTest::newRow("mobile") << Kind::Phone << "客户手机："
                                << " 1390000555x "
                                << "客户手机“1390000555x”不正确：只能填写数字、空格和 + - ( ) /，分机号前用“转”。";
        QTest::newRow("short mobile") << Kind::Mobile << "手机："
                                      << "1381234"
                                      << "手机“1381234”不正确：手机号码是1开头的11位数字；固定电话请填在电话一栏。";
        QTest::newRow("mileage") << Kind::Mileage << "本次里程："
                                 << "35000km"
                                 << "本次里程“35000km”不正确：里程只能填写数字（整公里数，最大2147483647）。";
        QTest::newRow("postcode") << Kind::Postcode << "邮政编码："
                                  << "3100"
                                  << "邮政编码“3100”不正确：邮政编码是6位数字。";
        QTest::newRow("qq") << Kind::QQ << "QQ号："
                            << "qq123"
                            << "QQ号“qq123”不正确：QQ号只能是数字。";
        // The caption's inner blank is removed in the message, so captions are evidently
        // normalised by dropping blanks as well as the colon.
        QTest::newRow("mail") << Kind::Email << "邮 箱："
                              << "zhang"
                              << "邮箱“zhang”不正确：应写成 名称@域名 的形式，例如 zhang@163.com。";
    }
    void messagesNameFieldAndValue() {
        QFETCH(Kind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // refusal() builds the whole message from the kind, caption and text; the wording after
        // the quoted text differs for each kind.
        QCOMPARE(fieldrules::refusal(kind, caption, text), message);
    }

    void checkReportsTheFirstFieldThatDoesNotFit() {
        // check() takes (kind, caption, text) triples; an empty postcode passes because every
        // field may stay empty.
        const Outcome good = fieldrules::check({{Kind::Phone, QStringLiteral("电话"), QStringLiteral("88886666")},
                                                {Kind::Postcode, QStringLiteral("邮编"), QString()}});
        // Outcome converts to bool, so QVERIFY reads it as pass or fail.
        QVERIFY(good);
        // Both the postcode and the QQ entry fail here, yet the message names only the postcode,
        // so checking stops at the first field that does not fit, in list order.
        const Outcome bad = fieldrules::check({{Kind::Phone, QStringLiteral("电话"), QStringLiteral("88886666")},
                                               {Kind::Postcode, QStringLiteral("邮编"), QStringLiteral("12")},
                                               {Kind::QQ, QStringLiteral("QQ号"), QStringLiteral("x")}});
        QVERIFY(!bad);
        QCOMPARE(bad.message, QStringLiteral("邮编“12”不正确：邮政编码是6位数字。"));
    }

    // A typed amount: full-width digits are digits; an exponent, letters or
    // a value past the limit are refused naming the field and the text.
    void typedAmounts_data() {
        QTest::addColumn<fieldrules::Measure>("measure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");  // empty when refused
        QTest::addColumn<QString>("message");
        using fieldrules::Measure;
        // Shared message tails; each expected message is built as the caption-derived prefix, the
        // typed text, then one of these.
        const QString noNumber = QStringLiteral("”不是有效的数字。");
        const QString moneyPast = QStringLiteral("”超出上限：金额最大为 99999999.99。");
        QTest::newRow("plain") << Measure::Money << "120.5"
                               << "120.5"
                               << "";
        // Full-width digits are converted, so the parsed value prints as the ASCII text 100.
        QTest::newRow("full-width") << Measure::Money << "１００"
                                    << "100"
                                    << "";
        QTest::newRow("largest money") << Measure::Money << "99999999.99"
                                       << "99999999.99"
                                       << "";
        QTest::newRow("letters") << Measure::Money << "abc"
                                 << ""
                                 << "金额“abc" + noNumber;
        QTest::newRow("exponent") << Measure::Money << "1e30"
                                  << ""
                                  << "金额“1e30" + noNumber;
        // 100000000 is one cent above the money ceiling of 99999999.99, so it gets the upper-limit
        // message rather than being accepted.
        QTest::newRow("one cent past") << Measure::Money << "100000000"
                                       << ""
                                       << "金额“100000000" + moneyPast;
        // Even a text too large for Decimal to hold is reported as past the limit, not as not a
        // number.
        QTest::newRow("past what Decimal holds") << Measure::Money << "99999999999999999999"
                                                 << ""
                                                 << "金额“99999999999999999999" + moneyPast;
        // The message quotes the text exactly as typed, full-width digits included, while the
        // limit check uses the converted value.
        QTest::newRow("full-width past") << Measure::Money << "１０００００００００"
                                         << ""
                                         << "金额“１０００００００００" + moneyPast;
        // Negative values have their own lower limit and message, mirroring the ceiling.
        QTest::newRow("negative past") << Measure::Money << "-100000000"
                                       << ""
                                       << "金额“-100000000”超出下限：金额最小为 -99999999.99。";
        QTest::newRow("largest quantity") << Measure::Quantity << "999999"
                                          << "999999"
                                          << "";
        // The caption passed in typedAmounts() is always 金额, so this quantity refusal names 金额 but
        // quotes the quantity ceiling of 999999.
        QTest::newRow("quantity past") << Measure::Quantity << "1000000"
                                       << ""
                                       << "金额“1000000”超出上限：数量最大为 999999。";
    }
    void typedAmounts() {
        QFETCH(fieldrules::Measure, measure);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // Posted<Decimal> carries ok, message and value, and also converts to bool.
        const Posted<Decimal> parsed = fieldrules::parseAmount(measure, QStringLiteral("金额："), text);
        // A row expects acceptance exactly when its message column is empty.
        QCOMPARE(parsed.ok, message.isEmpty());
        QCOMPARE(parsed.message, message);
        // The value is only meaningful when parsing succeeded, so it is compared only then.
        if (parsed)
            QCOMPARE(parsed.value.toString(), value);
    }

    // A line within its quantity and price limits is refused when their
    // product is past the money limit, naming the line's 金额.
    void lineLimits_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // 1000 × 99999.99 = 99999990, under the money ceiling, so the line is accepted with no
        // message.
        QTest::newRow("within") << "1000"
                                << "99999.99"
                                << "";
        // The quantity is reported by its own caption before the product is ever checked.
        QTest::newRow("quantity past") << "1000000"
                                       << "1"
                                       << "数量“1000000”超出上限：数量最大为 999999。";
        QTest::newRow("price past") << "1000"
                                    << "10000000000000"
                                    << "单价“10000000000000”超出上限：金额最大为 99999999.99。";
        // Both inputs are within their limits, but 1000 × 100000 = 100000000 is one cent past, and
        // the message names the line amount.
        QTest::newRow("amount past") << "1000"
                                     << "100000"
                                     << "金额“100000000”超出上限：金额最大为 99999999.99。";
        // 999999 × 99999999.99 = 99999999990000 − 99999999.99 = 99999899990000.01; the product is
        // quoted in full with its cents.
        QTest::newRow("largest of both") << "999999"
                                         << "99999999.99"
                                         << "金额“99999899990000.01”超出上限：金额最大为 99999999.99。";
    }
    void lineLimits() {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, message);
        // Decimal::parse returns something dereferenced here without a check; every qty and price
        // in the table is a plain number.
        const Outcome o = fieldrules::checkLineLimits(QStringLiteral("数量"), *Decimal::parse(qty),
                                                      QStringLiteral("单价"), *Decimal::parse(price));
        QCOMPARE(o.message, message);
        // ok is compared after the message, so a failing row first reports the message it actually
        // got.
        QCOMPARE(o.ok, message.isEmpty());
    }

    void amountMessages() {
        // negativeRefusal drops the caption's trailing colon in the same way as the field
        // messages.
        QCOMPARE(fieldrules::negativeRefusal(QStringLiteral("工时费率："), QStringLiteral("-5")),
                 QStringLiteral("工时费率“-5”不能为负数。"));
        // notANumber trims the typed text; the caption here has no colon and is used as it is.
        QCOMPARE(fieldrules::notANumber(QStringLiteral("起始金额"), QStringLiteral(" 1O0 ")),
                 QStringLiteral("起始金额“1O0”不是有效的数字。"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no widgets or display are needed.
QTEST_GUILESS_MAIN(FieldRulesTest)
#include "test_field_rules.moc"
