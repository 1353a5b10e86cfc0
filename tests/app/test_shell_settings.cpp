// Saving rights (group completion, the parts preset), the parameters screen
// (save, failure rolling back) and the company screen, and the colour texts.

#include "app/color_text.h"
#include "app/parameters.h"
#include "app/permission_editing.h"
#include "app/permissions.h"
#include "app/ui/company_info_screen.h"
#include "app/ui/explanation_window.h"
#include "app/ui/parameters_screen.h"
#include "app/ui/permission_screen.h"
#include "shell/ui/screen_lock_window.h"
#include "shell/ui/splash_window.h"
#include "stock/ui/stock_alarm_window.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Collects the right keys stored for one operator in rowid order, which is the order the save
// inserted them, so comparing the lists checks the written order as well as the contents.
QStringList storedKeys(Db& db, const QString& xh) {
    QStringList keys;
    const SqlTable rows = db.select(QStringLiteral("select qxh from czy_qx where xh=:h order by rowid"), {{"h", xh}});
    for (int r = 0; r < rows.rowCount(); ++r)
        keys << rows.text(r, "qxh");
    return keys;
}

// Returns the first push button whose text equals the caption exactly, or null when none matches;
// callers click the result straight away.
QPushButton* button(QWidget& w, const QString& caption) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}
}  // namespace

class ShellSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the keys ticked on the screen with the keys the save must write. The group
    // head (the key ending in 00) is added in front of its members, and the stored list comes out
    // sorted, as the "list order" row shows.
    void groupCompletion_data() {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("only B03") << QStringList{"B03"} << QStringList{"B00", "B03"};
        // The cost check is listed under the reports menu: that menu comes with it.
        QTest::newRow("E10 listed under the reports") << QStringList{"E10"} << QStringList{"F00", "E10"};
        // D00 is itself a group head, so nothing is added and it is stored alone.
        QTest::newRow("D00 is its own group") << QStringList{"D00"} << QStringList{"D00"};
        QTest::newRow("special right") << QStringList{"T04"} << QStringList{"T00", "T04"};
        QTest::newRow("finance menu") << QStringList{"K01"} << QStringList{"K00", "K01"};
        QTest::newRow("text-message menu") << QStringList{"J04"} << QStringList{"J00", "J04"};
        QTest::newRow("list order") << QStringList{"H10", "A04", "G16"}
                                    << QStringList{"A00", "A04", "G00", "G16", "H00", "H10"};
        // An empty selection stores no rows at all, so the operator's earlier rights are gone too.
        QTest::newRow("nothing") << QStringList() << QStringList();
    }
    // The operator starts out holding C03, which appears in no expected list: a save replaces the
    // operator's whole set rather than adding to it.
    void groupCompletion() {
        QFETCH(QStringList, checked);
        QFETCH(QStringList, stored);
        TestWorld world;
        insertRow(world.db(), "czytab", {{"xh", "7"}, {"czy", QStringLiteral("张三")}});
        insertRow(world.db(), "czy_qx", {{"xh", "7"}, {"qxh", "C03"}});
        // The ticked keys travel as a set, so the save, not the caller, decides the order they are
        // written in.
        const Outcome saved = permissionedit::save(world.db(), "7", QSet<QString>(checked.begin(), checked.end()));
        QVERIFY(saved);
        QCOMPARE(saved.message, QStringLiteral("权限修改成功。"));
        QCOMPARE(storedKeys(world.db(), "7"), stored);
        // Operator 100 is expected to hold every key both before and after the save, which shows
        // the delete and insert touch only the rows of operator 7.
        QCOMPARE(storedKeys(world.db(), "100").size(), int(permissionKeys().size()));  // others untouched
    }

    // The preset keeps the ticks that still apply to the parts business (A03, G13, T01, H01) and
    // drops the others, for example D00, the G10 to G17 group apart from G13, and most of the T
    // rights.
    void partsPresetKeepsTheOtherChecks() {
        const QSet<QString> before = {"A03", "D00", "F03", "F09", "G10", "G11", "G12", "G13", "G14",
                                      "G15", "G17", "T01", "T03", "T04", "T06", "T10", "T13", "H01"};
        // The invoice types serve the parts business too; the repair
        // business categories, discounts and rework do not.
        QCOMPARE(permissionedit::partsPreset(before), (QSet<QString>{"A03", "G13", "T01", "H01"}));
    }

    // The rights whose use is not obvious from their names say on the screen
    // what they do in this program, or that they do nothing.
    void permissionScreenSaysWhatTheStockRightsDo_data() {
        // The key is looked up in the first column of the rights list, and its description in the
        // third column.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");
        QTest::newRow("T02") << "T02"
                             << "本程序中此项不起作用";
        QTest::newRow("T07") << "T07"
                             << "库存维护中的“数据导出”（导出的表含成本价）";
        QTest::newRow("T08") << "T08"
                             << "本程序中此项不起作用";
        QTest::newRow("T09") << "T09"
                             << "库存维护中的“价格修改”和“价格统调”";
    }
    // The screen needs no operator to fill the rights list, so the descriptions can be read
    // straight after it is built.
    void permissionScreenSaysWhatTheStockRightsDo() {
        QFETCH(QString, key);
        QFETCH(QString, description);
        TestWorld world;
        PermissionScreen screen;
        auto* keys = screen.findChild<QTreeWidget*>("ListView2");
        const QList<QTreeWidgetItem*> rows = keys->findItems(key, Qt::MatchExactly, 0);
        // Exactly one row per key: a duplicate row would make the first match arbitrary.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->text(2), description);
    }

    void permissionScreenSavesTheSelectedOperator() {
        TestWorld world;
        insertRow(world.db(), "czytab", {{"xh", "7"}, {"czy", QStringLiteral("张三")}});
        PermissionScreen screen;
        auto* keys = screen.findChild<QTreeWidget*>("ListView2");
        // The list holds one row per known key, and the operator list holds the two operators the
        // test world has after one is inserted.
        QCOMPARE(keys->topLevelItemCount(), int(permissionKeys().size()));
        QCOMPARE(screen.findChild<QTreeWidget*>("ListView1")->topLevelItemCount(), 2);
        // Saving without an operator fails.
        screen.findChild<QToolButton*>("ToolButton1")->click();
        // With no operator chosen, the save reports failure and writes nothing.
        QCOMPARE(world.prompter.lastText(), QStringLiteral("权限修改失败。"));
        QCOMPARE(world.prompter.prompts.last().caption, QStringLiteral("    提示"));

        screen.selectOperator("7");
        // Choosing an operator shows the rights list. Operator 7 has no stored rights yet, so
        // nothing is ticked.
        QVERIFY(!keys->isHidden());
        QVERIFY(screen.checkedKeys().isEmpty());
        // A click anywhere on a key's row toggles its check once: on the box,
        // on the key's text and on the other columns.
        screen.show();
        // Clicks land only on a window that is shown and exposed, so the test waits before it
        // works out positions.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTreeWidgetItem* b03 = keys->findItems(QStringLiteral("B03"), Qt::MatchExactly, 0).value(0);
        QVERIFY(b03);
        const QRect row = keys->visualItemRect(b03);
        // The check box sits after the style's focus-frame margin plus one pixel; half the
        // indicator width lands on its centre.
        const int boxX = keys->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, keys) + 1 +
                         keys->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, keys) / 2;
        // The three spots are the box, a point four pixels inside the right edge of the key column
        // (its text), and a point ten pixels into the second column, all on the row's vertical
        // centre.
        const QList<QPoint> spots = {QPoint(boxX, row.center().y()),
                                     QPoint(keys->header()->sectionSize(0) - 4, row.center().y()),
                                     QPoint(keys->header()->sectionPosition(1) + 10, row.center().y())};
        // Each click must flip the tick exactly once. A click on the box that also toggled through
        // the row handler would flip it twice and leave it unchanged.
        for (const QPoint& spot : spots) {
            const bool before = screen.checkedKeys().contains("B03");
            QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, spot);
            QCOMPARE(screen.checkedKeys().contains("B03"), !before);
        }
        // Clearing first makes the select-all below start from an empty set whatever the clicks
        // left.
        screen.findChild<QToolButton*>("ToolButton3")->click();
        screen.findChild<QToolButton*>("ToolButton2")->click();  // 全部选中
        QCOMPARE(screen.checkedKeys().size(), permissionKeys().size());
        screen.findChild<QToolButton*>("ToolButton5")->click();  // 配件权限
        QCOMPARE(screen.checkedKeys().size(), permissionKeys().size() - 19);  // 14 + customer care
        // Saving after the preset goes through the same group completion as permissionedit::save,
        // so the stored count can differ from the number ticked on screen.
        screen.findChild<QToolButton*>("ToolButton1")->click();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("权限修改成功。"));
        QCOMPARE(world.prompter.prompts.last().caption, QStringLiteral("    提示"));
        QCOMPARE(storedKeys(world.db(), "7").size(), 56);  // the card screen (G18) serves parts sales as well
        // D00 is dropped by the parts preset, so the saved operator must not hold it.
        QVERIFY(!permissions::holds(world.db(), "7", "D00"));
        screen.findChild<QToolButton*>("ToolButton3")->click();  // 全部取消
        QVERIFY(screen.checkedKeys().isEmpty());
        // Reselecting the operator shows the stored rights again.
        screen.selectOperator("100");
        screen.selectOperator("7");
        QCOMPARE(screen.checkedKeys().size(), 56);
    }

    // The softsetup row is set up with older colour forms: zx as hex, yj as a name and zf as a hex
    // value that matches no name.
    void parametersScreenLoadsAndSaves() {
        TestWorld world;
        world.db().exec(
            "update softsetup set tcbf=1, bflj='/srv/backup/', jzrq=0, zx='$000000FF', yj='clBlue', zf='$00123456'");
        ParametersScreen screen;
        auto* day = screen.findChild<QComboBox*>("cbjzrq");
        // The closing-day list holds the 29 choices 0 to 28, so index 28 reads "28" and the stored
        // 0 selects the first entry.
        QCOMPARE(day->count(), 29);
        QCOMPARE(day->itemText(28), QStringLiteral("28"));
        QCOMPARE(day->currentText(), QStringLiteral("0"));
        QVERIFY(screen.findChild<QCheckBox*>("CheckBox1")->isChecked());  // delivered kcbj = 1
        QCOMPARE(screen.findChild<QLineEdit*>("edtbflj")->text(), QStringLiteral("/srv/backup/"));
        // The backup folder panel is shown because tcbf is 1.
        QVERIFY(!screen.findChild<QWidget*>("panbflj")->isHidden());
        // Hex colours of older settings read back; colours show by their
        // Chinese names and keep their stored form.
        QCOMPARE(screen.findChild<QComboBox*>("colzx")->currentText(), QStringLiteral("红色"));
        // The hex text is read in blue-green-red byte order, so '$000000FF' is pure red and is
        // held as the name clRed.
        QCOMPARE(screen.findChild<QComboBox*>("colzx")->currentData().toString(), QStringLiteral("clRed"));
        QCOMPARE(screen.findChild<QComboBox*>("colyj")->currentText(), QStringLiteral("蓝色"));
        QCOMPARE(screen.findChild<QComboBox*>("colzf")->currentText(), QStringLiteral("自定义颜色 #563412"));
        // '$00123456' matches no named colour, so the combo shows its RGB form #563412 and keeps
        // the stored text unchanged as its data.
        QCOMPARE(screen.findChild<QComboBox*>("colzf")->currentData().toString(), QStringLiteral("$00123456"));

        QTemporaryDir other;
        // The pretend folder dialog answers with the queued path; the screen appends a slash to
        // the chosen folder.
        world.files.answers.enqueue(other.path());
        button(screen, QStringLiteral("选择"))->click();
        QCOMPARE(screen.findChild<QLineEdit*>("edtbflj")->text(), other.path() + "/");
        QCOMPARE(world.files.captions.last(), QStringLiteral("请选择维修资料保存路径："));
        day->setCurrentText("15");
        screen.findChild<QCheckBox*>("chcjdjt")->setChecked(true);
        screen.findChild<QLineEdit*>("edttzts")->setText("30");
        button(screen, QStringLiteral("确定"))->click();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("设置保存成功。"));
        const SqlTable row = world.db().select("select * from softsetup");
        QCOMPARE(row.text(0, "bflj"), other.path() + "/");
        QCOMPARE(row.value(0, "jzrq").toInt(), 15);
        QCOMPARE(row.value(0, "jdjt").toInt(), 1);
        QCOMPARE(row.value(0, "tzts").toInt(), 30);
        // zx is written back in its named form clRed, not the hex it was read from, while the
        // unnamed zf keeps its hex text.
        QCOMPARE(row.text(0, "zx"), QStringLiteral("clRed"));
        QCOMPARE(row.text(0, "zf"), QStringLiteral("$00123456"));

        // Without the backup switch the folder is emptied.
        screen.findChild<QCheckBox*>("chcbfts")->setChecked(false);
        button(screen, QStringLiteral("确定"))->click();
        // Unticking the backup switch stores an empty folder and tcbf 0 together.
        QCOMPARE(world.db().scalar("select bflj from softsetup").toString(), QString());
        QCOMPARE(world.db().scalar("select tcbf from softsetup").toInt(), 0);
    }

    // A stored closing day that is not one of 0..28 selects nothing; "确定"
    // then asks for a day and stores nothing, instead of storing 0.
    void closingDayOutOfRangeIsAskedFor_data() {
        // Each value goes straight into the SQL text, so null and the quoted string reach the
        // column as they are.
        QTest::addColumn<QString>("stored");  // SQL literal
        QTest::newRow("31") << "31";
        QTest::newRow("negative") << "-1";
        QTest::newRow("null") << "null";
        QTest::newRow("not a number") << "'abc'";
    }
    void closingDayOutOfRangeIsAskedFor() {
        QFETCH(QString, stored);
        // A quoted text cannot be stored in the server engine's number column, so those rows are
        // skipped there.
        if (onServerEngine() && stored.startsWith(QLatin1Char('\'')))
            QSKIP("a number column of the server engine holds no text");
        TestWorld world;
        QVERIFY_SQL(world.db().exec("update softsetup set jzrq=" + stored + ", tzts=7"));
        // The stored value is kept as a QVariant so the later check also holds when it is null or
        // text.
        const QVariant before = world.db().scalar("select jzrq from softsetup");
        ParametersScreen screen;
        auto* day = screen.findChild<QComboBox*>("cbjzrq");
        // A value outside 0 to 28 matches no entry, so the combo selects nothing (index -1)
        // instead of falling back to 0.
        QCOMPARE(day->currentIndex(), -1);
        screen.findChild<QLineEdit*>("edttzts")->setText("30");
        button(screen, QStringLiteral("确定"))->click();
        // The prompt list must hold only the question for a day: no second message such as a
        // success prompt.
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请选择数据结转日。")});
        QCOMPARE(world.db().scalar("select jzrq from softsetup"), before);
        // The day count typed before the failed save is not written either, so the refusal stops
        // the whole save.
        QCOMPARE(world.db().scalar("select tzts from softsetup").toInt(), 7);

        // With a day chosen the save goes through.
        day->setCurrentText("5");
        button(screen, QStringLiteral("确定"))->click();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("设置保存成功。"));
        QCOMPARE(world.db().scalar("select jzrq from softsetup").toInt(), 5);
        QCOMPARE(world.db().scalar("select tzts from softsetup").toInt(), 30);
    }

    void failedSaveChangesNothing_data() {
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("refuseUpdate");
        QTest::addColumn<QString>("message");
        // A day count that is not an integer fails before writing, and the message quotes the bad
        // text.
        QTest::newRow("day count not a number")
            << "abc" << false << QStringLiteral("维修台帐默认显示天数“abc”不正确：应为整数。");
        QTest::newRow("database refuses") << "10" << true << QStringLiteral("设置保存失败。");
    }
    void failedSaveChangesNothing() {
        QFETCH(QString, days);
        QFETCH(bool, refuseUpdate);
        QFETCH(QString, message);
        TestWorld world;
        if (refuseUpdate)
            refuseWrites(world.db(), QStringLiteral("softsetup"), QStringLiteral("update"));
        SystemParameters p = parameters::load(world.db());
        // The flag is changed from the delivered 1 to 0, so a value of 1 afterwards proves the
        // softcheck write was rolled back or never made.
        p.stockAlarmAtStart = false;  // written first, to softcheck
        p.closingDay = 20;
        p.ledgerDays = days;
        const Outcome saved = parameters::save(world.db(), p);
        QVERIFY(!saved);
        QCOMPARE(saved.message, message);
        QCOMPARE(world.db().scalar("select kcbj from softcheck").toInt(), 1);
        // The closing day asked for here is 20; it stays at the delivered 0 in both cases.
        QCOMPARE(world.db().scalar("select jzrq from softsetup").toInt(), 0);
    }

    void companyScreen() {
        TestWorld world;
        {
            CompanyInfoScreen screen;
            // The number field shows 1001 and is read-only, so it cannot be edited on this screen.
            QCOMPARE(screen.findChild<QLineEdit*>("edtxingh")->text(), QStringLiteral("1001"));
            QVERIFY(screen.findChild<QLineEdit*>("edtxingh")->isReadOnly());
            // A name of only spaces counts as empty: the name is trimmed before the check, and no
            // row is written.
            screen.findChild<QLineEdit*>("edtqymc")->setText("   ");
            button(screen, QStringLiteral("确定"))->click();
            QCOMPARE(world.prompter.lastText(), QStringLiteral("公司名称不能为空。"));
            QCOMPARE(countRows(world.db(), "qyxx"), 0);
            // Closing before anything was saved ends the program.
            screen.reject();
            QCOMPARE(world.shell.endRequests, 1);
        }
        {
            CompanyInfoScreen screen;
            screen.findChild<QLineEdit*>("edtqymc")->setText(QStringLiteral(" 顺达汽修 "));
            screen.findChild<QLineEdit*>("edtdh")->setText("0571-1234");
            button(screen, QStringLiteral("确定"))->click();
            QCOMPARE(world.prompter.lastText(), QStringLiteral("编辑成功。"));
            // After a successful save the screen is destroyed without cancelling, and the end
            // count stays at 1.
            QCOMPARE(world.shell.endRequests, 1);
        }
        QCOMPARE(countRows(world.db(), "qyxx"), 1);
        const SqlTable row = world.db().select("select * from qyxx");
        QCOMPARE(row.text(0, "xingh"), QStringLiteral("1001"));
        // The spaces around the name are trimmed before it is stored.
        QCOMPARE(row.value(0, "qymc").toString(), QStringLiteral("顺达汽修"));
        QCOMPARE(row.value(0, "dh").toString(), QStringLiteral("0571-1234"));
        // A second save updates the one row.
        CompanyInfo info = company::load(world.db());
        info.qymc = QStringLiteral("顺达");
        QVERIFY(company::save(world.db(), info));
        QCOMPARE(countRows(world.db(), "qyxx"), 1);
        QCOMPARE(world.db().scalar("select qymc from qyxx").toString(), QStringLiteral("顺达"));
    }

    void colourTexts_data() {
        QTest::addColumn<QString>("text");
        // An rgb of -1 marks a text that toRgb rejects; written is only checked when the text is
        // read.
        QTest::addColumn<int>("rgb");  // -1: unreadable
        QTest::addColumn<QString>("written");
        QTest::newRow("name") << "clRed" << 0xFF0000 << "clRed";
        // Names match without regard to case and are written back in their listed spelling.
        QTest::newRow("name any case") << "CLBLUE" << 0x0000FF << "clBlue";
        QTest::newRow("hex BGR") << "$000000FF" << 0xFF0000 << "clRed";
        // With blue-green-red byte order, '$00123456' gives red 0x56, green 0x34 and blue 0x12, so
        // 0x563412; no name fits, so it is written back as the same hex.
        QTest::newRow("hex unnamed") << "$00123456" << 0x563412 << "$00123456";
        // The decimal 255 is the same blue-green-red value as '$000000FF', so it also reads as
        // red.
        QTest::newRow("decimal BGR") << "255" << 0xFF0000 << "clRed";
        // The # form is plain RGB, so #123456 is written with its bytes swapped into the
        // blue-green-red hex, '$00563412'.
        QTest::newRow("html form") << "#123456" << 0x123456 << "$00563412";
        // A value whose high byte is not zero is rejected.
        QTest::newRow("system colour") << "$FF000005" << -1 << "";
        QTest::newRow("unknown name") << "clBtnFace" << -1 << "";
        QTest::newRow("empty") << "" << -1 << "";
    }
    void colourTexts() {
        QFETCH(QString, text);
        QFETCH(int, rgb);
        QFETCH(QString, written);
        // An empty optional means the text could not be read; it is compared against rgb before
        // any value is used.
        const std::optional<unsigned> read = colortext::toRgb(text);
        QCOMPARE(read.has_value(), rgb >= 0);
        if (read) {
            QCOMPARE(int(*read), rgb);
            QCOMPARE(colortext::fromRgb(*read), written);
        }
    }
};

QTEST_MAIN(ShellSettingsTest)
#include "test_shell_settings.moc"
