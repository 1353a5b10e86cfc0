// What the contact fields of master records accept, and the messages that
// name the field and the text when they do not.

#include "app/field_rules.h"

#include <QtTest>

using fieldrules::Kind;

Q_DECLARE_METATYPE(fieldrules::Kind)

class FieldRulesTest : public QObject {
    Q_OBJECT

private slots:
    void fits_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Every field may stay empty.
        QTest::newRow("phone empty") << Kind::Phone << "" << true;
        QTest::newRow("phone blanks only") << Kind::Phone << "   " << true;
        QTest::newRow("mobile") << Kind::Phone << "13900005555" << true;
        QTest::newRow("mobile with country code") << Kind::Phone << "+86 139 0000 5555" << true;
        QTest::newRow("area code and hyphen") << Kind::Phone << "0571-88886666" << true;
        QTest::newRow("area code in brackets") << Kind::Phone << "(0571)88886666" << true;
        QTest::newRow("full-width brackets") << Kind::Phone << "（0571）88886666" << true;
        QTest::newRow("extension") << Kind::Phone << "0571-88886666转8001" << true;
        QTest::newRow("extension after a blank") << Kind::Phone << "88886666 转 8001" << true;
        QTest::newRow("phone and fax in one field") << Kind::Phone << "88886666/88886667" << true;
        QTest::newRow("letter in a mobile") << Kind::Phone << "1390000555x" << false;
        QTest::newRow("words") << Kind::Phone << "无" << false;
        QTest::newRow("extension without digits") << Kind::Phone << "88886666转" << false;
        QTest::newRow("extension marker first") << Kind::Phone << "转8001" << false;
        QTest::newRow("separators without digits") << Kind::Phone << "--()" << false;
        QTest::newRow("full stop") << Kind::Phone << "0571.8888" << false;

        QTest::newRow("postcode") << Kind::Postcode << "310000" << true;
        QTest::newRow("postcode with blanks around") << Kind::Postcode << " 310000 " << true;
        QTest::newRow("postcode of five digits") << Kind::Postcode << "31000" << false;
        QTest::newRow("postcode of seven digits") << Kind::Postcode << "3100001" << false;
        QTest::newRow("postcode with a letter") << Kind::Postcode << "31000A" << false;
        QTest::newRow("postcode with a blank inside") << Kind::Postcode << "310 000" << false;

        QTest::newRow("qq") << Kind::QQ << "12345678" << true;
        QTest::newRow("qq with a letter") << Kind::QQ << "1234567a" << false;
        QTest::newRow("qq with a hyphen") << Kind::QQ << "1234-5678" << false;

        QTest::newRow("mail") << Kind::Email << "zhang@163.com" << true;
        QTest::newRow("mail with sub-domain") << Kind::Email << "li.si@mail.example.com.cn" << true;
        QTest::newRow("mail without @") << Kind::Email << "zhang163.com" << false;
        QTest::newRow("mail with two @") << Kind::Email << "zhang@li@163.com" << false;
        QTest::newRow("mail without a dot after @") << Kind::Email << "zhang.san@localhost" << false;
        QTest::newRow("mail with nothing before @") << Kind::Email << "@163.com" << false;
        QTest::newRow("mail ending in a dot") << Kind::Email << "zhang@163." << false;
        QTest::newRow("mail with a blank") << Kind::Email << "zhang san@163.com" << false;
    }
    void fits() {
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(fieldrules::fits(kind, text), accepted);
    }

    void messagesNameFieldAndValue_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("mobile") << Kind::Phone << "客户手机："
                                << " 1390000555x "
                                << "客户手机“1390000555x”不正确：只能填写数字、空格和 + - ( ) /，分机号前用“转”。";
        QTest::newRow("postcode") << Kind::Postcode << "邮政编码："
                                  << "3100"
                                  << "邮政编码“3100”不正确：邮政编码是6位数字。";
        QTest::newRow("qq") << Kind::QQ << "QQ号："
                            << "qq123"
                            << "QQ号“qq123”不正确：QQ号只能是数字。";
        QTest::newRow("mail") << Kind::Email << "邮 箱："
                              << "zhang"
                              << "邮箱“zhang”不正确：应写成 名称@域名 的形式，例如 zhang@163.com。";
    }
    void messagesNameFieldAndValue() {
        QFETCH(Kind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(fieldrules::refusal(kind, caption, text), message);
    }

    void checkReportsTheFirstFieldThatDoesNotFit() {
        const Outcome good = fieldrules::check({{Kind::Phone, QStringLiteral("电话"), QStringLiteral("88886666")},
                                                {Kind::Postcode, QStringLiteral("邮编"), QString()}});
        QVERIFY(good);
        const Outcome bad = fieldrules::check({{Kind::Phone, QStringLiteral("电话"), QStringLiteral("88886666")},
                                               {Kind::Postcode, QStringLiteral("邮编"), QStringLiteral("12")},
                                               {Kind::QQ, QStringLiteral("QQ号"), QStringLiteral("x")}});
        QVERIFY(!bad);
        QCOMPARE(bad.message, QStringLiteral("邮编“12”不正确：邮政编码是6位数字。"));
    }

    void amountMessages() {
        QCOMPARE(fieldrules::negativeRefusal(QStringLiteral("工时费率："), QStringLiteral("-5")),
                 QStringLiteral("工时费率“-5”不能为负数。"));
        QCOMPARE(fieldrules::notANumber(QStringLiteral("起始金额"), QStringLiteral(" 1O0 ")),
                 QStringLiteral("起始金额“1O0”不是有效的数字。"));
    }
};

QTEST_GUILESS_MAIN(FieldRulesTest)
#include "test_field_rules.moc"
