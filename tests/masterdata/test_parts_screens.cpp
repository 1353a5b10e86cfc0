// The parts catalogue screens driven through their widgets: the stock-in
// mode's prices and hand-over, the name limit while typing, the mnemonic
// code switch, the catalogue's in-use filter and delete refusal, and the key
// change from the editor with its write-back.

#include "masterdata/parts.h"
#include "masterdata/ui/key_change_dialog.h"
#include "masterdata/ui/part_screens.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Types text key by key, as a person (or an input method) would.
void typeText(QWidget* target, const QString& text) {
    // Each character is sent as its own press and release that carry only text and no key code, so
    // the widget sees typed input, not a setText call. Handlers that run on each keystroke, such
    // as the name limit and the code derivation checked below, therefore run as they would for a
    // user.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// Finds a line edit anywhere under root by its object name, and gives null when no such child
// exists.
QLineEdit* edit(QWidget* root, const QString& name) { return root->findChild<QLineEdit*>(name); }

}  // namespace

// Each private slot runs as one test case and opens with its own TestWorld, whose database both
// the helpers and the screens read and write.
class PartScreensTest : public QObject {
    Q_OBJECT

private slots:
    void stockInModeDerivesPricesAndHandsOverTheLine() {
        TestWorld world;
        // The warehouse's first row is the band above the cost; the band that
        // holds the cost has no claim factor, so the typed claim price stays.
        insertRow(world.db(), QStringLiteral("depot"),
                  {{QStringLiteral("kfcode"), 3},
                   {QStringLiteral("kfname"), QStringLiteral("总库")},
                   {QStringLiteral("ks_je"), 100},
                   {QStringLiteral("js_je"), 999999},
                   {QStringLiteral("xsjjv"), 9},
                   {QStringLiteral("pfjjv"), 9},
                   {QStringLiteral("lljjv"), 9},
                   {QStringLiteral("dljjv"), 9}});
        // This row is the band from 0 to 99.99 that holds the typed cost of 10, so retail becomes
        // 10 × 1.5 = 15 and pfj becomes 10 × 1.2 = 12. Had the first row's factor of 9 been used,
        // those fields would read 90.
        insertRow(world.db(), QStringLiteral("depot"),
                  {{QStringLiteral("kfcode"), 3},
                   {QStringLiteral("kfname"), QStringLiteral("总库")},
                   {QStringLiteral("ks_je"), 0},
                   {QStringLiteral("js_je"), 99.99},
                   {QStringLiteral("xsjjv"), 1.5},
                   {QStringLiteral("pfjjv"), 1.2},
                   {QStringLiteral("lljjv"), 1.1},
                   {QStringLiteral("dljjv"), 0}});
        // Supplies the 北京 entry that the origin combo selects below; without it findText would
        // return -1.
        insertRow(world.db(), QStringLiteral("cdtab"), {{QStringLiteral("parea"), QStringLiteral("北京")}});
        PartEditor editor;
        // StockInNew with a warehouse of code 3 ties the price bands to the depot rows with kfcode
        // 3. The saved line then goes to the write-back while the editor stays open.
        editor.setMode(PartEditor::Mode::StockInNew);
        editor.setStockInWarehouse(3, QStringLiteral("总库"));
        parts::NewPartLine handed;
        editor.setStockInLineWriteBack([&](const parts::NewPartLine& s) { handed = s; });
        editor.show();
        // A new stock-in part starts with a cost of 0.
        QCOMPARE(fieldText(&editor, QStringLiteral("edtcbj")), QStringLiteral("0"));
        auto* origin = editor.findChild<QComboBox*>(QStringLiteral("cbcd"));
        // Item 0 of the origin combo is the entry for adding a new origin, ahead of the stored
        // origins.
        QCOMPARE(origin->itemText(0), QStringLiteral("...< 新增 >..."));
        setText(&editor, QStringLiteral("edtbh"), QStringLiteral("P100"));
        setText(&editor, QStringLiteral("edtmc"), QStringLiteral("机油滤清器"));
        origin->setCurrentIndex(origin->findText(QStringLiteral("北京")));
        setText(&editor, QStringLiteral("edtspj"), QStringLiteral("7"));
        setText(&editor, QStringLiteral("edtcbj"), QStringLiteral("10"));
        // applyCostPrices reads the cost now in edtcbj, so it must follow the setText of 10. The
        // checks after it show that only the band's nonzero factors overwrite fields.
        editor.applyCostPrices();
        QCOMPARE(fieldText(&editor, QStringLiteral("edtlsj")), QStringLiteral("15"));
        QCOMPARE(fieldText(&editor, QStringLiteral("edtpfj")), QStringLiteral("12"));
        QCOMPARE(fieldText(&editor, QStringLiteral("edtspj")), QStringLiteral("7"));
        // SpeedButton1 saves. No prompt is raised, the callback receives the line as texts, and
        // the part row is stored with the derived prices.
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.texts(), QStringList());
        QCOMPARE(handed.pjcode, QStringLiteral("P100"));
        QCOMPARE(handed.warehouse, QStringLiteral("总库"));
        QCOMPARE(handed.price, QStringLiteral("10"));
        QCOMPARE(handed.retail, QStringLiteral("15"));
        QCOMPARE(handed.claim, QStringLiteral("7"));
        // No quantity was typed, so the handed line carries "0".
        QCOMPARE(handed.quantity, QStringLiteral("0"));
        QVERIFY(editor.isVisible());  // stays open behind the line editor
        // Exactly one matching pjdata row proves the part was stored with lsj 15, pfj 12 and spj
        // 7, not only handed over.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata"),
                           QStringLiteral("pjcode='P100' and lsj=15 and pfj=12 and spj=7")),
                 1);
    }

    // A cost the stock-in averaged to many decimals survives an edit of
    // another field: the editor shows and saves every digit.
    void editingKeepsTheFullCost() {
        TestWorld world;
        addPart(world.db(), QStringLiteral("P1"), QStringLiteral("北京"),
                {{QStringLiteral("costprice"), 10.123456789}, {QStringLiteral("weight"), 0.00012345}});
        PartEditor editor;
        editor.setMode(PartEditor::Mode::ListEdit);
        // setRecord takes row 0 of the byKey lookup as a map, so the editor starts from the stored
        // values: a cost with nine decimals and a weight of 0.00012345.
        editor.setRecord(parts::byKey(world.db(), QStringLiteral("P1"), QStringLiteral("北京")).rowMap(0));
        editor.show();
        QCOMPARE(fieldText(&editor, QStringLiteral("edtcbj")), QStringLiteral("10.123456789"));
        setText(&editor, QStringLiteral("edtlsj"), QStringLiteral("20"));
        // Only lsj was changed. After acceptance, costprice and weight read back exactly as
        // inserted, so neither was rounded on display or on save.
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.texts(), QStringList());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const SqlTable row = parts::byKey(world.db(), QStringLiteral("P1"), QStringLiteral("北京"));
        QCOMPARE(row.number(0, QStringLiteral("lsj")), 20.0);
        QCOMPARE(row.number(0, QStringLiteral("costprice")), 10.123456789);
        QCOMPARE(row.number(0, QStringLiteral("weight")), 0.00012345);
    }

    void nameLimitAndMnemonicCode() {
        TestWorld world;
        PartEditor editor;
        editor.setMode(PartEditor::Mode::ListNew);
        editor.show();
        auto* pinyin = editor.findChild<QCheckBox*>(QStringLiteral("chczbm"));
        // The box starts unchecked. Its click changes parts::pinyinCodeSwitch, so the setting is
        // held outside this editor.
        QVERIFY(!pinyin->isChecked());
        pinyin->click();
        QVERIFY(parts::pinyinCodeSwitch());
        QLineEdit* name = edit(&editor, QStringLiteral("edtmc"));
        name->setFocus();
        // With the switch on, typing the name fills edtbh with its mnemonic code: 机油 gives JY.
        typeText(name, QStringLiteral("机油"));
        QCOMPARE(fieldText(&editor, QStringLiteral("edtbh")), QStringLiteral("JY"));
        name->clear();
        // Twenty-six copies of U+6CB9 are typed and only 25 stay, so the limit takes effect on the
        // keystroke itself.
        typeText(name, QString(26, QChar(0x6CB9)));
        QCOMPARE(name->text(), QString(25, QChar(0x6CB9)));
        // Turning the switch off again clears edtbh.
        pinyin->click();
        QVERIFY(!parts::pinyinCodeSwitch());
        QCOMPARE(fieldText(&editor, QStringLiteral("edtbh")), QString());
    }

    void catalogueFiltersAndRefusesDelete() {
        TestWorld world;
        addPart(world.db(), QStringLiteral("P1"), QStringLiteral("北京"), {{QStringLiteral("costprice"), 8.5}});
        addPart(world.db(), QStringLiteral("P2"), QStringLiteral("北京"),
                {{QStringLiteral("useys"), QStringLiteral("否")}, {QStringLiteral("costprice"), 8.5}});
        // This stock-in line in rkmx for P1 is what makes P1's deletion refused.
        insertRow(
            world.db(), QStringLiteral("rkmx"),
            {{QStringLiteral("pjcode"), QStringLiteral("P1")}, {QStringLiteral("parea"), QStringLiteral("北京")}});
        PartListScreen list;
        list.show();
        // P2 has useys 否 and stays hidden while chc is unchecked. Only P1 counts, and the status
        // text shows that same count.
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.statusText(), QStringLiteral("配件资料记录数：1 条。"));
        list.findChild<QCheckBox*>(QStringLiteral("chc"))->setChecked(true);
        // Checking chc refilters at once and shows P2 as well.
        QCOMPARE(list.rowCount(), 2);
        // A part with stock-in lines is refused before any question.
        QVERIFY(list.locatePart(QStringLiteral("P1"), QStringLiteral("北京")));
        // deleteRecord acts on the row that locatePart selected.
        list.deleteRecord();
        QCOMPARE(world.prompter.lastText(), parts::msg::hasStockIn());
        QCOMPARE(world.prompter.questionIds(), QStringList());
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata")), 2);
        QVERIFY(list.locatePart(QStringLiteral("P2"), QStringLiteral("北京")));
        // P2 has no stock-in lines, so deleting it asks the list.delete question. Answered yes,
        // the row goes and the grid drops to 1.
        world.prompter.expect(QStringLiteral("list.delete"), true);
        list.deleteRecord();
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata")), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata"), QStringLiteral("pjcode='P2'")), 0);
        QCOMPARE(list.rowCount(), 1);
    }

    void keyChangeFromTheEditorWritesBack() {
        TestWorld world;
        addPart(world.db(), QStringLiteral("OLD"), QStringLiteral("北京"), {{QStringLiteral("costprice"), 8.5}});
        // This bjmx row under OLD/北京 shows whether the key change carries dependent rows over to
        // the new key.
        insertRow(
            world.db(), QStringLiteral("bjmx"),
            {{QStringLiteral("pjcode"), QStringLiteral("OLD")}, {QStringLiteral("parea"), QStringLiteral("北京")}});
        // Gives the key-change dialog a second area, 上海, to choose.
        insertRow(world.db(), QStringLiteral("cdtab"), {{QStringLiteral("parea"), QStringLiteral("上海")}});
        PartEditor editor;
        editor.setMode(PartEditor::Mode::ListEdit);
        editor.setRecord(parts::byKey(world.db(), QStringLiteral("OLD"), QStringLiteral("北京")).rowMap(0));
        QStringList written;
        editor.setPartWriteBack([&](const QString& code, const QString& area, const QString& cost) {
            written << code + QLatin1Char('/') + area + QLatin1Char('/') + cost;
        });
        editor.show();
        // In ListEdit mode the save button reads 确定 and edtbh is disabled, so the key can change
        // only through the spbxgbh dialog.
        QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->text(), QStringLiteral("确定"));
        QVERIFY(!edit(&editor, QStringLiteral("edtbh"))->isEnabled());
        QCOMPARE(fieldText(&editor, QStringLiteral("edtcbj")), QStringLiteral("8.5"));
        // The handler runs on the dialog with this name when the click below opens it. pending()
        // reading 0 afterwards shows that it ran.
        world.dialogs.expect<PartKeyChangeDialog>(QStringLiteral("TJB_xgbmFrm"), [](PartKeyChangeDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("JB_xgbmFrm"));
            QCOMPARE(fieldText(&dialog, QStringLiteral("edtbh")), QStringLiteral("OLD"));
            setText(&dialog, QStringLiteral("edtxbh"), QStringLiteral("NEW"));
            auto* area = dialog.findChild<QComboBox*>(QStringLiteral("cbxcd"));
            QVERIFY(area);
            area->setCurrentIndex(area->findText(QStringLiteral("上海")));
            click(&dialog, QStringLiteral("SpeedButton1"));
        });
        click(&editor, QStringLiteral("spbxgbh"));
        QCOMPARE(world.dialogs.pending(), 0);
        // The write-back fires once with the new code, the new area and the cost as text. The
        // editor's code and area fields then follow it.
        QCOMPARE(written, QStringList{QStringLiteral("NEW/上海/8.5")});
        QCOMPARE(fieldText(&editor, QStringLiteral("edtbh")), QStringLiteral("NEW"));
        QCOMPARE(fieldText(&editor, QStringLiteral("cbcd")), QStringLiteral("上海"));
        QCOMPARE(countRows(world.db(), QStringLiteral("bjmx"), QStringLiteral("pjcode='NEW' and parea='上海'")), 1);

        // Saving afterwards changes the renamed part.
        setText(&editor, QStringLiteral("edtlsj"), QStringLiteral("1.2.3"));
        // "1.2.3" is not a number, so the save is refused with a message that quotes the typed
        // text.
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("零售价“1.2.3”不是有效的数字。"));
        setText(&editor, QStringLiteral("edtlsj"), QStringLiteral("12"));
        // After the correction the save is accepted and lands on NEW/上海, so the editor now works
        // on the renamed key.
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(
            countRows(world.db(), QStringLiteral("pjdata"), QStringLiteral("pjcode='NEW' and parea='上海' and lsj=12")),
            1);
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot in turn.
QTEST_MAIN(PartScreensTest)
#include "test_parts_screens.moc"
