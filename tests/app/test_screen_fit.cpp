// The screens on an ordinary 1280x720 screen: every tab the main window can
// open lies inside its tab without widening the window, every window and
// dialog opened over the main window lies on the screen and closes with Esc,
// the query date ranges start at the first day of the month, and document
// numbers, VINs and date-times show whole.

#include "app/date_ranges.h"
#include "app/ui/flow_layout.h"
#include "app/ui/modal.h"
#include "app/ui/screen_registry.h"
#include "sales/ui/quotation_document_dialog.h"
#include "sales/ui/quotation_query_screen.h"
#include "shell/ui/main_window.h"
#include "shell/ui/workbench_dashboard.h"
#include "shell/ui/workbench_screen.h"
#include "support/test_support.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

namespace {

QString describe(const QRect& r) {
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The shop a screen needs to open with something in it: the administrator
// signed in (he holds every right) and a repair order chosen in the ledger.
void setUpShop(TestWorld& world) {
    world.signIn();
    addCustomer(world.db(), QStringLiteral("KH0001"), QStringLiteral("张三"));
    addVehicle(world.db(), QStringLiteral("京A12345"), QStringLiteral("KH0001"),
               {{QStringLiteral("vincode"), QStringLiteral("LSVAU2180N2123456")}});
    addDepot(world.db(), 1, QStringLiteral("总库"));
    addRepairOrder(world.db(), QStringLiteral("WX2024071401"), QStringLiteral("维修中"));
    registerAllScreens();
}

// A main window filling the 1280x720 screen, for the signed-in operator.
struct Frame {
    MainWindow window;
    Frame() {
        window.operatorSignedIn();
        window.setGeometry(availableArea());
        window.show();
        QCoreApplication::processEvents();
        // The frame of the window, too, stays on the screen.
        const QRect frame = window.frameGeometry();
        const QRect inner = window.geometry();
        window.setGeometry(availableArea().adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                                    inner.right() - frame.right(), inner.bottom() - frame.bottom()));
        QCoreApplication::processEvents();
    }
};

// Whether `w` is content scrolled inside an item view or scroll area (an
// editor in a grid cell, say): it may lie outside the view's visible part.
bool insideScrolledContent(const QWidget* w, const QWidget* screen) {
    for (const QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// The visible widgets of `screen` that lie (partly) outside its visible area.
QStringList widgetsOutside(QWidget* screen, const QRect& visible) {
    QStringList outside;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || w->width() <= 0 || w->height() <= 0 || insideScrolledContent(w, screen))
            continue;
        const QRect at(w->mapTo(screen, QPoint(0, 0)), w->size());
        if (!visible.contains(at))
            outside << QStringLiteral("%1 (%2) %3").arg(w->objectName(), w->metaObject()->className(), describe(at));
    }
    return outside;
}

// The main window stays on the screen and `screen` lies whole inside its
// tab. GARAGE_SCREENSHOTS=<folder>: a picture of the main window with the
// tab is saved as <name>.png, to look at after the run (nothing is asserted on it).
void fitsInItsTab(Frame& frame, QWidget* screen, const QString& name) {
    QCoreApplication::processEvents();
    if (const QString folder = qEnvironmentVariable("GARAGE_SCREENSHOTS"); !folder.isEmpty())
        frame.window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    QVERIFY2(frame.window.frameGeometry().width() <= availableArea().width(),
             qPrintable(describe(frame.window.frameGeometry())));
    QVERIFY2(frame.window.frameGeometry().height() <= availableArea().height(),
             qPrintable(describe(frame.window.frameGeometry())));
    QTabWidget* pages = frame.window.pageControl();
    const QRect tabArea(screen->mapTo(pages, QPoint(0, 0)), screen->size());
    QVERIFY2(pages->rect().contains(tabArea), qPrintable(describe(tabArea)));
    const QStringList outside = widgetsOutside(screen, screen->rect());
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
}

// Whether the line edit shows its whole text: with the cursor at the end (as
// after setText), the text is not scrolled - its first character still
// stands at the left edge.
bool showsWhole(QLineEdit* edit) {
    edit->setCursorPosition(int(edit->text().size()));
    return edit->cursorPositionAt(QPoint(4, edit->height() / 2)) == 0;
}

// Opens the modal dialogs and windows of the main window in place of their
// event loop: each one's frame is checked against the available area,
// `inspect` looks at it while open, and Esc must close it.
struct DialogWatch {
    QStringList opened;
    QStringList problems;
    std::function<void(QWidget&)> inspect;

    void look(QWidget& w) {
        opened << w.objectName();
        QCoreApplication::processEvents();
        if (!availableArea().contains(w.frameGeometry()))
            problems << w.objectName() + QStringLiteral(" outside the screen: ") + describe(w.frameGeometry());
        if (inspect)
            inspect(w);
        QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
        // A window that deletes itself on closing is gone after the events
        // that follow Esc: look at it only through a guarded pointer.
        const QPointer<QWidget> window(&w);
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (window && window->isVisible())
            problems << w.objectName() + QStringLiteral(" stays open on Esc");
    }
    void install() {
        modal::setRunner([this](QDialog& d) {
            d.setResult(QDialog::Rejected);
            d.show();
            look(d);
            d.hide();
            return int(QDialog::Rejected);
        });
    }
};

QStringList actionsOf(ScreenPattern pattern) {
    registerAllScreens();
    QStringList found;
    for (const QString& action : screens::actions())
        if (screens::find(action)->pattern == pattern)
            found << action;
    found.sort();
    return found;
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    // Every tab screen of the registry, opened in a main window of the whole
    // 1280x720 screen, lies inside its tab, and the window stays the screen's size.
    void everyTabFitsTheWindow_data() {
        QTest::addColumn<QString>("action");
        for (const QString& action : actionsOf(ScreenPattern::Tab))
            QTest::newRow(qPrintable(action)) << action;
    }
    void everyTabFitsTheWindow() {
        QFETCH(QString, action);
        TestWorld world;
        setUpShop(world);
        Frame frame;
        QWidget* screen = frame.window.runAction(action);
        QVERIFY(screen);
        fitsInItsTab(frame, screen, action);
    }

    // The workbench with its dashboard (the administrator holds the reports).
    void workbenchFitsTheWindow() {
        TestWorld world;
        setUpShop(world);
        Frame frame;
        frame.window.openWorkbench();
        auto* bench = frame.window.findChild<WorkbenchScreen*>(QStringLiteral("TXT_wzFrm"));
        QVERIFY(bench);
        QCoreApplication::processEvents();
        QVERIFY(bench->dashboard()->isVisible());
        fitsInItsTab(frame, bench, QStringLiteral("workbench"));
    }

    // Every modal screen and window of the registry opens inside the screen,
    // also over a main window wider than the screen, and closes with Esc.
    void everyDialogOpensOnTheScreen_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("windowWidth");
        for (const ScreenPattern pattern : {ScreenPattern::Modal, ScreenPattern::Window})
            for (const QString& action : actionsOf(pattern)) {
                QTest::newRow(qPrintable(action + QStringLiteral(" over a fitting window"))) << action << 1280;
                QTest::newRow(qPrintable(action + QStringLiteral(" over a too wide window"))) << action << 1900;
            }
    }
    void everyDialogOpensOnTheScreen() {
        QFETCH(QString, action);
        QFETCH(int, windowWidth);
        TestWorld world;
        setUpShop(world);
        Frame frame;
        QVERIFY(showInLedger(frame.window, QStringLiteral("WX2024071401")));  // the order the repair screens work on
        if (windowWidth > availableArea().width())
            frame.window.setGeometry(QRect(0, 0, windowWidth, availableArea().height()));
        QCoreApplication::processEvents();
        DialogWatch watch;
        watch.install();
        QWidget* window = frame.window.runAction(action);
        // A modal screen that is no dialog opens as a window of its own.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!window && top->isVisible() && top->objectName() == screens::find(action)->className)
                window = top;
        if (window)
            watch.look(*window);
        QVERIFY2(!watch.opened.isEmpty(), qPrintable(world.prompter.texts().join(QLatin1Char(' '))));
        QVERIFY2(watch.problems.isEmpty(), qPrintable(watch.problems.join(QStringLiteral("; "))));
    }

    // Document numbers, VINs and date-times show whole in the fields of the
    // repair order, the settlement bill and the quotation query.
    void keyDataShowsWhole_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const QString number = QStringLiteral("WX2026120001");
        const QString vin = QStringLiteral("LSVAU2180N2123456");
        const QString time = QStringLiteral("2026-12-13 12:33:38");
        QTest::newRow("repair order: number") << "wxd"
                                              << "edtwxdh" << number;
        QTest::newRow("repair order: received") << "wxd"
                                                << "edtjdrq" << time;
        QTest::newRow("repair order: VIN") << "wxd"
                                           << "edtvin" << vin;
        QTest::newRow("repair order: VIN in the history") << "wxd"
                                                          << "edtdavin" << vin;
        QTest::newRow("settlement bill: number") << "wxdjs"
                                                 << "edtwxdh" << number;
        QTest::newRow("settlement bill: settled") << "wxdjs"
                                                  << "edtjsrq" << time;
        QTest::newRow("settlement bill: received") << "wxdjs"
                                                   << "edtjdrq" << time;
        QTest::newRow("quotation viewer: number") << "quotation viewer"
                                                  << "edtbjdh" << QStringLiteral("BJ2026120001");
        QTest::newRow("quotation viewer: date") << "quotation viewer"
                                                << "edtrq" << time;
        QTest::newRow("quotation: number") << "quotation"
                                           << "edtbjdh" << QStringLiteral("BJ2026120001");
        QTest::newRow("quotation: date") << "quotation"
                                         << "edtrq" << time;
    }
    void keyDataShowsWhole() {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, text);
        TestWorld world;
        setUpShop(world);
        world.db().exec(QStringLiteral("update wx_receive set wxjd='竣工'"));
        Frame frame;
        QVERIFY(showInLedger(frame.window, QStringLiteral("WX2024071401")));
        DialogWatch watch;
        bool looked = false;
        watch.inspect = [&](QWidget& screen) {
            auto* edit = screen.findChild<QLineEdit*>(field);
            QVERIFY(edit);
            edit->setText(text);
            QVERIFY2(showsWhole(edit), qPrintable(QStringLiteral("%1 px wide").arg(edit->width())));
            looked = true;
        };
        watch.install();
        std::unique_ptr<QWidget> own;  // the quotation dialogs, opened from other dialogs
        if (action == QStringLiteral("quotation viewer"))
            own = std::make_unique<QuotationViewer>(&frame.window);
        else if (action == QStringLiteral("quotation"))
            own = std::make_unique<QuotationDocumentDialog>(&frame.window);
        QWidget* screen = own ? own.get() : frame.window.runAction(action);
        if (screen) {
            screen->show();
            QCoreApplication::processEvents();
            watch.inspect(*screen);
        }
        QVERIFY2(looked, qPrintable(world.prompter.texts().join(QLatin1Char(' '))));
    }

    // The ledger's columns show an order number and a date-time whole.
    void ledgerColumnsShowWhole() {
        TestWorld world;
        setUpShop(world);
        addRepairOrder(world.db(), QStringLiteral("WX2026120001"), QStringLiteral("维修中"),
                       {{QStringLiteral("wx_date"), QStringLiteral("2024-07-15 12:33:38")}});
        Frame frame;
        auto* ledger = frame.window.runAction(QStringLiteral("wxywcx"));
        QVERIFY(ledger);
        QCoreApplication::processEvents();
        auto* grid = ledger->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QString name = grid->model()->headerData(column, Qt::Horizontal).toString();
            if (name != QStringLiteral("维修单号") && name != QStringLiteral("接待日期"))
                continue;
            QVERIFY2(grid->columnWidth(column) >= static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(column),
                     qPrintable(QStringLiteral("%1: %2 px").arg(name).arg(grid->columnWidth(column))));
        }
    }

    // Every query date range opens on the current month (the ledger keeps the
    // days its settings name), and the list beside it sets the range to a
    // span in one step.
    void queryRangesOpenOnTheMonth_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("sales query") << "pjxstkcx"
                                     << "derq1"
                                     << "derq2";
        QTest::newRow("requisition query") << "lltlcx"
                                           << "derq1"
                                           << "derq2";
        QTest::newRow("repair receipts") << "wxjssrcx"
                                         << "jsDate1"
                                         << "jsDate2";
    }
    void queryRangesOpenOnTheMonth() {
        QFETCH(QString, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        TestWorld world;  // today is 2024-07-15
        setUpShop(world);
        Frame frame;
        QWidget* screen = frame.window.runAction(action);
        QVERIFY(screen);
        auto* start = screen->findChild<QDateEdit*>(from);
        auto* end = screen->findChild<QDateEdit*>(to);
        QVERIFY(start && end);
        QCOMPARE(start->date(), QDate(2024, 7, 1));
        QCOMPARE(end->date(), QDate(2024, 7, 15));
        auto* spans = screen->findChild<QComboBox*>(from + QStringLiteral("fw"));
        QVERIFY(spans);
        QCOMPARE(spans->currentText(), QStringLiteral("本月"));
        spans->setCurrentIndex(spans->findText(QStringLiteral("上月")));
        emit spans->activated(spans->currentIndex());
        QCOMPARE(start->date(), QDate(2024, 6, 1));
        QCOMPARE(end->date(), QDate(2024, 6, 30));
        end->setDate(QDate(2024, 6, 29));  // a range of the person's own
        QCOMPARE(spans->currentIndex(), -1);
    }

    // The ledger keeps the days of its settings (a week unless set), and
    // its list of spans names none of them.
    void ledgerRangeFromItsSettings() {
        TestWorld world;
        setUpShop(world);
        Frame frame;
        QWidget* ledger = frame.window.runAction(QStringLiteral("wxywcx"));
        QVERIFY(ledger);
        QCOMPARE(ledger->findChild<QDateEdit*>(QStringLiteral("Date1"))->date(), QDate(2024, 7, 8));
        QCOMPARE(ledger->findChild<QDateEdit*>(QStringLiteral("Date2"))->date(), QDate(2024, 7, 15));
        QCOMPARE(ledger->findChild<QComboBox*>(QStringLiteral("Date1fw"))->currentIndex(), -1);
    }

    // A row of captions and fields wraps within its width, each caption on
    // the line of its field, and asks for as much height as its lines take.
    void filterRowWraps_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("room for everything") << 1200 << 1;
        QTest::newRow("two pairs a line") << 420 << 3;
        QTest::newRow("narrower than one pair") << 150 << 6;
    }
    void filterRowWraps() {
        QFETCH(int, width);
        QFETCH(int, lines);
        QWidget row;
        auto* flow = new FlowLayout(&row);
        flow->setContentsMargins(0, 0, 0, 0);
        QList<QLabel*> captions;
        for (int i = 0; i < 6; ++i) {
            auto* caption = new QLabel(QStringLiteral("名称%1：").arg(i), &row);
            auto* field = new QLineEdit(&row);
            field->setFixedWidth(120);
            caption->setBuddy(field);
            flow->addWidget(caption);
            flow->keepWithNext(caption);
            flow->addWidget(field);
            captions << caption;
        }
        row.setFixedWidth(width);
        row.resize(width, flow->heightForWidth(width));
        row.show();
        QCoreApplication::processEvents();
        QSet<int> tops;
        for (QLabel* caption : captions) {
            QWidget* field = caption->buddy();
            QCOMPARE(caption->geometry().center().y(), field->geometry().center().y());
            QVERIFY(caption->x() < field->x());
            if (width >= flow->minimumSize().width())
                QVERIFY2(field->geometry().right() < width, qPrintable(describe(field->geometry())));
            tops << field->y();
        }
        QCOMPARE(int(tops.size()), lines);
        QVERIFY(flow->heightForWidth(width) >= (*std::max_element(tops.begin(), tops.end())) + 20);
    }

    void spans_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("span");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        using S = dateranges::Span;
        QTest::newRow("today") << QDate(2024, 7, 15) << int(S::Today) << QDate(2024, 7, 15) << QDate(2024, 7, 15);
        QTest::newRow("this month") << QDate(2024, 7, 15) << int(S::ThisMonth) << QDate(2024, 7, 1)
                                    << QDate(2024, 7, 15);
        QTest::newRow("this month on its first day")
            << QDate(2024, 7, 1) << int(S::ThisMonth) << QDate(2024, 7, 1) << QDate(2024, 7, 1);
        QTest::newRow("last month, 31 days")
            << QDate(2024, 8, 31) << int(S::LastMonth) << QDate(2024, 7, 1) << QDate(2024, 7, 31);
        QTest::newRow("last month in a leap year")
            << QDate(2024, 3, 31) << int(S::LastMonth) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("last month across the year")
            << QDate(2025, 1, 10) << int(S::LastMonth) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("this year") << QDate(2024, 7, 15) << int(S::ThisYear) << QDate(2024, 1, 1) << QDate(2024, 7, 15);
    }
    void spans() {
        QFETCH(QDate, today);
        QFETCH(int, span);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const dateranges::Range r = dateranges::of(dateranges::Span(span), today);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }
};

int main(int argc, char* argv[]) { return runOnScreen<ScreenFitTest>(argc, argv, 1280, 720); }

#include "test_screen_fit.moc"
