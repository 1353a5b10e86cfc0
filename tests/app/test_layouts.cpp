// The shared screen mechanisms on a 1366x900 screen, the smallest the
// program is laid out for: a record editor fits the screen with its buttons
// in view whatever its entries hold, lays many fields out in two columns and
// opens centred on the main window; a list with a long entry never widens
// its window; a text longer than its field's limit is refused with a message
// naming the field; a list's delete question names the record.

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "app/ui/window_placement.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Three hundred copies of one wide character, far past the 50-character standard limit the
// messages below report, used to try to stretch fields, lists and dialogs.
const QString longEntry = QString(300, QChar(u'长'));

// An editor of `fields` text fields ("名称1：" ... in columns c1 ...) and one
// list of entries (column kind), counting its saves.
class StandInEditor : public RecordEditor {
    Q_OBJECT
public:
    // Adds fields 1 to fields in order, then the list, then the two buttons; the tests rely on the
    // columns c1 to cN and kind and on the button names SpeedButton1 and SpeedButton2. The list
    // starts on its first entry, or on an empty value when entries is empty.
    StandInEditor(QWidget* parent, int fields, const QStringList& entries) : RecordEditor(parent) {
        setObjectName(QStringLiteral("StandInEditor"));
        for (int i = 1; i <= fields; ++i)
            addText(QStringLiteral("edt%1").arg(i), QStringLiteral("名称%1：").arg(i), QStringLiteral("c%1").arg(i));
        addChoice(QStringLiteral("cbkind"), QStringLiteral("类别："), QStringLiteral("kind"), entries,
                  entries.value(0));
        addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                   QStringLiteral("取消"));
    }
    // Raised only by save, so the tests read it to tell whether the editor got past its checks and
    // saved (1) or refused (0).
    int saves = 0;
    using RecordEditor::setLengthLimit;

protected:
    // Stores nothing; returning true lets the base treat the save as done, and the count is the
    // only trace that it ran.
    bool save() override {
        ++saves;
        return true;
    }
};

// The main window the dialogs belong to: its default size, centred on the
// screen, with a menu bar and a central widget to be a dialog's parent.
struct Frame {
    QMainWindow window;
    // Handed to setCentralWidget below, so the window owns it; dialogs given it as parent belong
    // to the main window.
    QWidget* centre = new QWidget;
    Frame() {
        window.menuBar()->addMenu(QStringLiteral("基础信息"));
        window.setCentralWidget(centre);
        window.resize(1200, 760);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Subtracting half of the 1200x760 size from the centre of the available area puts the
        // window's middle on the screen's middle.
        window.move(area.center() - QPoint(600, 380));
        window.show();
    }
};

// Frame size and position, used as the failure text so that a failed check shows where the dialog
// actually landed.
QString describe(const QWidget& w) {
    const QRect f = w.frameGeometry();
    return QStringLiteral("%1x%2 at %3,%4").arg(f.width()).arg(f.height()).arg(f.x()).arg(f.y());
}

// The dialog lies on the screen and shows its buttons whole.
void verifyOnScreen(QDialog& d) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole frame, title bar included, must lie inside the available area, not just the client
    // part.
    QVERIFY2(area.contains(d.frameGeometry()), qPrintable(describe(d)));
    for (const char* name : {"SpeedButton1", "SpeedButton2"}) {
        auto* b = d.findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(b && b->isVisible());
        // The button's rectangle in global coordinates: its top-left mapped to the screen, with
        // its own size.
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        // Both inside the dialog's client rectangle and inside the screen, so a button pushed past
        // the dialog's bottom edge fails here even when the dialog itself fits.
        QVERIFY2(d.geometry().contains(onScreen) && area.contains(onScreen), name);
    }
}

// Position of w's top-left in the coordinates of in, so that widgets in different nested layouts
// can be compared.
QPoint topLeftOf(QWidget* w, QWidget* in) { return w->mapTo(in, QPoint(0, 0)); }

}  // namespace

class LayoutsTest : public QObject {
    Q_OBJECT

private slots:
    // The rows put a 300-character value in each place that could widen the dialog: typed text,
    // the chosen list entry and an entry that is only offered, beside plain few and many field
    // cases.
    void editorFitsTheScreenWithItsButtons_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("text");         // typed into the first field
        QTest::addColumn<QStringList>("entries");  // the list's entries, the first chosen
        QTest::newRow("few fields") << 3 << QString() << QStringList{QStringLiteral("是"), QStringLiteral("否")};
        QTest::newRow("many fields") << 24 << QString() << QStringList{QStringLiteral("是")};
        QTest::newRow("300-character text") << 16 << longEntry << QStringList{QStringLiteral("是")};
        QTest::newRow("300-character list entry chosen") << 16 << QString() << QStringList{longEntry};
        QTest::newRow("300-character list entry offered")
            << 16 << QString() << QStringList{QStringLiteral("是"), longEntry};
    }

    void editorFitsTheScreenWithItsButtons() {
        QFETCH(int, fields);
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        TestWorld world;
        Frame frame;
        StandInEditor editor(frame.centre, fields, entries);
        // An empty text leaves the first field empty; the long-text row puts the 300 characters
        // into c1.
        editor.setValue(QStringLiteral("c1"), text);
        editor.show();
        verifyOnScreen(editor);
        // A long text or entry widens nothing: the same editor with short ones
        // is as wide.
        StandInEditor plain(frame.centre, fields, {QStringLiteral("是")});
        // Same field count with one short entry, so the only difference from editor is the long
        // text or entry.
        plain.show();
        // Equal widths show that the long content does not set the dialog's width.
        QCOMPARE(editor.frameGeometry().width(), plain.frameGeometry().width());
        // An absolute bound as well, so two editors that are equally too wide still fail.
        QVERIFY2(editor.frameGeometry().width() < 900, qPrintable(describe(editor)));
    }

    // perColumn is the index into the entries (fields, then the kind list) where the right column
    // starts: 7 fields make 8 entries, 4 per column; 16 fields make 17, with 9 on the left.
    void manyFieldsStandInTwoColumns_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("perColumn");  // 0: one column
        QTest::newRow("six fields and a list: one column") << 6 << 0;
        QTest::newRow("seven fields and a list: two columns") << 7 << 4;
        QTest::newRow("sixteen fields and a list: two columns") << 16 << 9;
    }

    void manyFieldsStandInTwoColumns() {
        QFETCH(int, fields);
        QFETCH(int, perColumn);
        TestWorld world;
        Frame frame;
        StandInEditor editor(frame.centre, fields, {QStringLiteral("是")});
        editor.show();
        QList<QWidget*> entries;
        for (int i = 1; i <= fields; ++i)
            entries << editor.field(QStringLiteral("c%1").arg(i));
        entries << editor.field(QStringLiteral("kind"));
        // The x of the first entry; in the one-column case every entry has to start at it.
        const int left = topLeftOf(entries[0], &editor).x();
        if (perColumn == 0) {
            for (QWidget* w : entries)
                QCOMPARE(topLeftOf(w, &editor).x(), left);
            return;
        }
        // Down the left column, then on at the top of the right one: the
        // reading order is the Tab order.
        for (int i = 1; i < entries.size(); ++i) {
            const QPoint at = topLeftOf(entries[i], &editor);
            const QPoint before = topLeftOf(entries[i - 1], &editor);
            // The first entry of the right column: further right than the previous entry by more
            // than an entry's width, and level with the very first entry.
            if (i == perColumn) {
                // The index as failure text tells which entry broke the layout.
                QVERIFY2(at.x() > before.x() + entries[0]->width(), qPrintable(QString::number(i)));
                QCOMPARE(at.y(), topLeftOf(entries[0], &editor).y());
            } else {
                // Inside a column each entry sits below the previous one at the same x.
                QCOMPARE(at.x(), before.x());
                QVERIFY(at.y() > before.y());
            }
        }
        // Walks the focus chain from the last left-column entry, skipping widgets without Tab
        // focus such as labels, to find where Tab goes next.
        QWidget* next = entries[perColumn - 1]->nextInFocusChain();
        while (next && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        // Tab must go from the bottom of the left column to the top of the right one, matching the
        // reading order.
        QCOMPARE(next, entries[perColumn]);
        // Each caption stays beside its entry.
        for (QLabel* label : editor.findChildren<QLabel*>()) {
            // Only labels tied to an entry are captions; other labels are skipped.
            if (!label->buddy())
                continue;
            // Dividing by 4 counts both tops as one row when they fall in the same 4-pixel band,
            // e.g. 40 and 43 both give 10.
            QCOMPARE(topLeftOf(label, &editor).y() / 4, topLeftOf(label->buddy(), &editor).y() / 4);
            // The caption sits left of its entry.
            QVERIFY(topLeftOf(label, &editor).x() < topLeftOf(label->buddy(), &editor).x());
        }
    }

    void editorOpensCentredOnTheMainWindow_data() {
        QTest::addColumn<bool>("withParent");
        QTest::newRow("opened from a screen of the main window") << true;
        // Without a parent the editor has no link to the frame, yet the check still expects the
        // main window's centre.
        QTest::newRow("opened without a parent") << false;
    }

    void editorOpensCentredOnTheMainWindow() {
        QFETCH(bool, withParent);
        TestWorld world;
        Frame frame;
        StandInEditor editor(withParent ? frame.centre : nullptr, 16, {QStringLiteral("是")});
        // The handler runs on the editor once it is shown modally, checks where it stands, then
        // clicks OK to close it.
        world.dialogs.expect<StandInEditor>(QStringLiteral("StandInEditor"), [&](StandInEditor& e) {
            const QPoint centre = frame.window.frameGeometry().center();
            // Within one pixel on each axis, since halving an odd size difference rounds.
            QVERIFY2(qAbs(e.frameGeometry().center().x() - centre.x()) <= 1, qPrintable(describe(e)));
            QVERIFY2(qAbs(e.frameGeometry().center().y() - centre.y()) <= 1, qPrintable(describe(e)));
            click(&e, QStringLiteral("SpeedButton1"));
        });
        // Accepted shows that the handler ran and its OK click closed the dialog.
        QCOMPARE(modal::run(editor), int(QDialog::Accepted));
    }

    void tooLongTextIsRefusedNamingTheField_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("limit");  // 0: the standard limit
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message");  // empty: saved
        // A limit of 0 keeps the standard limit, which the messages report as 50: 50 characters
        // save, 51 are refused.
        QTest::newRow("at the standard limit") << "c2" << 0 << 50 << "";
        QTest::newRow("over the standard limit") << "c2" << 0 << 51 << "“名称2”太长：最多 50 个字符，现有 51 个。";
        QTest::newRow("300 characters") << "c1" << 0 << 300 << "“名称1”太长：最多 50 个字符，现有 300 个。";
        // A limit raised to 200 on c3: 200 characters save, 201 are refused and the message shows
        // 200.
        QTest::newRow("a longer limit") << "c3" << 200 << 200 << "";
        QTest::newRow("over a longer limit") << "c3" << 200 << 201 << "“名称3”太长：最多 200 个字符，现有 201 个。";
        // The kind list, made editable, is checked like a text field and named by its caption
        // without the colon.
        QTest::newRow("an editable list") << "kind" << 0 << 51 << "“类别”太长：最多 50 个字符，现有 51 个。";
    }

    void tooLongTextIsRefusedNamingTheField() {
        QFETCH(QString, column);
        QFETCH(int, limit);
        QFETCH(int, length);
        QFETCH(QString, message);
        TestWorld world;
        Frame frame;
        StandInEditor editor(frame.centre, 3, {QStringLiteral("是")});
        // Editable so that setValue can put any text into the list; field(kind) is treated as the
        // combo box that addChoice made.
        static_cast<QComboBox*>(editor.field(QStringLiteral("kind")))->setEditable(true);
        // Only a positive limit overrides the standard one.
        if (limit > 0)
            editor.setLengthLimit(column, limit);
        editor.show();
        // Fills the column under test with length copies of one character; the other fields stay
        // empty and so within their limits.
        editor.setValue(column, QString(length, QChar(u'字')));
        click(&editor, QStringLiteral("SpeedButton1"));
        // A refusal means save never ran.
        QCOMPARE(editor.saves, message.isEmpty() ? 1 : 0);
        // Exactly one message on a refusal, none on a save.
        QCOMPARE(world.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The focus may rest on a child of the field, such as an editable combo box's own line
        // edit, so either counts.
        if (!message.isEmpty())  // the field to shorten has the focus
            QVERIFY(editor.focusWidget() == editor.field(column) ||
                    editor.field(column)->isAncestorOf(editor.focusWidget()));
    }

    // Fields the editor does not take in (read-only: the program fills them)
    // are not checked; a text field a subclass made itself is, named by its caption.
    void fieldsOfTheSubclassAndReadOnlyFields() {
        TestWorld world;
        Frame frame;
        StandInEditor editor(frame.centre, 2, {QStringLiteral("是")});
        // c1 is read-only yet holds 300 characters, so a message about it would show as a second
        // text in the check below.
        editor.textField(QStringLiteral("c1"))->setReadOnly(true);
        editor.setValue(QStringLiteral("c1"), longEntry);
        // A line edit made outside addText, parented to the editor, with a buddy caption the check
        // can name it by.
        auto* owner = new QLineEdit(&editor);
        auto* caption = new QLabel(QStringLiteral("车主名称："), &editor);
        caption->setBuddy(owner);
        // Appended to the editor's own layout so it is shown with the other fields.
        editor.layout()->addWidget(caption);
        editor.layout()->addWidget(owner);
        editor.show();
        owner->setText(longEntry);
        click(&editor, QStringLiteral("SpeedButton1"));
        // The message names the field by its caption with the colon dropped and reports the
        // standard 50.
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("“车主名称”太长：最多 50 个字符，现有 300 个。")});
        QCOMPARE(editor.saves, 0);
        // A short name leaves no over-long field, so the next OK saves once.
        owner->setText(QStringLiteral("张三"));
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(editor.saves, 1);
    }

    // A list filter with a 300-character entry is as wide as one with short
    // entries, and the search fields keep their room.
    void listFilterWithLongEntry() {
        TestWorld world;
        Frame frame;
        // Builds a list with one choice filter holding the given entries and one text filter;
        // everything else is fixed, so only the entries differ.
        auto makeList = [](const QStringList& entries) {
            ListQuery q;
            q.from = QStringLiteral("select xh, czy from czytab");
            q.filters = {ListFilter::choice(QStringLiteral("cbbm"), QStringLiteral("部门："),
                                            QStringLiteral("czy = :bm"), {QStringLiteral("bm")}, entries),
                         ListFilter::text(QStringLiteral("edtmc"), QStringLiteral("名称："),
                                          QStringLiteral("czy like :mc"), {QStringLiteral("mc")})};
            q.keyColumns = {QStringLiteral("xh")};
            // No parent: the window takes it when it is set as the central widget.
            auto* list = new ListScreen;
            list->setQuery(q);
            return list;
        };
        ListScreen* plain = makeList({QStringLiteral("全部"), QStringLiteral("维修部")});
        ListScreen* withLong = makeList({QStringLiteral("全部"), longEntry});
        frame.window.setCentralWidget(plain);
        // Lets the layouts settle so the widths read below are the ones shown.
        QApplication::processEvents();
        const int plainWidth = plain->filterField(QStringLiteral("cbbm"))->width();
        frame.window.setCentralWidget(withLong);
        QApplication::processEvents();
        auto* box = static_cast<QComboBox*>(withLong->filterField(QStringLiteral("cbbm")));
        // Choosing the long entry must not widen the box either.
        box->setCurrentIndex(1);
        QCOMPARE(box->width(), plainWidth);
        // The size hint too, so a later relayout would not grow the box.
        QCOMPARE(box->sizeHint().width(), plain->filterField(QStringLiteral("cbbm"))->sizeHint().width());
        // The whole list screen asks for less than the window's width.
        QVERIFY(withLong->minimumSizeHint().width() < frame.window.width());
        // The text filter keeps its room beside the choice box: at least the width placement gives
        // for six characters.
        QVERIFY(withLong->filterField(QStringLiteral("edtmc"))->width() >= placement::widthForCharacters(withLong, 6));
    }

    void deleteQuestionNamesTheRecord_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("described");  // the list names its records
        QTest::addColumn<QString>("ownQuestion");
        QTest::addColumn<QString>("question");
        QTest::newRow("named") << "张三" << true << ""
                               << "确定删除操作员“张三”吗？";
        // Blanks around the name are dropped in the question.
        QTest::newRow("name with blanks") << " 张三 " << true << ""
                                          << "确定删除操作员“张三”吗？";
        // An empty name falls back to the question about the current record.
        QTest::newRow("no name") << "" << true << ""
                                 << "确定删除当前记录吗？";
        // Without a record kind and name the list builds no named question.
        QTest::newRow("a list that names nothing") << "张三" << false << ""
                                                   << "确定删除当前记录吗？";
        // A non-empty question from the list replaces the built one.
        QTest::newRow("the list's own question") << "张三" << true << "此操作员有单据，确定删除吗？"
                                                 << "此操作员有单据，确定删除吗？";
    }

    void deleteQuestionNamesTheRecord() {
        QFETCH(QString, name);
        QFETCH(bool, described);
        QFETCH(QString, ownQuestion);
        QFETCH(QString, question);
        TestWorld world;
        // Clears the table so the row inserted next is the only one and so the current record.
        world.db().exec(QStringLiteral("delete from czytab"));
        insertRow(world.db(), QStringLiteral("czytab"),
                  {{QStringLiteral("xh"), QStringLiteral("201")}, {QStringLiteral("czy"), name}});
        ListQuery q;
        q.from = QStringLiteral("select xh, czy from czytab");
        q.keyColumns = {QStringLiteral("xh")};
        ListScreen list;
        list.setQuery(q);
        QStringList removed;
        // remove records each key it is handed and reports success; deleteQuestion returns the
        // row's own question, empty in most rows, where the built question is used instead.
        ListEditing editing{
            .remove =
                [&](const QVariantMap& row) {
                    removed << row.value(QStringLiteral("xh")).toString();
                    return Outcome::success();
                },
            .deleteQuestion = [ownQuestion](const QVariantMap&) { return ownQuestion; },
        };
        if (described) {
            editing.recordKind = QStringLiteral("操作员");
            // The name is taken from column CZY of the current row.
            editing.recordName = nameFromColumn(QStringLiteral("CZY"));
        }
        list.setEditing(editing);
        list.show();
        // The first question is answered no: its text is checked and remove must not run.
        world.prompter.expect(QStringLiteral("list.delete"), false);
        list.deleteRecord();
        QCOMPARE(world.prompter.texts(), QStringList{question});
        QVERIFY(removed.isEmpty());
        // Answered yes this time, so remove receives the row with key 201.
        world.prompter.expect(QStringLiteral("list.delete"), true);
        list.deleteRecord();
        QCOMPARE(removed, QStringList{QStringLiteral("201")});
    }
};

int main(int argc, char* argv[]) {
    // A 1366x900 screen, the size the layouts are made for.
    return runOnScreen<LayoutsTest>(argc, argv, 1366, 900);
}

#include "test_layouts.moc"
