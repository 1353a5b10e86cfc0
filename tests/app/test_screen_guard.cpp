// A database error that escapes a screen's handler never ends the program:
// the shared mechanisms catch it at one place, log it and say so briefly.

#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "data/money.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString failureText = QStringLiteral("数据库操作失败，请稍后重试。");

class FailingEditor : public RecordEditor {
public:
    FailingEditor() {
        setObjectName(QStringLiteral("FailingEditor"));
        addText(QStringLiteral("edtmc"), QStringLiteral("名称："), QStringLiteral("mc"));
        addButtons(QStringLiteral("ok"), QStringLiteral("确定"), QStringLiteral("cancel"), QStringLiteral("取消"));
    }

protected:
    bool save() override {
        dm().exec(QStringLiteral("insert into no_such_table(x) values(1)"));
        return true;
    }
};

}  // namespace

class ScreenGuardTest : public QObject {
    Q_OBJECT

private slots:
    void listButtonThatFailsShowsAMessage() {
        TestWorld world;
        ListScreen list;
        list.addButton(QStringLiteral("bad"), QStringLiteral("坏"),
                       [] { dm().select(QStringLiteral("select * from no_such_table")); });
        LogCapture log;
        list.findChild<QToolButton*>(QStringLiteral("bad"))->click();
        QCOMPARE(world.prompter.lastText(), failureText);
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Error);
        QVERIFY(log.text().contains(QStringLiteral("no_such_table")));
    }

    void editorSaveThatFailsStaysOpen() {
        TestWorld world;
        FailingEditor editor;
        world.dialogs.expect(QStringLiteral("FailingEditor"), [&](QDialog& d) {
            click(&d, QStringLiteral("ok"));
            QVERIFY(d.isVisible());  // nothing saved: the input stays
        });
        QCOMPARE(modal::run(editor), int(QDialog::Rejected));
        QCOMPARE(world.prompter.texts(), QStringList{failureText});
    }

    void guardedReportsWhetherTheActionRan() {
        TestWorld world;
        QVERIFY(ui::guarded([] {}));
        QVERIFY(!ui::guarded([] { throw std::runtime_error("broken"); }, QStringLiteral("打印失败。")));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("打印失败。"));
        // An amount past what Decimal holds is said as such, not as a database failure.
        QVERIFY(!ui::guarded([] { (void)(Decimal::fromInt(1000) * Decimal::fromInt(10000000000000)); }));
        QCOMPARE(world.prompter.lastText(), decimalOverflowText());
    }

    // A handler connected with ui::on runs under the guard, with or without
    // the signal's arguments.
    void connectedHandlersRunUnderTheGuard() {
        TestWorld world;
        QComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        int chosen = -1;
        ui::on(&box, &QComboBox::currentIndexChanged, &box, [&](int index) { chosen = index; });
        ui::on(&box, &QComboBox::currentIndexChanged, &box, [] { throw std::runtime_error("broken"); });
        box.setCurrentIndex(1);
        QCOMPARE(chosen, 1);
        QCOMPARE(world.prompter.lastText(), failureText);
    }
};

QTEST_MAIN(ScreenGuardTest)
#include "test_screen_guard.moc"
