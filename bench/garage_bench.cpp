// garage-bench: what a person waits for on a large shop, side by side with
// the same statements run through the engine's own client library. Run by
// hand (never as a test):
//
//   build/garage-bench                         the full-size shop, SQLite (and PostgreSQL
//                                              when PGHOST names a server)
//   build/garage-bench --scale 0.05            a shop of 1/20 the size (built in seconds)
//   build/garage-bench --data /tmp/bench       where the SQLite shops are kept
//   build/garage-bench --engine postgres       one engine only (sqlite, postgres)
//   build/garage-bench --runs 7                timed runs per side (at least 5)
//   build/garage-bench --only xscx,stockin     only the measurements whose name contains a word
//
// Every list and query screen of the screen registry is opened, given a
// filter change, scrolled a page and waited for its count and, where it
// has one, its total, which it works out beside the window; the raw side
// runs the statements the screen's query writes for the same filters (the
// page for the rows; page + count + total for what comes beside). The postings run through their logic
// functions beside the same statements raw. Each pair is warmed once, then
// the two sides run interleaved; the table gives the median and the spread
// (min-max) of each side and the ratio of the medians.

#include "app/background_value.h"
#include "app/data_link.h"
#include "app/query_totals.h"
#include "app/session.h"
#include "app/ui/key_rules.h"
#include "app/ui/keychain_secret_store.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/qt_chinese.h"
#include "app/ui/query_screen.h"
#include "app/ui/screen_registry.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/program_folder.h"
#include "data/seams.h"
#include "data/spreadsheet_reader.h"
#include "data/xlsx_export.h"
#include "data/text_helpers.h"
#include "masterdata/spreadsheet_import.h"
#include "purchase/stock_in.h"
#include "raw_engine.h"
#include "reports/ui/report_screen.h"
#include "sales/sales_queries.h"
#include "shell/startup.h"
#include "shell/ui/main_window.h"
#include "shell/ui/workbench_dashboard.h"
#include "shell/ui/workbench_screen.h"
#include "shop.h"
#include "stock/stock_maintenance.h"
#include "stock/stock_summaries.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDriver>
#include <QTabWidget>
#include <QTimer>
#include <memory>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// ---------------------------------------------------------------- the program's side

class QuietPrompter : public Prompter {
public:
    bool ask(const Prompt& p) override { return p.kind != Prompt::Kind::Message; }
};
class FixedFile : public FileDialogs {
public:
    QString path;
    QString saveFileName(const QString&, const QString&, const QString&) override { return path; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
};
class NoDesktop : public Shell {
public:
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    void endProgram() override {}
};

// With GARAGE_BENCH_TRACE set, every statement the program's side runs on
// SQLite is written to stderr, to check that the raw side runs the same.
int traceStatement(unsigned, void*, void* statement, void*) {
    std::fprintf(stderr, "  sql: %s\n", sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    return 0;
}

struct Program {
    Database db;
    QuietPrompter prompter;
    FixedFile files;
    NoDesktop shell;
    // Without openData the database stays closed, as it is when the program
    // starts: the start-up opens it itself.
    explicit Program(const Shop& shop, bool openData = true) {
        if (shop.engine == Engine::SQLite)
            programfolder::set(shop.folder);
        if (openData)
            openShop(shop, db);
        if (openData && shop.engine == Engine::SQLite && qEnvironmentVariableIsSet("GARAGE_BENCH_TRACE"))
            sqlite3_trace_v2(*static_cast<sqlite3* const*>(db.connection().driver()->handle().constData()),
                             SQLITE_TRACE_STMT, traceStatement, nullptr);
        setDm(&db);
        seams::install(&prompter);
        seams::install(&files);
        seams::install(&shell);
    }
    ~Program() {
        seams::install(static_cast<Prompter*>(nullptr));
        seams::install(static_cast<FileDialogs*>(nullptr));
        seams::install(static_cast<Shell*>(nullptr));
        setDm(nullptr);
    }
};

std::unique_ptr<RawEngine> rawOf(const Shop& shop) {
    return shop.engine == Engine::SQLite
               ? rawSqlite(QDir(shop.folder).filePath(QString::fromLatin1(Database::fileName)))
               : rawServer(shop.link);
}

double timed(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// ---------------------------------------------------------------- the table

struct Spread {
    double median = -1, min = -1, max = -1;
    static Spread of(QList<double> v) {
        Spread s;
        if (v.isEmpty())
            return s;
        std::sort(v.begin(), v.end());
        s.min = v.front();
        s.max = v.back();
        s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        return s;
    }
    QString text() const {
        if (median < 0)
            return QStringLiteral("-");
        return QStringLiteral("%1 (%2-%3)").arg(median, 0, 'f', 1).arg(min, 0, 'f', 1).arg(max, 0, 'f', 1);
    }
};

struct Options {
    int runs = 5;
    QStringList only;
    bool wanted(const QString& name) const {
        if (only.isEmpty())
            return true;
        return std::any_of(only.begin(), only.end(), [&](const QString& w) { return name.contains(w); });
    }
};

QString engineName(Engine e) { return e == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"); }

void printRow(const QString& engine, const QString& what, const Spread& ours, const Spread& raw) {
    const QString ratio =
        ours.median >= 0 && raw.median > 0 ? QString::number(ours.median / raw.median, 'f', 2) : QStringLiteral("-");
    std::printf("| %s | %s | %s | %s | %s |\n", qPrintable(engine), qPrintable(what), qPrintable(ours.text()),
                qPrintable(raw.text()), qPrintable(ratio));
    std::fflush(stdout);
}

// Warms both sides once, then runs them interleaved; a side returning a
// negative time failed and is left out.
void measure(const Options& o, Engine engine, const QString& what, const std::function<double()>& ours,
             const std::function<double()>& raw) {
    QList<double> a, b;
    ours();
    if (raw)
        raw();
    for (int i = 0; i < o.runs; ++i) {
        if (const double ms = ours(); ms >= 0)
            a << ms;
        if (raw)
            if (const double ms = raw(); ms >= 0)
                b << ms;
    }
    printRow(engineName(engine), what, Spread::of(a), Spread::of(b));
}

// ---------------------------------------------------------------- list and query screens

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits for what the screen works out beside itself (its count, its
// total: each a BackgroundValue's ready), at most 120 s in all.
bool waitForTotal(QWidget* screen) {
    const QList<BackgroundValue*> values = screen->findChildren<BackgroundValue*>();
    QElapsedTimer waited;
    waited.start();
    for (BackgroundValue* value : values) {
        const qint64 left = 120000 - waited.elapsed();
        if (!value->isRunning() || left <= 0)
            continue;
        QEventLoop loop;
        QObject::connect(value, &BackgroundValue::ready, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !values.isEmpty();
}

// The statement of a screen's total, for the raw side; empty where the raw
// side does not repeat it (the other query screens' totals are measured on
// the program's side only).
SqlStatement totalOf(ListScreen* screen) {
    const QString name = screen->objectName();
    const ListFilterValues& v = screen->model()->filterValues();
    const ListQuery& q = screen->model()->query();
    if (name == QLatin1String("TXH_xscxFrm"))
        return querytotals::statement(q, v, {{QStringLiteral("xsjine"), {}}});
    if (name == QLatin1String("TXH_llcxFrm"))
        return querytotals::statement(q, v, {{QStringLiteral("lljine"), {}}});
    if (name == QLatin1String("TKC_kcwhFrm"))
        return stockmaintenance::totalStatement(v);
    return {};
}

// The filter change a person makes first: the start date a month back, or
// a fragment typed into the first text filter.
QString changeFilter(ListScreen* screen) {
    const ListQuery& q = screen->model()->query();
    for (const ListFilter& f : q.filters)
        if (f.kind == ListFilter::Kind::DateRange) {
            const QVariantList range = screen->model()->filterValues().value(f.name).toList();
            if (range.size() == 2) {
                screen->setFilterDates(f.name, range[0].toDate().addMonths(-1), range[1].toDate());
                screen->requery();
                return QStringLiteral("start date a month back");
            }
        }
    for (const ListFilter& f : q.filters)
        if (f.kind == ListFilter::Kind::Text)
            if (auto* edit = qobject_cast<QLineEdit*>(screen->filterField(f.name))) {
                edit->setText(QStringLiteral("12"));
                if (qobject_cast<QueryScreen*>(screen))  // lists only when asked
                    screen->requery();
                return QStringLiteral("'12' typed into ") + f.name;
            }
    screen->requery();
    return QStringLiteral("requery");
}

struct ScreenPlan {
    QString title;
    std::function<QWidget*()> create;
};

// What the screen's query runs for the rows shown: the page; the count
// (counted beside the window) only where asked.
double rawPage(RawEngine& raw, const ListQuery& q, const ListFilterValues& v, const ListSort& sort,
               const QVariantList& after = {}, bool count = false) {
    return timed([&] {
        const SqlStatement page = q.page(v, sort, after, 0, 200);
        raw.run(page.sql, page.params);
        if (count) {
            const SqlStatement counted = q.count(v, 10000);
            raw.run(counted.sql, counted.params);
        }
    });
}

// Opens a screen and waits for its total; then `ready` (untimed; false: the
// screen cannot do the work) and the timed `work`; the screen is freed.
double onScreen(const std::function<ListScreen*()>& open, const std::function<bool(ListScreen*)>& ready,
                const std::function<void(ListScreen*)>& work) {
    ListScreen* s = open();
    waitForTotal(s);
    double ms = -1;
    if (!ready || ready(s))
        ms = timed([&] { work(s); });
    waitForTotal(s);
    delete s;
    return ms;
}

void measureListScreen(const Options& o, const Shop& shop, RawEngine& raw, const ScreenPlan& plan) {
    auto open = [&]() {
        auto* s = qobject_cast<ListScreen*>(plan.create());
        s->resize(1300, 720);
        s->show();
        if (qobject_cast<QueryScreen*>(s))  // a query screen lists when asked, as 开始查询 does
            s->requery();
        settle();
        return s;
    };
    // The statements and values the screen used, for the raw side.
    ListScreen* probe = open();
    const ListQuery query = probe->model()->query();
    const ListSort sort = probe->model()->sortOrder();
    const ListFilterValues first = probe->model()->filterValues();
    // A totals line the raw side does not repeat (see totalOf).
    const auto* totalsLine = probe->findChild<QLabel*>(QStringLiteral("lbTotals"));
    const bool ownTotalsLine = totalsLine && !totalsLine->isHidden();
    waitForTotal(probe);
    // A page is scrolled in the first result, or after the filter change
    // when the first result fits the window (a document query opens on today).
    QVariantList after;
    auto cursor = [&] {
        const int held = probe->model()->rowCount();
        for (const QString& c : query.cursorColumns(sort))
            after << probe->model()->value(held - 1, c);
    };
    const bool scrollsFirst = probe->model()->canFetchMore({});
    if (scrollsFirst)
        cursor();
    const QString change = changeFilter(probe);
    settle();
    const ListFilterValues changed = probe->model()->filterValues();
    const SqlStatement changedTotal = totalOf(probe);
    waitForTotal(probe);
    const bool scrolls = scrollsFirst || probe->model()->canFetchMore({});
    if (!scrollsFirst && scrolls)
        cursor();
    delete probe;
    settle();
    const Engine e = shop.engine;

    measure(
        o, e, plan.title + QStringLiteral(": open, first rows"),
        [&] {
            ListScreen* s = nullptr;
            const double ms = timed([&] { s = open(); });
            waitForTotal(s);
            delete s;
            return ms;
        },
        [&] { return rawPage(raw, query, first, sort); });
    measure(
        o, e, plan.title + QStringLiteral(": filter (") + change + QLatin1Char(')'),
        [&] { return onScreen(open, {}, [](ListScreen* s) { changeFilter(s), settle(); }); },
        [&] { return rawPage(raw, query, changed, sort); });
    auto toScroll = [&](ListScreen* s) {
        if (!scrollsFirst) {
            changeFilter(s);
            settle();
            waitForTotal(s);
        }
        return s->model()->canFetchMore({});
    };
    if (scrolls)
        measure(
            o, e,
            plan.title + (scrollsFirst ? QStringLiteral(": scroll a page")
                                       : QStringLiteral(": scroll a page after the filter change")),
            [&] { return onScreen(open, toScroll, [](ListScreen* s) { s->model()->fetchMore({}), settle(); }); },
            [&] { return rawPage(raw, query, scrollsFirst ? first : changed, sort, after); });
    // The rows, their count and the total where the screen has one.
    const std::function<double()> rawTotal = [&] {
        double ms = rawPage(raw, query, changed, sort, {}, true);
        if (!changedTotal.sql.isEmpty())
            ms += timed([&] { raw.run(changedTotal.sql, changedTotal.params); });
        return ms;
    };
    measure(
        o, e, plan.title + QStringLiteral(": count and total ready after the filter change"),
        [&] {
            return onScreen(open, {}, [](ListScreen* s) {
                changeFilter(s);
                settle();
                waitForTotal(s);
            });
        },
        changedTotal.sql.isEmpty() && ownTotalsLine ? std::function<double()>() : rawTotal);
}

// A window that reads its rows beside itself and says so (a loaded()
// signal): the time until its rows are shown.
void measureRowsReady(const Options& o, const Shop& shop, const ScreenPlan& plan) {
    {
        std::unique_ptr<QWidget> probe(plan.create());
        if (probe->metaObject()->indexOfSignal("loaded()") < 0)
            return;
    }
    measure(o, shop.engine, plan.title + QStringLiteral(": rows ready"),
            [&] {
                std::unique_ptr<QWidget> s(plan.create());
                QEventLoop loop;
                QObject::connect(s.get(), SIGNAL(loaded()), &loop, SLOT(quit()));
                QTimer::singleShot(120000, &loop, &QEventLoop::quit);
                const double ms = timed([&] {
                    s->show();
                    loop.exec();
                });
                s.reset();
                settle();
                return ms;
            },
            {});
}

// Several figures of each run of `ours` (no raw side), a row each; a
// negative figure is left out.
void measureFigures(const Options& o, Engine engine, const QStringList& whats,
                    const std::function<QList<double>()>& ours) {
    QList<QList<double>> figures(whats.size());
    ours();
    for (int i = 0; i < o.runs; ++i) {
        const QList<double> run = ours();
        for (int k = 0; k < whats.size(); ++k)
            if (run.value(k, -1) >= 0)
                figures[k] << run[k];
    }
    for (int k = 0; k < whats.size(); ++k)
        printRow(engineName(engine), whats[k], Spread::of(figures[k]), Spread::of({}));
}

// Runs `wait` (an event loop) and gives the longest time the window's
// thread went without turning it: the largest gap between the ticks of a
// 5 ms timer, the tick itself included.
double longestBlock(const std::function<void()>& wait) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    wait();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

// What a report's query costs: the window's part (opening, the queries
// started, the pages switched), the longest block while the rows come
// (their answers shown) and the time until every page has its rows.
struct ReportTimes {
    double window = 0, longest = 0, ready = 0;
};

// A report queried as an owner would: the first warehouse where the report
// asks for one, the default dates, every page in turn once the page before
// has its rows (the parts summary's vehicle pages show the warehouse chosen
// on the first). The rows are made beside the window.
void queryReport(ReportScreen* report, ReportTimes& times) {
    for (QComboBox* warehouse : report->findChildren<QComboBox*>(QStringLiteral("cbck")))
        if (warehouse->count() > 1)
            warehouse->setCurrentIndex(1);
    for (int page = 0; page < report->panes().size(); ++page) {
        times.window += timed([&] {
            if (report->pages())
                report->pages()->setCurrentIndex(page);
            report->query();
            settle();
        });
        times.longest = std::max(times.longest, longestBlock([&] { waitForTotal(report); }));
    }
}

// The screens that are not lists: opened, and the reports among them
// queried with their default filters (their statements live in their logic
// functions, which the raw side does not repeat).
void measureQueryScreen(const Options& o, const Shop& shop, const ScreenPlan& plan, bool report) {
    auto run = [&] {
        ReportTimes times;
        QWidget* s = nullptr;
        times.ready = timed([&] {
            times.window = timed([&] {
                s = plan.create();
                s->resize(1300, 720);
                s->show();
                settle();
            });
            if (report)
                queryReport(static_cast<ReportScreen*>(s), times);
        });
        waitForTotal(s);  // nothing of it still running when the next run starts
        delete s;
        settle();
        return times;
    };
    if (!report) {
        measure(o, shop.engine, plan.title + QStringLiteral(": open"), [&] { return run().window; }, {});
        measureRowsReady(o, shop, plan);
        return;
    }
    measureFigures(o, shop.engine,
                   {plan.title + QStringLiteral(": open and query (window)"),
                    plan.title + QStringLiteral(": longest block while the rows come"),
                    plan.title + QStringLiteral(": rows ready")},
                   [&] {
                       const ReportTimes t = run();
                       return QList<double>{t.window, t.longest, t.ready};
                   });
}

void measureScreens(const Options& o, const Shop& shop) {
    Program p(shop);
    session::signIn({QStringLiteral("100"), QStringLiteral("管理员")});
    auto raw = rawOf(shop);
    ListScreen::setTypingDelay(0);
    screens::clear();
    registerAllScreens();
    QStringList actions = screens::actions();
    actions.sort();
    for (const QString& action : std::as_const(actions)) {
        const ScreenEntry* entry = screens::find(action);
        if (!entry || entry->pattern == ScreenPattern::Modal)
            continue;
        const ScreenPlan plan{entry->className + QStringLiteral(" (") + action + QLatin1Char(')'),
                              [entry] { return entry->create(nullptr); }};
        if (!o.wanted(plan.title))
            continue;
        QWidget* kind = entry->create(nullptr);
        const bool list = qobject_cast<ListScreen*>(kind);
        const bool report = qobject_cast<ReportScreen*>(kind);
        delete kind;
        if (list)
            measureListScreen(o, shop, *raw, plan);
        else
            measureQueryScreen(o, shop, plan, report);
        if (!raw->lastError.isEmpty()) {
            std::fprintf(stderr, "raw side of %s: %s\n", qPrintable(plan.title), qPrintable(raw->lastError));
            raw->lastError.clear();
        }
    }
}

// ---------------------------------------------------------------- the dashboard

// The workbench with its dashboard: painted at once (the figures are read
// beside it), and the figures on the panel.
void measureDashboard(const Options& o, const Shop& shop) {
    if (!o.wanted(QStringLiteral("dashboard")))
        return;
    Program p(shop);
    session::signIn({QStringLiteral("100"), QStringLiteral("管理员")});
    const auto reports = [](const QString& item) { return item == QStringLiteral("F00"); };
    measure(o, shop.engine, QStringLiteral("dashboard: workbench painted"),
            [&] {
                WorkbenchScreen* bench = nullptr;
                const double ms = timed([&] {
                    bench = new WorkbenchScreen(reports, [](const QString&) {});
                    bench->resize(1280, 660);
                    bench->show();
                    settle();
                });
                delete bench;
                settle();
                return ms;
            },
            {});
    measure(o, shop.engine, QStringLiteral("dashboard: figures ready"),
            [&] {
                WorkbenchDashboard dashboard;
                dashboard.show();
                settle();
                bool arrived = false;
                const double ms = timed([&] {
                    QEventLoop loop;
                    QObject::connect(&dashboard, &WorkbenchDashboard::loaded, &loop, [&] {
                        arrived = true;
                        loop.quit();
                    });
                    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
                    dashboard.load();
                    loop.exec();
                });
                return arrived ? ms : -1.0;
            },
            {});
}

// ---------------------------------------------------------------- postings

constexpr int stockInDocuments = 10;
constexpr int stockInLines = 20;

int g_parts = 100000;  // parts in the shop's catalogue
int partNumber(int document, int line) { return 1 + (document * stockInLines + line) * 37 % g_parts; }
QString partCode(int k) { return QStringLiteral("P%1").arg(10000000 + k); }
QString partOrigin(int k) { return k % 3 ? QStringLiteral("国产") : QStringLiteral("进口"); }

// Stock-ins of 20 lines onto existing stock rows, through stockin::complete.
double stockInsOurs(Program& p) {
    stockin::Header h;
    h.number = QStringLiteral("RK");
    h.date = QDate::currentDate();
    h.gcode = QStringLiteral("G1");
    h.gname = QStringLiteral("供应商");
    h.fplb = QStringLiteral("增值税票");
    h.taxRate = *Decimal::parse(QStringLiteral("0.13"));
    h.kfcode = 1;
    QList<QList<stockin::Line>> all;
    for (int doc = 0; doc < stockInDocuments; ++doc) {
        QList<stockin::Line> ls;
        for (int l = 0; l < stockInLines; ++l) {
            stockin::Line line;
            const int k = partNumber(doc, l);
            line.pjcode = partCode(k);
            line.parea = partOrigin(k);
            line.units = QStringLiteral("个");
            line.rkqty = Decimal::fromInt(2);
            line.rkdj = *Decimal::parse(QStringLiteral("12.5"));
            line.prices = {Decimal::fromInt(20), Decimal::fromInt(20), Decimal::fromInt(20), Decimal::fromInt(20)};
            ls << line;
        }
        all << ls;
    }
    QString failed;
    const double ms = timed([&] {
        for (const auto& ls : all)
            if (const auto posted = stockin::complete(p.db, h, ls, QStringLiteral("管理员")); !posted.ok)
                failed = posted.message;
    });
    if (!failed.isEmpty())
        std::fprintf(stderr, "stock-in refused: %s\n", qPrintable(failed));
    // The program's numbers start with the year; the shop's with RK0.
    p.db.exec(QStringLiteral("delete from rkmx where rk_no>='RK1'"));
    p.db.exec(QStringLiteral("delete from rkmxsum where rk_no>='RK1'"));
    p.db.exec(QStringLiteral("update datedh set rk_bj=0"));
    return failed.isEmpty() ? ms : -1;
}

// The same statements through the engine's client, prepared once.
double stockInsRaw(RawEngine& r) {
    const QString lookup = QStringLiteral("select %1,qty,costprice from pjkctabx where pjcode=:c and parea=:a and "
                                          "kfcode=1")
                               .arg(r.rowKey());
    const QString update =
        QStringLiteral("update pjkctabx set costprice=:cost,qty=qty+:q,xsprice=:p,pfprice=:p,llprice=:p,dlprice=:p "
                       "where ") +
        r.rowKeyCondition();
    const QString header = QStringLiteral(
        "insert into rkmxsum(rk_no,rk_date,gcode,gname,glxr,glxphone,rkremark,hjjine,fplb,shl,she,hjjine_hs,cg_name,"
        "rkjd,kfcode,czy,cg_no,yfbj) "
        "values(:n,:d,'G1','供应商','','','',:t,'增值税票',0.13,:s,:h,'',0,1,'管理员','',0)");
    const QString line = QStringLiteral(
        "insert into rkmx(rk_no,pjcode,parea,pjname,chexi,chexing,units,rkqty,rkdj,rkjine,sl,se,rkjine_hs,xsprice,"
        "pfprice,llprice,dlprice) values(:n,:c,:a,:pjm,:cx,:cxing,:dw,:qty,:dj,:je,:sl,:se,:jehs,:xs,:pf,:ll,:dl)");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const double ms = timed([&] {
        for (int doc = 0; doc < stockInDocuments; ++doc) {
            r.begin();
            r.run(QStringLiteral("select * from datedh"));
            r.run(QStringLiteral("select max(rk_no) from rkmxsum"));
            r.run(QStringLiteral("update datedh set rk_bj=1"));
            r.run(QStringLiteral("select gcode from gysinfo where gcode='G1'"));
            r.run(QStringLiteral("select pjdatasetup from softsetup"));
            const QString number = QStringLiteral("RX%1").arg(doc, 8, 10, QLatin1Char('0'));
            for (int l = 0; l < stockInLines; ++l) {
                const int k = partNumber(doc, l);
                const SqlParams key{{QStringLiteral("c"), partCode(k)}, {QStringLiteral("a"), partOrigin(k)}};
                r.run(QStringLiteral("select kfcode from depot where kfcode=1"));
                r.run(QStringLiteral("select pjcode from pjdata where pjcode=:c and parea=:a"), key);
                const auto rows = r.run(lookup, key);
                if (rows.isEmpty())
                    continue;
                const double qty = rows[0][1].toDouble(), cost = rows[0][2].toDouble();
                r.run(update, {{QStringLiteral("cost"), (qty * cost + 25) / (qty + 2)},
                               {QStringLiteral("q"), 2},
                               {QStringLiteral("p"), 20},
                               {QStringLiteral("k"), rows[0][0]}});
            }
            r.run(header, {{QStringLiteral("n"), number},
                           {QStringLiteral("d"), today},
                           {QStringLiteral("t"), 500},
                           {QStringLiteral("s"), 65},
                           {QStringLiteral("h"), 565}});
            for (int l = 0; l < stockInLines; ++l) {
                const int k = partNumber(doc, l);
                SqlParams values{{QStringLiteral("n"), number},
                                 {QStringLiteral("c"), partCode(k)},
                                 {QStringLiteral("a"), partOrigin(k)},
                                 {QStringLiteral("dw"), QStringLiteral("个")}};
                for (const char* empty : {"pjm", "cx", "cxing"})
                    values.insert(QLatin1String(empty), QString());
                const std::pair<const char*, double> numbers[] = {
                    {"qty", 2},      {"dj", 12.5}, {"je", 25}, {"sl", 0.13}, {"se", 3.25},
                    {"jehs", 28.25}, {"xs", 20},   {"pf", 20}, {"ll", 20},   {"dl", 20}};
                for (const auto& [key, value] : numbers)
                    values.insert(QLatin1String(key), value);
                r.run(line, values);
            }
            r.commit();
        }
    });
    r.run(QStringLiteral("delete from rkmx where rk_no like 'RX%'"));
    r.run(QStringLiteral("delete from rkmxsum where rk_no like 'RX%'"));
    return r.lastError.isEmpty() ? ms : -1;
}

void measurePostings(const Options& o, const Shop& shop) {
    Program p(shop);
    session::signIn({QStringLiteral("100"), QStringLiteral("管理员")});
    auto raw = rawOf(shop);
    g_parts = shop.size.parts;
    if (o.wanted(QStringLiteral("stockin-post")))
        measure(
            o, shop.engine, QStringLiteral("stockin-post: 10 stock-ins of 20 lines"), [&] { return stockInsOurs(p); },
            [&] { return stockInsRaw(*raw); });
    if (!raw->lastError.isEmpty())
        std::fprintf(stderr, "raw stock-in: %s\n", qPrintable(raw->lastError));
    if (o.wanted(QStringLiteral("numbers")))
        measure(
            o, shop.engine, QStringLiteral("numbers: 200 document numbers drawn"),
            [&] {
                const double ms = timed([&] {
                    for (int i = 0; i < 200; ++i)
                        posting::run(p.db, QStringLiteral("提交失败。"), [&]() -> Outcome {
                            p.db.exec(QStringLiteral("insert into rkmxsum(rk_no) values(:n)"),
                                      {{QStringLiteral("n"), takeDocumentNumber(p.db, QStringLiteral("RK"))}});
                            return Outcome::success();
                        });
                });
                p.db.exec(QStringLiteral("delete from rkmxsum where rk_no>='RK1'"));
                p.db.exec(QStringLiteral("update datedh set rk_bj=0"));
                return ms;
            },
            [&] {
                const double ms = timed([&] {
                    for (int i = 0; i < 200; ++i) {
                        raw->begin();
                        raw->run(QStringLiteral("select year_month,rk_bj from datedh"));
                        raw->run(QStringLiteral("select max(rk_no) from rkmxsum"));
                        raw->run(QStringLiteral("update datedh set rk_bj=1"));
                        raw->run(QStringLiteral("insert into rkmxsum(rk_no) values(:n)"),
                                 {{QStringLiteral("n"), QStringLiteral("RX%1").arg(i, 8, 10, QLatin1Char('0'))}});
                        raw->commit();
                    }
                });
                raw->run(QStringLiteral("delete from rkmxsum where rk_no like 'RX%'"));
                return ms;
            });
}

// ---------------------------------------------------------------- spreadsheets

// A customer sheet of `rows` rows under the sample's titles.
QString customerSheet(const QString& folder, int rows) {
    const QString path = QDir(folder).filePath(QStringLiteral("bench-customers.xlsx"));
    QList<QVariantList> values;
    values.reserve(rows);
    for (int i = 0; i < rows; ++i)
        values << QVariantList{QStringLiteral("导入客户%1").arg(i),
                               QStringLiteral("北京市朝阳区某路%1号").arg(i),
                               QStringLiteral("100020"),
                               QString(),
                               QString(),
                               QStringLiteral("联系人%1").arg(i % 97),
                               QStringLiteral("010-6%1").arg(i, 7, 10, QLatin1Char('0')),
                               QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))};
    QString error;
    if (!writeTitledSheet(path, sheetimport::sampleTitles(sheetimport::Kind::Customers), values, &error))
        std::fprintf(stderr, "customer sheet: %s\n", qPrintable(error));
    return path;
}

void dropImportedCustomers(Database& db) {
    db.exec(QStringLiteral("delete from khinfo where khcode like 'KH\\_________D%' escape '\\'"));
}

// The sheet read and imported (one posting), beside the same rows inserted
// raw in one transaction; then a 200,000-row sheet written as .xlsx.
void measureSpreadsheets(const Options& o, const Shop& shop) {
    Program p(shop);
    auto raw = rawOf(shop);
    const QString folder = shop.engine == Engine::SQLite ? shop.folder : QDir::tempPath();
    const int rows = std::max(1000, shop.size.customers / 10);
    const QDateTime now = QDateTime::currentDateTime();
    // The sheet is written only for the measurement that reads it.
    const QString sheet = o.wanted(QStringLiteral("import")) ? customerSheet(folder, rows) : QString();
    // What a person waits for: the workbook read, then its rows checked and
    // stored; the storing alone beside the same rows inserted raw.
    std::optional<spreadsheet::Sheet> read;
    if (!sheet.isEmpty()) {
        measure(
            o, shop.engine, QStringLiteral("import: %1 customers from .xlsx, the workbook read").arg(rows),
            [&] {
                read.reset();  // one sheet held at a time, as in the program
                return timed([&] { read = spreadsheet::read(sheet).sheet; });
            },
            {});
    }
    if (read)
        measure(
            o, shop.engine, QStringLiteral("import: %1 customers from .xlsx, stored (raw: the rows inserted)").arg(rows),
            [&] {
                const double ms =
                    timed([&] { sheetimport::importSheet(p.db, sheetimport::Kind::Customers, *read, now); });
                dropImportedCustomers(p.db);
                return ms;
            },
            [&] {
                // The row the import stores: every field of the sheet (those
                // the sheet leaves empty as empty texts), the code, the name's
                // initials, the member mark, the date and the balance.
                const QString insert = QStringLiteral(
                    "insert into khinfo(khcode,khmc,khpinyin,kaddress,kpostalcode,khfax,qqcode,lxr1,lxphone1,"
                    "handset1,lxr2,lxphone2,handset2,khqc,kpaddress,khbank,bankcode,taxcode,frdb,email,kcity,"
                    "khremark,huiy,register_date,khysk) values(:c,:m,:py,:a,'100020',:e,:e,:l,:p,:h,:e,:e,:e,:e,:e,"
                    ":e,:e,:e,:e,:e,:e,:e,'否',:d,0)");
                QStringList initials;
                for (int i = 0; i < rows; ++i)
                    initials << pinyinInitials(QStringLiteral("导入客户%1").arg(i));
                const double ms = timed([&] {
                    raw->begin();
                    for (int i = 0; i < rows; ++i)
                        raw->run(insert,
                                 {{QStringLiteral("c"), QStringLiteral("KH_20990101D%1").arg(10001 + i)},
                                  {QStringLiteral("m"), QStringLiteral("导入客户%1").arg(i)},
                                  {QStringLiteral("py"), initials.at(i)},
                                  {QStringLiteral("a"), QStringLiteral("北京市朝阳区某路%1号").arg(i)},
                                  {QStringLiteral("e"), QStringLiteral("")},
                                  {QStringLiteral("l"), QStringLiteral("联系人%1").arg(i % 97)},
                                  {QStringLiteral("p"), QStringLiteral("010-6%1").arg(i, 7, 10, QLatin1Char('0'))},
                                  {QStringLiteral("h"), QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))},
                                  {QStringLiteral("d"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
                    raw->commit();
                });
                dropImportedCustomers(p.db);
                return ms;
            });
    if (o.wanted(QStringLiteral("xlsx")))
        measure(
            o, shop.engine, QStringLiteral("xlsx: 200000 rows exported"),
            [&] {
                const QList<GridColumn> grid = {{0, QStringLiteral("单号"), true},
                                                {1, QStringLiteral("客户"), true},
                                                {2, QStringLiteral("日期"), true},
                                                {3, QStringLiteral("金额"), true}};
                return timed([&] {
                    XlsxWorksheetWriter writer(grid, 4);
                    writer.open(QDir(folder).filePath(QStringLiteral("bench-export.xlsx")));
                    for (int i = 0; i < 200000; ++i)
                        writer.writeRecord({QStringLiteral("XS%1").arg(i, 10, 10, QLatin1Char('0')),
                                            QStringLiteral("客户%1").arg(i % 1000),
                                            QStringLiteral("2026-12-13 10:00:00"), (i % 1000) + 0.25});
                    writer.commit();
                });
            },
            nullptr);
}

// ---------------------------------------------------------------- stock summaries

// The in/out summary of warehouse 1 over the shop's last month, the
// movements of one part and the slow movers, each through its logic
// function (the tabs only show what these return): the first page the
// screen shows, a page scrolled to in the middle of the warehouse, the
// summary's totals (beside the screen) and the whole result as an export
// reads it, a row at a time.
void measureStockSummaries(const Options& o, const Shop& shop) {
    Program p(shop);
    const QDate from = shop.lastDay.addMonths(-1);
    const auto run = [&](const QString& what, const std::function<void()>& query) {
        if (o.wanted(QStringLiteral("stock-summary")))
            measure(o, shop.engine, what, [&] { return timed(query); }, {});
    };
    // The key the page in the middle reads on from: the warehouse's
    // middle stocked part.
    const SqlTable middle = p.db.select(
        QStringLiteral("select pjcode,parea from pjkctabx where kfcode=1 group by pjcode,parea\n"
                       "order by pjcode,parea limit 1 offset :n"),
        {{QStringLiteral("n"), shop.size.parts / 2}});
    const stocksummary::PartKey midKey{middle.value(0, QStringLiteral("pjcode")),
                                       middle.value(0, QStringLiteral("parea"))};
    const auto none = [](const QVariantList&) { return true; };
    run(QStringLiteral("stock-summary: in/out summary of warehouse 1, one month, first page"),
        [&] { stocksummary::summaryPage(p.db, 1, from, shop.lastDay, std::nullopt, 200); });
    run(QStringLiteral("stock-summary: in/out summary of warehouse 1, one month, a page in the middle"),
        [&] { stocksummary::summaryPage(p.db, 1, from, shop.lastDay, midKey, 200); });
    run(QStringLiteral("stock-summary: in/out summary of warehouse 1, one month, totals (beside the screen)"),
        [&] { stocksummary::totals(p.db, 1, from, shop.lastDay); });
    run(QStringLiteral("stock-summary: in/out summary of warehouse 1, one month, whole (an export, a row at a time)"),
        [&] { stocksummary::forEachSummaryRow(p.db, 1, from, shop.lastDay, none); });
    run(QStringLiteral("stock-summary: movements of one part in warehouse 1"),
        [&] { stocksummary::movements(p.db, 1, partCode(1), partOrigin(1)); });
    const stocksummary::MoverFilter movers{1, shop.firstDay, shop.lastDay, from, shop.lastDay};
    run(QStringLiteral("stock-summary: slow movers of warehouse 1, first page"),
        [&] { stocksummary::moverPage(p.db, stocksummary::Movers::Slow, movers, 2, std::nullopt, 200); });
    run(QStringLiteral("stock-summary: slow movers of warehouse 1, a page in the middle"),
        [&] { stocksummary::moverPage(p.db, stocksummary::Movers::Slow, movers, 2, midKey, 200); });
    run(QStringLiteral("stock-summary: slow movers of warehouse 1, whole (an export, a row at a time)"),
        [&] { stocksummary::forEachMover(p.db, stocksummary::Movers::Slow, movers, 2, none); });
}

// ---------------------------------------------------------------- start-up

// One start in a process of its own, which says "shown" when the sign-in
// window (ours) or a bare dialog (raw) is shown.
void shown() {
    std::printf("shown\n");
    std::fflush(stdout);
}
void startupChild(const QString& side, const QString& folder) {
    if (side == QLatin1String("raw")) {
        QDialog bare;
        bare.show();
        QCoreApplication::processEvents();
        shown();
        return;
    }
    // What the program's main() does before its start-up sequence (the
    // message boxes stay the benchmark's, which answer at once).
    installQtChinese();
    ui::installEnterPressesButtons(qApp);
    ui::installSymbolButtonTips(qApp);
    KeychainSecretStore keyring;
    datalink::installSecrets(&keyring);
    Shop shop;
    shop.folder = folder;
    Program p(shop, false);
    Database& db = p.db;
    registerAllScreens();
    modal::setRunner([&](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        shown();
        return int(QDialog::Rejected);
    });
    MainWindow window;
    window.show();
    startup::run(db, nullptr, window, QStringLiteral("1.0.0.1"));
    modal::setRunner(nullptr);
}

double startupRun(const QString& side, const QString& folder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup"), side, folder});
    while (p.state() != QProcess::NotRunning && !p.canReadLine())
        p.waitForReadyRead(10);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const bool ok = p.readLine().startsWith("shown");
    p.waitForFinished(-1);
    return ok ? ms : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The off-screen platform's notes would drown the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    // The measurements need no screen: the windows are drawn off-screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--startup")) {
        startupChild(args[2], args[3]);
        return 0;
    }
    double scale = 1;
    Options o;
    QString engines =
        qEnvironmentVariableIsEmpty("PGHOST") ? QStringLiteral("sqlite") : QStringLiteral("sqlite,postgres");
    QString data = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-data"));
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--scale"))
            scale = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--data"))
            data = args[i + 1];
        else if (args[i] == QLatin1String("--engine"))
            engines = args[i + 1];
        else if (args[i] == QLatin1String("--runs"))
            o.runs = std::max(5, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--only"))
            o.only = args[i + 1].split(QLatin1Char(','));
    }
    BackgroundValue::setInPlace(false);
    const QString tag =
        QStringLiteral("shop-%1").arg(QString::number(scale).replace(QLatin1Char('.'), QLatin1Char('_')));
    std::printf("| engine | measured | garage ms, median (min-max) | raw ms, median (min-max) | ratio |\n"
                "|---|---|---|---|---|\n");
    for (const QString& name : engines.split(QLatin1Char(','))) {
        Shop shop;
        shop.size = ShopSize::scaled(scale);
        if (name == QLatin1String("postgres")) {
            shop.engine = Engine::PostgreSQL;
            shop.link.host = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
            shop.link.port = qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432;
            shop.link.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
            shop.link.password = qEnvironmentVariable("PGPASSWORD");
            // A measuring server on this machine: TLS when it offers it ("prefer"),
            // as pg_virtualenv's throw-away server does not.
            shop.link.security = LinkSecurity::Plain;
            shop.link.database = QStringLiteral("garage_bench_") + tag.mid(5);
        } else {
            shop.folder = QDir(data).filePath(tag);
        }
        if (!buildShop(shop))
            return 1;
        measureScreens(o, shop);
        measureDashboard(o, shop);
        measurePostings(o, shop);
        measureSpreadsheets(o, shop);
        measureStockSummaries(o, shop);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::fprintf(stderr, "%s: peak memory of the measuring process so far %.0f MB\n",
                     qPrintable(engineName(shop.engine)), double(usage.ru_maxrss) / 1024);
        if (shop.engine == Engine::SQLite && o.wanted(QStringLiteral("startup")))
            measure(
                o, shop.engine, QStringLiteral("startup: to the sign-in window (raw: a bare Qt dialog)"),
                [&] { return startupRun(QStringLiteral("ours"), shop.folder); },
                [&] { return startupRun(QStringLiteral("raw"), shop.folder); });
    }
    return 0;
}
