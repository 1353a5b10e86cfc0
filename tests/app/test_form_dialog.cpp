// The kit's form dialog on a tiny description of its own (a payment of two
// sections), and the field table filling a typed draft and binding it: the
// entries made by their rules and read by column, a money field refused by
// its name, and the OK handler deciding whether the dialog closes.

#include "app/ui/form_dialog.h"
#include "app/ui/modal.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

class PaymentForm : public FormDialog {
public:
    PaymentForm() {
        setObjectName(QStringLiteral("TestFormFrm"));
        addSection({QString(),
                    {{QStringLiteral("no"), QStringLiteral("edtdh"), QStringLiteral("单号："), FieldRule::ReadOnly}}});
        addSection(
            {QStringLiteral("收款编辑"),
             {{QStringLiteral("paid"), QStringLiteral("edtsse"), QStringLiteral("实收 金额："), FieldRule::Money},
              {QStringLiteral("way"), QStringLiteral("cbfs"), QStringLiteral("方式："), FieldRule::Choice,
               QStringLiteral("现金|转账")},
              {QStringLiteral("agent"), QStringLiteral("edtjbr"), QStringLiteral("经办人：")}}});
        addButtons(QStringLiteral("BitBtn1"), QStringLiteral("确定"), QStringLiteral("BitBtn2"), QStringLiteral("取消"),
                   [this] {
                       const Posted<Decimal> paid = amount(QStringLiteral("paid"));
                       if (!paid) {
                           seams::warn(paid.message);
                           return;
                       }
                       accepted = paid.value;
                       accept();
                   });
    }
    Decimal accepted;
};

struct Contact {
    QString name, phone;
    QString kind = QStringLiteral("客户");
    QDate since{};
};

}  // namespace

class FormDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Each rule makes its entry under the field's name; a captioned section
    // stands in its group box; values are read and set by column.
    void entriesFromTheTable() {
        TestWorld world;
        PaymentForm form;
        QVERIFY(form.entry(QStringLiteral("no"))->isReadOnly());
        QVERIFY(!form.entry(QStringLiteral("agent"))->isReadOnly());
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("edtsse")), form.entry(QStringLiteral("paid")));
        QComboBox* way = form.choice(QStringLiteral("way"));
        QCOMPARE(way->objectName(), QStringLiteral("cbfs"));
        QCOMPARE(way->count(), 2);
        QCOMPARE(form.text(QStringLiteral("way")), QStringLiteral("现金"));
        auto* group = qobject_cast<QGroupBox*>(way->parentWidget());
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("收款编辑"));
        QVERIFY(!qobject_cast<QGroupBox*>(form.entry(QStringLiteral("no"))->parentWidget()));

        form.setText(QStringLiteral("no"), QStringLiteral("SK0001"));
        form.setText(QStringLiteral("way"), QStringLiteral("转账"));
        QCOMPARE(fieldText(&form, QStringLiteral("edtdh")), QStringLiteral("SK0001"));
        QCOMPARE(way->currentText(), QStringLiteral("转账"));
        form.setChoices(QStringLiteral("way"), {QStringLiteral("支票")});
        QCOMPARE(way->count(), 2);  // an empty first entry, then the list
        QCOMPARE(way->itemText(1), QStringLiteral("支票"));
    }

    // The money field is read by its rule; a refusal names the field by its
    // caption and keeps the dialog open with the text typed.
    void moneyFieldOnOk_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<QString>("amount");
        QTest::newRow("plain") << "12.5"
                               << ""
                               << "12.5";
        QTest::newRow("full-width digits") << "１２"
                                           << ""
                                           << "12";
        QTest::newRow("letters") << "abc"
                                 << "实收金额“abc”不是有效的数字。"
                                 << "";
        QTest::newRow("exponent") << "1e3"
                                  << "实收金额“1e3”不是有效的数字。"
                                  << "";
    }
    void moneyFieldOnOk() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, amount);
        TestWorld world;
        PaymentForm form;
        world.dialogs.expect(QStringLiteral("TestFormFrm"), [&](QDialog& f) {
            setText(&f, QStringLiteral("edtsse"), typed);
            click(&f, QStringLiteral("BitBtn1"));
            QCOMPARE(f.isVisible(), !message.isEmpty());
            if (f.isVisible())
                f.reject();
        });
        const int result = modal::run(form);
        QCOMPARE(result == QDialog::Accepted, message.isEmpty());
        QCOMPARE(world.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (message.isEmpty())
            QCOMPARE(form.accepted.toString(), amount);
        QCOMPARE(fieldText(&form, QStringLiteral("edtsse")), typed);
    }

    // A draft filled from the same table: each field's text goes to its
    // member; a member no field names keeps its value.
    void draftFromTheTable() {
        const QList<DraftField<Contact>> fields{
            {{QStringLiteral("lxr"), QStringLiteral("edtlxr"), QStringLiteral("联系人：")}, &Contact::name},
            {{QStringLiteral("dh"), QStringLiteral("edtdh"), QStringLiteral("电话：")}, &Contact::phone}};
        const QHash<QString, QString> typed{{QStringLiteral("lxr"), QStringLiteral("王五")},
                                            {QStringLiteral("dh"), QStringLiteral("123")}};
        const Contact c = draftOf(fields, [&](const QString& column) { return typed.value(column); });
        QCOMPARE(c.name, QStringLiteral("王五"));
        QCOMPARE(c.phone, QStringLiteral("123"));
        QCOMPARE(c.kind, QStringLiteral("客户"));
    }

    // The statement's parameters from the same table: each bound member's
    // text trimmed under its parameter name; a field bound to nothing (the
    // posting names its value itself) gives no parameter, not even an empty
    // name.
    void paramsFromTheTable() {
        const QList<DraftField<Contact>> fields{
            {{QStringLiteral("lxr"), QStringLiteral("edtlxr"), QStringLiteral("联系人：")},
             &Contact::name,
             QStringLiteral("xm")},
            {{QStringLiteral("dh"), QStringLiteral("edtdh"), QStringLiteral("电话：")}, &Contact::phone},
            {{QStringLiteral("lb"), QStringLiteral("edtlb"), QStringLiteral("类别：")}, nullptr, QStringLiteral("lb")}};
        const Contact c{QStringLiteral(" 王五 "), QStringLiteral(" 123 ")};
        QCOMPARE(paramsOf(fields, c), (SqlParams{{QStringLiteral("xm"), QStringLiteral("王五")}}));
    }

    // A Date row fills a date member from "yyyy-MM-dd" (anything else leaves
    // it empty) and binds it as a date, or as null when it is empty.
    void datesFromTheTable_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a date") << "2024-07-15" << QDate(2024, 7, 15);
        QTest::newRow("blanks around it") << " 2024-07-15 " << QDate(2024, 7, 15);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("no such month") << "2024-13-01" << QDate();
        QTest::newRow("another format") << "15/07/2024" << QDate();
    }
    void datesFromTheTable() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        const QList<DraftField<Contact>> fields{
            {{QStringLiteral("lxr"), QStringLiteral("edtlxr"), QStringLiteral("联系人：")},
             &Contact::name,
             QStringLiteral("xm")},
            {{QStringLiteral("rq"), QStringLiteral("derq"), QStringLiteral("日期："), FieldRule::Date},
             nullptr,
             QStringLiteral("rq"),
             &Contact::since}};
        const Contact c = draftOf(fields, [&](const QString& column) {
            return column == QLatin1String("rq") ? typed : QStringLiteral("王五");
        });
        QCOMPARE(c.since, date);
        QCOMPARE(c.name, QStringLiteral("王五"));
        const SqlParams params = paramsOf(fields, c);
        QCOMPARE(params.value(QStringLiteral("xm")), QVariant(QStringLiteral("王五")));
        QVERIFY(params.contains(QStringLiteral("rq")));
        QCOMPARE(params.value(QStringLiteral("rq")), date.isValid() ? QVariant(date) : QVariant());
    }
};

int main(int argc, char* argv[]) { return runOnScreen<FormDialogTest>(argc, argv, 1366, 768); }

#include "test_form_dialog.moc"
