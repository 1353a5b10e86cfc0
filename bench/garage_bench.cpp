// garage-bench: how the program's lists, export, numbering, rounding and
// start-up hold up on large databases, side by side with the raw SQLite
// engine on the same data in the same run. Run by hand (never as a test):
//
//   build/garage-bench                      every measurement, 100k and 1M rows
//   build/garage-bench --large 200000       a smaller "large" database
//   build/garage-bench --data /tmp/bench    where the databases are built (kept for the next run)
//   build/garage-bench --only stockin-post  only the named measurements (comma-separated)
//
// Every measurement runs in a child process of its own, so its peak memory
// (the child's maximum resident size) belongs to it alone. The table gives
// the program's time, the raw engine's time, their ratio and both peaks.

#include "app/list_model.h"
#include "app/session.h"
#include "app/ui/modal.h"
#include "app/ui/screen_registry.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/program_folder.h"
#include "data/schema.h"
#include "data/seams.h"
#include "masterdata/customers.h"
#include "masterdata/parts.h"
#include "masterdata/ui/customer_screens.h"
#include "purchase/stock_in.h"
#include "purchase/ui/stock_in_screen.h"
#include "shell/startup.h"
#include "shell/ui/main_window.h"
#include "stock/ui/stock_maintenance_screen.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTextStream>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <random>

namespace {

QElapsedTimer g_sinceStart;

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ---------------------------------------------------------------- data

QString chineseName(std::mt19937& random, int length) {
    static const QString pool =
        QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗梁宋郑谢韩唐冯于董萧程曹袁邓许傅沈曾彭吕苏卢蒋蔡贾丁魏"
                       "薛叶阎余潘杜戴夏钟"
                       "汽车修配件行公司贸易服务中心城东南西北京沪广深轮胎刹车片机油滤清器火花塞雨刮灯泡电瓶");
    QString out;
    for (int i = 0; i < length; ++i)
        out += pool.at(int(random() % pool.size()));
    return out;
}

bool execRaw(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Builds a database with `customers` customers, as many parts, and a table
// of one million costs for the rounding measurement.
bool buildDatabase(const QString& folder, int rows) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(Database::fileName));
    if (QFile::exists(path))
        return true;
    QString error;
    if (!schema::createDatabaseFile(path, QDateTime(QDate(2024, 7, 1), QTime(9, 0)), &error)) {
        std::fprintf(stderr, "cannot build %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    {
        Database upgraded;
        if (!upgraded.open(folder, QStringLiteral("bench-upgrade")))
            return false;
        schema::upgrade(upgraded);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    std::mt19937 random(7);
    execRaw(db, "begin");
    sqlite3_stmt* customer = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into khinfo(khcode,khmc,khpinyin,kaddress,kpostalcode,lxr1,lxphone1,handset1,qqcode,"
                       "email,khbank,bankcode,taxcode,kpaddress,huiy,register_date,khremark,khysk)"
                       " values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,'否','2024-07-01',?,0)",
                       -1, &customer, nullptr);
    sqlite3_stmt* part = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into pjdata(pjcode,parea,pjname,pjnamepy,chexi,chexing,units,useys,wdprice,costprice)"
                       " values(?,?,?,?,?,?,'个','是',?,?)",
                       -1, &part, nullptr);
    for (int i = 0; i < rows; ++i) {
        auto bind = [](sqlite3_stmt* s, int at, const QString& text) {
            const QByteArray bytes = text.toUtf8();
            sqlite3_bind_text(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        };
        const QString name = chineseName(random, 2 + int(random() % 6));
        bind(customer, 1, QStringLiteral("KH_%1").arg(i, 9, 10, QLatin1Char('0')));
        bind(customer, 2, name + QString::number(i));
        bind(customer, 3, customers::mnemonicOf(name));
        bind(customer, 4, chineseName(random, 8));
        bind(customer, 5, QString::number(100000 + random() % 900000));
        bind(customer, 6, chineseName(random, 2));
        bind(customer, 7, QString::number(10000000 + random() % 90000000));
        bind(customer, 8, QStringLiteral("139%1").arg(random() % 100000000, 8, 10, QLatin1Char('0')));
        bind(customer, 9, QString::number(random() % 1000000000));
        bind(customer, 10, QStringLiteral("user%1@example.com").arg(i));
        bind(customer, 11, chineseName(random, 4));
        bind(customer, 12, QString::number(random()));
        bind(customer, 13, QString::number(random()));
        bind(customer, 14, chineseName(random, 8));
        bind(customer, 15, chineseName(random, 6));
        sqlite3_step(customer);
        sqlite3_reset(customer);

        bind(part, 1, QStringLiteral("P%1").arg(i, 8, 10, QLatin1Char('0')));
        bind(part, 2, i % 3 ? QStringLiteral("国产") : QStringLiteral("进口"));
        const QString partName = chineseName(random, 3 + int(random() % 4));
        bind(part, 3, partName);
        bind(part, 4, customers::mnemonicOf(partName));
        bind(part, 5, chineseName(random, 2));
        bind(part, 6, chineseName(random, 3));
        sqlite3_bind_double(part, 7, double(random() % 100000) / 100);
        sqlite3_bind_double(part, 8, double(random() % 1000000) / 7);
        sqlite3_step(part);
        sqlite3_reset(part);
    }
    sqlite3_finalize(customer);
    sqlite3_finalize(part);
    // Every part in stock in the one warehouse, with a supplier and an
    // invoice type for the stock-in.
    execRaw(db, "insert into depot(kfcode,kfname) values(1,'主仓库')");
    execRaw(db, "insert into gysinfo(gcode,gname) values('G1','华通汽配')");
    execRaw(db, "insert into fplbxx(fplb,shl) values('增值税票',0.13)");
    execRaw(db, "insert into pjkctabx(pjcode,parea,kfcode,qty,costprice,rk_no,xsprice,pfprice,llprice,dlprice) "
                "select pjcode,parea,1,10,costprice,'RK_OLD',wdprice,wdprice,wdprice,wdprice from pjdata");
    execRaw(db, "create table costs(x real, q real)");
    sqlite3_stmt* cost = nullptr;
    sqlite3_prepare_v2(db, "insert into costs(x,q) values(?,?)", -1, &cost, nullptr);
    for (int i = 0; i < 1000000; ++i) {
        sqlite3_bind_double(cost, 1, double(random() % 10000000) / 7.0);
        sqlite3_bind_double(cost, 2, double(1 + random() % 50));
        sqlite3_step(cost);
        sqlite3_reset(cost);
    }
    sqlite3_finalize(cost);
    execRaw(db, "commit");
    execRaw(db, "pragma wal_checkpoint(truncate)");
    sqlite3_close(db);
    for (const char* f : {"jdt.gif", "keloreadme.ini"})
        QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/") + QLatin1String(f), QDir(folder).filePath(QLatin1String(f)));
    return true;
}

// ---------------------------------------------------------------- the raw engine

struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const QString& folder) {
        sqlite3_open(QDir(folder).filePath(QString::fromLatin1(Database::fileName)).toUtf8().constData(), &db);
        // The program's own settings, so both sides write alike.
        execRaw(db, "pragma journal_mode=wal");
        execRaw(db, "pragma synchronous=normal");
    }
    ~Raw() { sqlite3_close(db); }
    // Steps through at most `limit` rows of a query, reading every column as text.
    int rows(const char* sql, int limit = 1 << 30) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        int n = 0;
        while (n < limit && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sqlite3_column_text(s, c);
            ++n;
        }
        sqlite3_finalize(s);
        return n;
    }
};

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

struct Program {
    Database db;
    QuietPrompter prompter;
    FixedFile files;
    NoDesktop shell;
    explicit Program(const QString& folder) {
        programfolder::set(folder);
        db.open(folder);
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

double timed(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Each case measures one side and returns milliseconds.
double runCase(const QString& name, const QString& side, const QString& folder) {
    const bool raw = side == QLatin1String("raw");
    if (name == QLatin1String("list-first") || name == QLatin1String("list-refresh") ||
        name == QLatin1String("list-sort")) {
        if (raw) {
            Raw r(folder);
            const char* sql = name == QLatin1String("list-sort") ? "select * from khinfo order by khmc limit 200"
                                                                 : "select * from khinfo limit 200";
            return timed([&] { r.rows(sql); });
        }
        Program p(folder);
        CustomerListScreen* screen = nullptr;
        const double first = timed([&] {
            screen = new CustomerListScreen;
            screen->resize(1200, 700);
            screen->show();
            QCoreApplication::processEvents();
        });
        if (name == QLatin1String("list-first"))
            return first;
        if (name == QLatin1String("list-refresh"))
            return timed([&] {
                screen->requery();
                QCoreApplication::processEvents();
            });
        const int column = screen->model()->columnIndex(QStringLiteral("khmc"));
        return timed([&] {
            screen->grid()->sortByColumn(column, Qt::AscendingOrder);
            QCoreApplication::processEvents();
        });
    }
    if (name == QLatin1String("parts-search")) {
        // A fragment that matches one part: a contains-search reads every row.
        if (raw) {
            Raw r(folder);
            return timed(
                [&] { r.rows("select * from pjdata where pjcode like '%00000777%' and useys like '%是%' limit 200"); });
        }
        Program p(folder);
        ListModel model(p.db);
        model.setQuery(parts::listQuery());
        model.setFilterValue(QStringLiteral("edtpjh"), QStringLiteral("00000777"));
        return timed([&] { model.reload(); });
    }
    if (name == QLatin1String("stockin-list") || name == QLatin1String("stock-list")) {
        if (raw) {
            Raw r(folder);
            const char* sql =
                name == QLatin1String("stockin-list")
                    ? "select a.pjcode,a.pjname,a.parea,a.chexi,a.wdprice,a.chexing,b.qty,b.costprice from pjdata a "
                      "left join pjkctabx b on a.pjcode=b.pjcode and a.parea=b.parea and b.kfcode=1 "
                      "where a.useys='是' order by a.pjcode limit 200"
                    : "select a.pjcode,a.pjname,b.qty,b.costprice,c.kfname from pjdata a,pjkctabx b,depot c "
                      "where a.pjcode=b.pjcode and a.parea=b.parea and b.kfcode=c.kfcode and b.qty<>0 "
                      "order by a.pjcode limit 200";
            return timed([&] { r.rows(sql); });
        }
        Program p(folder);
        session::signIn({QStringLiteral("100"), QStringLiteral("管理员")});
        QWidget* screen = nullptr;
        return timed([&] {
            if (name == QLatin1String("stockin-list"))
                screen = new StockInScreen;
            else
                screen = new StockMaintenanceScreen;
            screen->resize(1300, 720);
            screen->show();
            QCoreApplication::processEvents();
        });
    }
    if (name == QLatin1String("stockin-post")) {
        // 50 stock-ins of 20 lines each onto existing stock rows.
        constexpr int documents = 50;
        constexpr int lines = 20;
        auto code = [](int document, int line) {
            return QStringLiteral("P%1").arg(document * lines + line, 8, 10, QLatin1Char('0'));
        };
        auto origin = [](int document, int line) {
            return (document * lines + line) % 3 ? QStringLiteral("国产") : QStringLiteral("进口");
        };
        if (raw) {
            Raw r(folder);
            const char* statements[] = {
                "select * from datedh",
                "select max(rk_no) from rkmxsum",
                "update datedh set rk_bj=1",
                "select gcode from gysinfo where gcode='G1'",
                "select kfcode from depot where kfcode=1",
                "select pjdatasetup from softsetup",
                "select rowid,qty,costprice from pjkctabx where pjcode=? and parea=? and kfcode=1",
                "update pjkctabx set costprice=?,qty=qty+?,xsprice=?,pfprice=?,llprice=?,dlprice=? where rowid=?",
                "insert into rkmxsum(rk_no,rk_date,gcode,gname,glxr,glxphone,rkremark,hjjine,fplb,shl,she,hjjine_hs,"
                "cg_name,rkjd,kfcode,czy,cg_no,yfbj) "
                "values(?,'2024-07-15','G1','华通汽配','','','',?,'增值税票',0.13,?,"
                "?,'',0,1,'管理员','',0)",
                "insert into rkmx(rk_no,pjcode,parea,pjname,chexi,chexing,units,rkqty,rkdj,rkjine,sl,se,rkjine_hs,"
                "xsprice,pfprice,llprice,dlprice) values(?,?,?,'','','','个',?,?,?,0.13,?,?,?,?,?,?)"};
            std::vector<sqlite3_stmt*> st;
            for (const char* sql : statements) {
                sqlite3_stmt* s = nullptr;
                sqlite3_prepare_v2(r.db, sql, -1, &s, nullptr);
                st.push_back(s);
            }
            auto step = [](sqlite3_stmt* s) {
                while (sqlite3_step(s) == SQLITE_ROW) {
                }
                sqlite3_reset(s);
            };
            auto text = [](sqlite3_stmt* s, int at, const QString& value) {
                const QByteArray bytes = value.toUtf8();
                sqlite3_bind_text(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            };
            const double ms = timed([&] {
                for (int doc = 0; doc < documents; ++doc) {
                    execRaw(r.db, "begin immediate");
                    for (int i = 0; i < 6; ++i)
                        step(st[i]);
                    const QString number = QStringLiteral("RX2024%1").arg(doc, 6, 10, QLatin1Char('0'));
                    for (int l = 0; l < lines; ++l) {
                        text(st[6], 1, code(doc, l));
                        text(st[6], 2, origin(doc, l));
                        sqlite3_int64 row = 0;
                        double qty = 0, cost = 0;
                        if (sqlite3_step(st[6]) == SQLITE_ROW) {
                            row = sqlite3_column_int64(st[6], 0);
                            qty = sqlite3_column_double(st[6], 1);
                            cost = sqlite3_column_double(st[6], 2);
                        }
                        sqlite3_reset(st[6]);
                        sqlite3_bind_double(st[7], 1, (qty * cost + 2 * 12.5) / (qty + 2));
                        sqlite3_bind_double(st[7], 2, 2);
                        for (int k = 3; k <= 6; ++k)
                            sqlite3_bind_double(st[7], k, 20);
                        sqlite3_bind_int64(st[7], 7, row);
                        step(st[7]);
                    }
                    text(st[8], 1, number);
                    sqlite3_bind_double(st[8], 2, 500);
                    sqlite3_bind_double(st[8], 3, 65);
                    sqlite3_bind_double(st[8], 4, 565);
                    step(st[8]);
                    for (int l = 0; l < lines; ++l) {
                        text(st[9], 1, number);
                        text(st[9], 2, code(doc, l));
                        text(st[9], 3, origin(doc, l));
                        const double values[] = {2, 12.5, 25, 3.25, 28.25, 20, 20, 20, 20};
                        for (int k = 0; k < 9; ++k)
                            sqlite3_bind_double(st[9], 4 + k, values[k]);
                        step(st[9]);
                    }
                    execRaw(r.db, "commit");
                }
            });
            for (sqlite3_stmt* s : st)
                sqlite3_finalize(s);
            execRaw(r.db, "delete from rkmx where rk_no like 'RX%'");
            execRaw(r.db, "delete from rkmxsum where rk_no like 'RX%'");
            return ms;
        }
        Program p(folder);
        stockin::Header h;
        h.number = QStringLiteral("RK");
        h.date = QDate(2024, 7, 15);
        h.gcode = QStringLiteral("G1");
        h.gname = QStringLiteral("华通汽配");
        h.fplb = QStringLiteral("增值税票");
        h.taxRate = *Decimal::parse(QStringLiteral("0.13"));
        h.kfcode = 1;
        QList<QList<stockin::Line>> all;
        for (int doc = 0; doc < documents; ++doc) {
            QList<stockin::Line> ls;
            for (int l = 0; l < lines; ++l) {
                stockin::Line line;
                line.pjcode = code(doc, l);
                line.parea = origin(doc, l);
                line.units = QStringLiteral("个");
                line.rkqty = Decimal::fromInt(2);
                line.rkdj = *Decimal::parse(QStringLiteral("12.5"));
                line.prices = {Decimal::fromInt(20), Decimal::fromInt(20), Decimal::fromInt(20), Decimal::fromInt(20)};
                ls << line;
            }
            all << ls;
        }
        int failed = 0;
        const double ms = timed([&] {
            for (const auto& ls : all)
                failed += stockin::complete(p.db, h, ls, QStringLiteral("管理员")).ok ? 0 : 1;
        });
        p.db.exec(QStringLiteral("delete from rkmx where rk_no<>'RK_OLD'"));
        p.db.exec(QStringLiteral("delete from rkmxsum"));
        p.db.exec(QStringLiteral("update datedh set rk_bj=0"));
        return failed ? -1 : ms;
    }
    if (name == QLatin1String("export")) {
        const QString target = QDir(folder).filePath(raw ? QStringLiteral("export.csv") : QStringLiteral("export.xls"));
        QFile::remove(target);
        if (raw) {
            Raw r(folder);
            return timed([&] {
                FILE* out = std::fopen(target.toUtf8().constData(), "w");
                sqlite3_stmt* s = nullptr;
                sqlite3_prepare_v2(r.db, "select * from khinfo limit 65535", -1, &s, nullptr);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(s); ++c)
                        std::fprintf(out, c ? ",%s" : "%s", reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                    std::fputc('\n', out);
                }
                sqlite3_finalize(s);
                std::fclose(out);
            });
        }
        Program p(folder);
        p.files.path = target;
        CustomerListScreen screen;
        screen.show();
        QCoreApplication::processEvents();
        // The export's own limit: a worksheet of 65536 rows with its title.
        return timed([&] { screen.exportGrid(); });
    }
    if (name == QLatin1String("numbers")) {
        if (raw) {
            Raw r(folder);
            sqlite3_stmt* state = nullptr;
            sqlite3_stmt* highest = nullptr;
            sqlite3_stmt* flag = nullptr;
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(r.db, "select year_month,rk_bj from datedh", -1, &state, nullptr);
            sqlite3_prepare_v2(r.db, "select max(rk_no) from rkmxsum", -1, &highest, nullptr);
            sqlite3_prepare_v2(r.db, "update datedh set rk_bj=1", -1, &flag, nullptr);
            sqlite3_prepare_v2(r.db, "insert into rkmxsum(rk_no) values(?)", -1, &insert, nullptr);
            const double ms = timed([&] {
                for (int i = 0; i < 1000; ++i) {
                    execRaw(r.db, "begin immediate");
                    sqlite3_step(state);
                    sqlite3_reset(state);
                    sqlite3_step(highest);
                    sqlite3_reset(highest);
                    sqlite3_step(flag);
                    sqlite3_reset(flag);
                    const QByteArray number = QStringLiteral("RX2024%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
                    sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                    execRaw(r.db, "commit");
                }
            });
            for (sqlite3_stmt* s : {state, highest, flag, insert})
                sqlite3_finalize(s);
            execRaw(r.db, "delete from rkmxsum where rk_no like 'RX%'");
            return ms;
        }
        Program p(folder);
        const double ms = timed([&] {
            for (int i = 0; i < 1000; ++i)
                posting::run(p.db, QStringLiteral("提交失败。"), [&]() -> Outcome {
                    p.db.exec(QStringLiteral("insert into rkmxsum(rk_no) values(:n)"),
                              {{QStringLiteral("n"), takeDocumentNumber(p.db, QStringLiteral("RK"))}});
                    return Outcome::success();
                });
        });
        p.db.exec(QStringLiteral("delete from rkmxsum"));
        p.db.exec(QStringLiteral("update datedh set rk_bj=0"));
        return ms;
    }
    if (name == QLatin1String("round")) {
        if (raw) {
            Raw r(folder);  // SQLite's own round: halves away, on the binary value
            return timed([&] { r.rows("select sum(round(x*q,2)) from costs"); });
        }
        Program p(folder);
        return timed([&] { p.db.scalar(QStringLiteral("select sum(round(x*q,2)) from costs")); });
    }
    if (name == QLatin1String("startup")) {
        if (raw) {
            QDialog bare;
            bare.show();
            QCoreApplication::processEvents();
            return double(g_sinceStart.nsecsElapsed()) / 1e6;
        }
        Program p(folder);
        p.db.close();  // the start-up opens it itself
        registerAllScreens();
        double atSignIn = 0;
        modal::setRunner([&](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            atSignIn = double(g_sinceStart.nsecsElapsed()) / 1e6;
            return int(QDialog::Rejected);
        });
        MainWindow window;
        window.show();
        startup::run(p.db, nullptr, window, QStringLiteral("1.0.0.1"));
        modal::setRunner(nullptr);
        return atSignIn;
    }
    std::fprintf(stderr, "unknown case %s\n", qPrintable(name));
    return -1;
}

// ---------------------------------------------------------------- the driver

struct Sample {
    double ms = -1;
    long kb = 0;
};

Sample child(const QString& self, const QString& name, const QString& side, const QString& folder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(self, {QStringLiteral("--child"), name, side, folder});
    p.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    Sample s;
    if (parts.size() == 2) {
        s.ms = parts[0].toDouble();
        s.kb = parts[1].toLong();
    }
    return s;
}

// The best of a few runs: the least disturbed by the rest of the machine.
Sample best(const QString& self, const QString& name, const QString& side, const QString& folder, int runs) {
    Sample out;
    for (int i = 0; i < runs; ++i) {
        const Sample s = child(self, name, side, folder);
        if (out.ms < 0 || (s.ms >= 0 && s.ms < out.ms))
            out = s;
    }
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    g_sinceStart.start();
    // The measurements need no screen: the windows are drawn off-screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--child")) {
        const double ms = runCase(args[2], args[3], args[4]);
        std::printf("%.3f %ld\n", ms, peakKb());
        return ms < 0 ? 1 : 0;
    }
    int large = 1000000;
    QStringList only;  // case names to run (all when empty)
    int small = 100000;
    QString data = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-data"));
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--large"))
            large = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--small"))
            small = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--data"))
            data = args[i + 1];
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1].split(QLatin1Char(','));
    }
    // The folder names carry the builder's version: a database built by an
    // earlier builder (without stock rows) is not used again.
    auto folderOf = [&](int rows) { return QDir(data).filePath(QStringLiteral("v2-rows-%1").arg(rows)); };
    const QString smallDb = folderOf(small);
    const QString largeDb = folderOf(large);
    const QString exportDb = folderOf(65535);
    const QString emptyDb = folderOf(0);
    const QString thousandDb = folderOf(1000);
    const QString tenThousandDb = folderOf(10000);
    std::printf("building the databases in %s (kept for later runs) ...\n", qPrintable(data));
    std::fflush(stdout);
    for (const auto& [folder, rows] :
         {std::pair{smallDb, small}, std::pair{largeDb, large}, std::pair{exportDb, 65535}, std::pair{emptyDb, 0},
          std::pair{thousandDb, 1000}, std::pair{tenThousandDb, 10000}})
        if (!buildDatabase(folder, rows))
            return 1;

    struct Row {
        const char* title;
        const char* name;
        QString folder;
    };
    const QString self = QCoreApplication::applicationFilePath();
    const QList<Row> rows{
        {"customer list, first rows", "list-first", smallDb},
        {"customer list, first rows", "list-first", largeDb},
        {"refresh of the list", "list-refresh", largeDb},
        {"sort by a title (name)", "list-sort", largeDb},
        {"parts contains-search, 1 match", "parts-search", largeDb},
        {"export 65535 rows x 16 columns", "export", exportDb},
        {"1000 document numbers drawn", "numbers", emptyDb},
        {"sum(round(x*q,2)) over 1M rows", "round", largeDb},
        {"start-up to the sign-in window", "startup", emptyDb},
        {"start-up to the sign-in window", "startup", largeDb},
        {"stock-in, 50 x 20 lines posted", "stockin-post", thousandDb},
        {"stock-in, 50 x 20 lines posted", "stockin-post", smallDb},
        {"stock-in screen, first rows", "stockin-list", tenThousandDb},
        {"stock-in screen, first rows", "stockin-list", smallDb},
        {"stock-in screen, first rows", "stockin-list", largeDb},
        {"stock maintenance, first rows", "stock-list", tenThousandDb},
        {"stock maintenance, first rows", "stock-list", smallDb},
        {"stock maintenance, first rows", "stock-list", largeDb},
    };
    std::printf("\n%-34s %10s %10s %10s %7s %9s %9s\n", "measured", "rows", "garage ms", "raw ms", "ratio", "garage MB",
                "raw MB");
    for (const Row& r : rows) {
        if (!only.isEmpty() && !only.contains(QLatin1String(r.name)))
            continue;
        const Sample ours = best(self, QLatin1String(r.name), QStringLiteral("ours"), r.folder, 3);
        const Sample raw = best(self, QLatin1String(r.name), QStringLiteral("raw"), r.folder, 3);
        const QString size = QFileInfo(r.folder).fileName().section(QLatin1Char('-'), -1);
        std::printf("%-34s %10s %10.1f %10.1f %7.2f %9.1f %9.1f\n", r.title, qPrintable(size), ours.ms, raw.ms,
                    raw.ms > 0 ? ours.ms / raw.ms : 0.0, double(ours.kb) / 1024, double(raw.kb) / 1024);
        std::fflush(stdout);
    }
    return 0;
}
