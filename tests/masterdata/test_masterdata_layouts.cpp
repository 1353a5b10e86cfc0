// How the master-data screens sit on a 1366x900 screen with the long entries
// a shop types: every editor fits the screen with its buttons in view, opens
// centred on the main window below its menu bar and shows its code whole; a
// 300-character code-table entry widens no editor and no list; the entries
// have limits, refused with a message naming the field; the warehouse grid
// shows every column without scrolling sideways; the lists' delete question
// names the record.

#include "app/ui/window_placement.h"
#include "masterdata/ui/code_table_dialog.h"
#include "masterdata/ui/customer_screens.h"
#include "masterdata/ui/employee_screens.h"
#include "masterdata/ui/part_screens.h"
#include "masterdata/ui/supplier_screens.h"
#include "masterdata/ui/vehicle_screens.h"
#include "masterdata/ui/warehouse_dialog.h"
#include "support/test_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace {

// Three hundred copies of one character, far past the 50-character limits checked below, so each
// refusal of it reports "现有 300 个". It serves as a code-table entry, as a vehicle's model and
// owner name, and as typed text that must be refused.
const QString longEntry = QString(300, QChar(u'长'));

// The main window the screens stand in: its default size, centred on the
// screen, with a menu bar; `centre` is the screens' parent.
struct Frame {
    QMainWindow window;
    // Created on the heap because setCentralWidget hands it to the window. Editors and dialogs are
    // parented to it, so they open as children of the main window, and their placement is measured
    // against that window.
    QWidget* centre = new QWidget;
    Frame() {
        window.menuBar()->addMenu(QStringLiteral("基础信息"));
        window.setCentralWidget(centre);
        // 1200x760 with the offset below places the window so that its client area is centred in
        // the available area. For a 1366x900 area at 0,0, QRect::center() gives 682,449, so the
        // window moves to 82,69.
        window.resize(1200, 760);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        window.move(area.center() - QPoint(600, 380));
        // Shown before any screen opens, so frame geometry, the menu bar's height and mapToGlobal
        // are real screen values when verifyPlacement reads them.
        window.show();
    }
    // Maps the menu bar's bottom edge, its own point (0, height), to screen coordinates.
    // verifyPlacement requires every dialog's frame top to lie strictly below this y.
    int menuBarBottom() const { return window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())).y(); }
};

// Failure text giving the object name and the frame's size and screen position, so a failed check
// shows where the dialog landed.
QString describe(const QWidget& w) {
    const QRect f = w.frameGeometry();
    return QStringLiteral("%1 %2x%3 at %4,%5").arg(w.objectName()).arg(f.width()).arg(f.height()).arg(f.x()).arg(f.y());
}

// On the screen, below the main window's menu bar, centred on the main
// window, every button it shows inside it.
void verifyPlacement(QDialog& d, const Frame& frame) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Tested against the frame geometry, so the title bar must also lie inside the available area,
    // not only the client area.
    QVERIFY2(area.contains(d.frameGeometry()), qPrintable(describe(d)));
    QVERIFY2(d.frameGeometry().top() > frame.menuBarBottom(), qPrintable(describe(d)));
    const QPoint centre = frame.window.frameGeometry().center();
    // A tolerance of one pixel, because centre() on integer rectangles truncates and an odd width
    // or height leaves the two centres half a pixel apart.
    QVERIFY2(qAbs(d.frameGeometry().center().x() - centre.x()) <= 1, qPrintable(describe(d)));
    QVERIFY2(qAbs(d.frameGeometry().center().y() - centre.y()) <= 1, qPrintable(describe(d)));
    // findChildren searches recursively, so buttons inside nested group boxes and layouts are also
    // checked.
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        // Hidden buttons take no room on screen, so their geometry is not checked.
        if (!b->isVisible())
            continue;
        // The button's origin mapped to screen coordinates, together with its size, gives its
        // on-screen rectangle. For a top-level dialog, geometry() is also in screen coordinates,
        // so the two can be compared directly.
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        QVERIFY2(d.geometry().contains(onScreen), qPrintable(b->text()));
    }
}

// Puts longEntry into the four code tables that the editors' and part list's drop-down lists read.
// Table and column names stand as the schema has them.
void addLongCodeTableEntries(Db& db) {
    insertRow(db, QStringLiteral("modeltab"), {{QStringLiteral("chexing"), longEntry}});
    insertRow(db, QStringLiteral("brandtab"), {{QStringLiteral("chexi"), longEntry}});
    insertRow(db, QStringLiteral("pptab"), {{QStringLiteral("pinpai"), longEntry}});
    insertRow(db, QStringLiteral("cdtab"), {{QStringLiteral("parea"), longEntry}});
}

// Turns a data-row name into a shown editor in the mode under test. Any kind not matched above
// falls through to EmployeeEditor in New mode, which is how the "employee" row is served.
std::unique_ptr<RecordEditor> makeEditor(const QString& kind, QWidget* parent) {
    if (kind == QLatin1String("part")) {
        auto e = std::make_unique<PartEditor>(parent);
        e->setMode(PartEditor::Mode::ListNew);
        return e;
    }
    if (kind == QLatin1String("vehicle") || kind == QLatin1String("vehicle edit")) {
        auto e = std::make_unique<VehicleEditor>(parent);
        e->setMode(kind == QLatin1String("vehicle") ? VehicleEditor::Mode::ListNew : VehicleEditor::Mode::ListEdit);
        // Only "vehicle edit" loads a record, with longEntry as both the model and the owner name.
        // This checks that opening an existing record holding long text also leaves the editor's
        // size unchanged.
        if (kind == QLatin1String("vehicle edit"))
            e->setRecord({{QStringLiteral("cpcode"), QStringLiteral("浙A12345")},
                          {QStringLiteral("model"), longEntry},
                          {QStringLiteral("khcode"), QStringLiteral("KH_1")},
                          {QStringLiteral("khmc"), longEntry}});
        return e;
    }
    if (kind == QLatin1String("customer")) {
        auto e = std::make_unique<CustomerEditor>(parent);
        e->setMode(CustomerEditor::Mode::ListNew);
        return e;
    }
    if (kind == QLatin1String("supplier")) {
        auto e = std::make_unique<SupplierEditor>(parent);
        e->setMode(SupplierEditor::Mode::ListNew);
        return e;
    }
    auto e = std::make_unique<EmployeeEditor>(parent);
    e->setMode(EmployeeEditor::Mode::New);
    return e;
}

}  // namespace

class MasterdataLayoutsTest : public QObject {
    Q_OBJECT

private slots:
    void editorsFitTheScreen_data() {
        QTest::addColumn<QString>("kind");
        // Only customer and supplier rows name a code field, "edtbh". The other editors get an
        // empty string and skip the width check.
        QTest::addColumn<QString>("codeField");  // shown whole; empty: none to look at
        for (const char* kind : {"part", "vehicle", "vehicle edit", "customer", "supplier", "employee"})
            QTest::newRow(kind) << QString::fromLatin1(kind)
                                << (QByteArray(kind) == "customer" || QByteArray(kind) == "supplier"
                                        ? QStringLiteral("edtbh")
                                        : QString());
    }

    void editorsFitTheScreen() {
        QFETCH(QString, kind);
        QFETCH(QString, codeField);
        // Filled in the first scope, then compared after the second world is built with the long
        // code-table entries.
        int plainWidth = 0;
        {
            // A world without the long entries gives the editor's natural width. World, frame and
            // editor all end with this block, so nothing from the first build reaches the second.
            TestWorld world;
            Frame frame;
            std::unique_ptr<RecordEditor> plain = makeEditor(kind, frame.centre);
            plain->show();
            plainWidth = plain->frameGeometry().width();
        }
        TestWorld world;
        addLongCodeTableEntries(world.db());
        Frame frame;
        std::unique_ptr<RecordEditor> editor = makeEditor(kind, frame.centre);
        editor->show();
        // Placement is checked on the editor built with long entries, the case most likely to push
        // it off the screen or its buttons out of view.
        verifyPlacement(*editor, frame);
        // The long entries in its lists widen nothing.
        QCOMPARE(editor->frameGeometry().width(), plainWidth);
        if (!codeField.isEmpty()) {
            auto* code = editor->findChild<QLineEdit*>(codeField);
            // The code must already hold text after show, so the width check below cannot pass on
            // an empty field.
            QVERIFY(!code->text().isEmpty());
            // Eight pixels beyond the text's advance leave room for the line edit's frame and
            // inner margins. A narrower field would clip the code.
            QVERIFY2(code->width() >= code->fontMetrics().horizontalAdvance(code->text()) + 8,
                     qPrintable(code->text()));
        }
    }

    void partListFiltersKeepTheirRoom() {
        TestWorld world;
        addLongCodeTableEntries(world.db());
        Frame frame;
        // The list becomes the window's central widget. processEvents lets its layout settle
        // before any size is read.
        auto* list = new PartListScreen;
        frame.window.setCentralWidget(list);
        QApplication::processEvents();
        // The list's smallest sensible width must still fit the 1200-pixel main window.
        QVERIFY(list->minimumSizeHint().width() <= frame.window.width());
        for (const char* name : {"edtpjh", "edtpjm"})
            QVERIFY2(list->filterField(QLatin1String(name))->width() >= placement::widthForCharacters(list, 6), name);
        for (const char* name : {"cbcx", "cbcxing", "cbcd"})
            QVERIFY2(list->filterField(QLatin1String(name))->width() < placement::widthForCharacters(list, 12), name);
    }

    void codeTableEntriesHaveALimit_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("remark");
        // An empty message means the entry is expected to be added with no prompt.
        QTest::addColumn<QString>("message");  // empty: added
        const QString fifty(50, QChar(u'车'));
        QTest::newRow("entry of 50") << "TJB_chexingFrm" << fifty << ""
                                     << "";
        // Fifty characters plus one gives 51, one past the limit, so the refusal counts 51.
        QTest::newRow("entry of 51") << "TJB_chexingFrm" << fifty + "型"
                                     << ""
                                     << "“车型名称”太长：最多 50 个字符，现有 51 个。";
        QTest::newRow("entry of 300") << "TJB_chexingFrm" << longEntry << ""
                                      << "“车型名称”太长：最多 50 个字符，现有 300 个。";
        // TJB_ppFrm also has a remark field, edtsm, whose limit is 100. These two rows test that
        // field with a short, valid name.
        QTest::newRow("remark of 100") << "TJB_ppFrm"
                                       << "大众" << QString(100, QChar(u'说')) << "";
        QTest::newRow("remark of 101") << "TJB_ppFrm"
                                       << "大众" << QString(101, QChar(u'说'))
                                       << "“备注说明”太长：最多 100 个字符，现有 101 个。";
        // The quick-add dialog applies the same 50-character limit as the full code-table dialog.
        QTest::newRow("quick add of 300") << "TJB_cxingzjFrm" << longEntry << ""
                                          << "“车型名称”太长：最多 50 个字符，现有 300 个。";
    }

    void codeTableEntriesHaveALimit() {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, remark);
        QFETCH(QString, message);
        TestWorld world;
        Frame frame;
        // The dialog is built from the description looked up by its name, so the table and fields
        // under test come from that description, not from the test.
        CodeTableDialog d(codetables::description(dialog), frame.centre);
        d.show();
        const CodeTableDescription& description = d.description();
        // Counting first lets the check below require exactly one new row on success and none on
        // refusal.
        const int before = countRows(world.db(), description.table);
        // The first described field is where the name is typed.
        setText(&d, description.fields[0].objectName, name);
        if (!remark.isEmpty())
            setText(&d, QStringLiteral("edtsm"), remark);
        d.addClicked();
        // The prompter records every message shown. A successful add must show none, and a refusal
        // exactly the one naming the field.
        QCOMPARE(world.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(countRows(world.db(), description.table), before + (message.isEmpty() ? 1 : 0));
        // Placement is checked after the add, so a refusal message does not leave the dialog moved
        // or resized.
        verifyPlacement(d, frame);
    }

    void editorsRefuseLongEntriesNamingTheField() {
        TestWorld world;
        Frame frame;
        {
            CustomerEditor editor(frame.centre);
            editor.setMode(CustomerEditor::Mode::ListNew);
            editor.show();
            setText(&editor, QStringLiteral("edtmc"), longEntry);
            // One hundred characters is within the address limit, so the only message expected is
            // about the name, and the address check cannot mask it.
            setText(&editor, QStringLiteral("edtdz"), QString(100, QChar(u'路')));  // an address takes 100
            click(&editor, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.texts(),
                     QStringList{QStringLiteral("“客户名称”太长：最多 50 个字符，现有 300 个。")});
            // Nothing is written to khinfo when any field is refused.
            QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 0);
        }
        // Cleared so the vehicle editor's check sees only its own messages.
        world.prompter.clear();
        {
            // The vehicle's owner, typed in the editor's own group, is checked too.
            VehicleEditor editor(frame.centre);
            editor.setMode(VehicleEditor::Mode::ListNew);
            editor.show();
            // A valid plate, so the owner's name is the only field that can be refused.
            setText(&editor, QStringLiteral("edtcp"), QStringLiteral("浙A12345"));
            setText(&editor, QStringLiteral("edtkhmc"), longEntry);
            click(&editor, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.texts(),
                     QStringList{QStringLiteral("“客户名称”太长：最多 50 个字符，现有 300 个。")});
            QCOMPARE(countRows(world.db(), QStringLiteral("carinfo")), 0);
        }
    }

    void warehouseGridShowsEveryColumn() {
        TestWorld world;
        // Three depots. The first has a 50-character name, and all three have an upper amount of
        // 999999.99, which fills the grid with the widest values it can show.
        for (int code = 1; code <= 3; ++code)
            insertRow(world.db(), QStringLiteral("depot"),
                      {{QStringLiteral("kfcode"), code},
                       {QStringLiteral("kfname"), code == 1 ? QString(50, QChar(u'库')) : QStringLiteral("总库")},
                       {QStringLiteral("ks_je"), 0},
                       {QStringLiteral("js_je"), 999999.99},
                       {QStringLiteral("xsjjv"), 1.35},
                       {QStringLiteral("pfjjv"), 1.2},
                       {QStringLiteral("lljjv"), 1.1},
                       {QStringLiteral("dljjv"), 1.5}});
        Frame frame;
        WarehouseDialog d(frame.centre);
        d.show();
        verifyPlacement(d, frame);
        QHeaderView* header = d.grid()->horizontalHeader();
        // The header's length is the sum of the visible section widths. If that sum fits the
        // viewport, the grid needs no sideways scrolling.
        QVERIFY2(header->length() <= d.grid()->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(d.grid()->viewport()->width())));
        int shown = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            ++shown;
            const QString caption = d.grid()->model()->headerData(i, Qt::Horizontal).toString();
            // Each visible column must be at least as wide as its caption's text, so no caption is
            // cut.
            QVERIFY2(header->sectionSize(i) >= header->fontMetrics().horizontalAdvance(caption), qPrintable(caption));
        }
        // The grid must show exactly eight columns, so hiding a column to make the others fit
        // fails here.
        QCOMPARE(shown, 8);
    }

    void deleteQuestionNamesTheRecord_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("question");
        QTest::newRow("customer") << "customer"
                                  << "确定删除客户“张三汽修”吗？";
        QTest::newRow("supplier") << "supplier"
                                  << "确定删除供应商“华夏汽配”吗？";
        QTest::newRow("supplier with a payable") << "supplier with a payable"
                                                 << "此供应商已有进货、采购单据或未结清的应付款，删除后将影响以往数据的"
                                                    "查询，\r\r确定删除供应商“华夏汽配”吗？";
        QTest::newRow("employee") << "employee"
                                  << "确定删除员工“李四”吗？";
        QTest::newRow("part") << "part"
                              << "确定删除配件“P1 机油滤清器”吗？";
        QTest::newRow("vehicle") << "vehicle"
                                 << "确定删除车辆“浙A12345”吗？";
    }

    void deleteQuestionNamesTheRecord() {
        QFETCH(QString, kind);
        QFETCH(QString, question);
        TestWorld world;
        // Each kind gets one record and its list screen, so every row below deletes the only row
        // shown.
        std::unique_ptr<ListScreen> list;
        if (kind == QLatin1String("customer")) {
            addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三汽修"));
            list = std::make_unique<CustomerListScreen>();
        } else if (kind.startsWith(QLatin1String("supplier"))) {
            addSupplier(world.db(), QStringLiteral("G1"), QStringLiteral("华夏汽配"));
            // A cw_yfkmx row for G1 with qkjine 100 and jqbj 0. With it, the supplier list's
            // question must carry the warning shown in the expected text.
            if (kind.endsWith(QLatin1String("payable")))
                insertRow(world.db(), QStringLiteral("cw_yfkmx"),
                          {{QStringLiteral("yf_no"), QStringLiteral("YF1")},
                           {QStringLiteral("gcode"), QStringLiteral("G1")},
                           {QStringLiteral("qkjine"), 100},
                           {QStringLiteral("jqbj"), 0}});
            list = std::make_unique<SupplierListScreen>();
        } else if (kind == QLatin1String("employee")) {
            addEmployee(world.db(), 1001, QStringLiteral("李四"));
            list = std::make_unique<EmployeeListScreen>();
        } else if (kind == QLatin1String("part")) {
            addPart(world.db(), QStringLiteral("P1"), QStringLiteral("国产"),
                    {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}});
            list = std::make_unique<PartListScreen>();
        } else {
            // The customer is added first so that the vehicle's owner code, KH_1, names an
            // existing customer.
            addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三汽修"));
            addVehicle(world.db(), QStringLiteral("浙A12345"), QStringLiteral("KH_1"));
            list = std::make_unique<VehicleListScreen>();
        }
        list->show();
        QCOMPARE(list->rowCount(), 1);
        // The prompter answers the "list.delete" question with no. The question is still recorded,
        // and the row must survive.
        world.prompter.expect(QStringLiteral("list.delete"), false);
        list->deleteRecord();
        QCOMPARE(world.prompter.texts(), QStringList{question});
        // Declining leaves the record in place.
        QCOMPARE(list->rowCount(), 1);
    }
};

// runOnScreen runs the test class on a screen of the given size, so the placement checks measure
// against 1366x900.
int main(int argc, char* argv[]) {
    // A 1366x900 screen, the size the layouts are made for.
    return runOnScreen<MasterdataLayoutsTest>(argc, argv, 1366, 900);
}

#include "test_masterdata_layouts.moc"
