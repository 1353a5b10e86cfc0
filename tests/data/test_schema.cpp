// The delivered database: every table and column the program addresses,
// its initial content, the start-up upgrade, and opening rules.

#include "app/permissions.h"
#include "data/schema.h"
#include "data/transaction.h"
#include "masterdata/customers.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Table -> its columns, as the program's statements address them.
const QMap<QString, QString>& expectedTables() {
    // Built once on first call and shared by every later call. Each value is split on single
    // spaces with empty parts kept, so columns must be separated by exactly one space; two spaces
    // in a row would yield an empty column name that columnExists is then asked about.
    static const QMap<QString, QString> tables = {
        {"datedh", "year_month rk_bj xs_bj ll_bj wx_bj bj_bj cg_bj db_bj sy_bj hf_bj yy_bj ts_bj"},
        {"softsetup", "jzrq jdjt tcbf bflj tzts zx yj zf rjsm jsbzbj jsxxbz pjdatasetup jhyfbj xtsl gz_cb_lr "
                      "gz_cb_gs gz_je_lr gz_je_gs scsy ver"},
        {"softcheck", "kcbj bylc rksjfs"},
        {"czytab", "xh czy czymm bmmc zwmc pjfd czyremark gsmc gsdm"},
        {"czy_qx", "xh qxh"},
        {"qyxx", "qymc qydz ybian dh chz lxr khh yhzh shh xingh"},
        {"zprin", "bbmc bbmb"},
        {"hysz", "jf_je jf_fz jf_lj jf_or_ye xfxz xze"},
        {"bylc", "lc"},
        {"depot", "kfcode kfname ks_je js_je xsjjv pfjjv lljjv dljjv"},
        {"employee", "rycode ryname rysex dept ryduty team ryphone idcard remark"},
        {"khinfo", "khcode khmc khpinyin kaddress kpostalcode kcity lxr1 lxphone1 handset1 lxr2 lxphone2 handset2 "
                   "khfax qqcode email khbank bankcode taxcode kpaddress khqc frdb huiy register_date khremark khysk"},
        {"carinfo", "cpcode khcode vincode fdjcode pinpai model wxcolor cccode cc_date mileage motorman papercode "
                    "check_date sbmi sb_date"},
        {"gysinfo", "gcode gname gpinyin gcity gpostalcode gaddress gfax glxr glxphone ghandset gbankcode gkhbank "
                    "gtax gemail gweb qqcode ywlx gremark gysyfk"},
        {"pjdata", "pjcode parea pjname pjnamepy chexi chexing pinpai units hplace tongyong useys wdprice costprice "
                   "sastock weight mbzsl lsj pfj llj spj"},
        {"brandtab", "chexi shuoming"},
        {"modeltab", "chexing shuoming"},
        {"pptab", "pinpai shuoming"},
        {"cdtab", "parea shuoming"},
        {"fplbxx", "fplb shl shuoming"},
        {"jsfsxx", "jsfs shuoming"},
        {"gssfbz", "sfbzmc gsfl"},
        {"wxdfl", "fldm flmc"},
        {"wxywfl", "ywfldm ywflmc"},
        {"wxxm", "xmdm xmmc xmpy man_haur"},
        {"yhgl", "xh yhmc yhfs yhbl bz"},
        {"jffs", "jfxm xfe jfz"},
        {"rkmxsum", "rk_no rk_date kfcode gcode gname glxr glxphone fplb shl hjjine she hjjine_hs cg_name czy "
                    "rkremark rkjd cg_no yfbj"},
        {"rkmx", "rk_no pjcode parea pjname chexi chexing units rkqty rkdj rkjine sl se rkjine_hs xsprice pfprice "
                 "llprice dlprice"},
        {"stockordermx", "cg_no cg_date gcode gname glxr glxphone cgdhj cg_name czy cgremark"},
        {"stockorder", "cg_no pjcode parea pjname chexi chexing pinpai units mbzsl cgqty cgdj cgjine"},
        {"pjxsmxsum", "xs_no xs_date khcode khmc lxr1 lxphone1 fplx shl she xsdjine xsdjine_hs xscbe jbr czy "
                      "xsremark hy_no"},
        {"pjxsmx", "xs_no pjcode parea pjname chexi chexing units hplace rk_no kfcode xsqty xsprice xsjine "
                   "costprice sl se xsjine_hs"},
        {"pjllmxsum", "ll_no ll_date wx_no cpcode khcode khmc jbr czy lldjine llremark"},
        {"pjllmx", "ll_no pjcode parea pjname chexi chexing units hplace rk_no kfcode llqty llprice lljine costprice"},
        {"bjmxsum", "bj_no bj_date khcode khmc lxr1 lxphone1 fplx shl she bjdjine bjdjine_hs jbr czy bjremark"},
        {"bjmx", "bj_no pjcode parea pjname chexi chexing units hplace rk_no kfcode bjqty bjprice bjjine costprice "
                 "sl se bjjine_hs"},
        {"dbmx", "db_no db_date ykfcode xkfcode pjcode parea pjname chexi chexing units hplace rk_no dbqty dbdj "
                 "dbjine dbjg dbhj xsprice pfprice llprice dlprice dbremark czy bj"},
        {"kcxz", "xz_no xz_date kfcode pjcode parea pjname chexi chexing xzq_qty xzh_qty remark"},
        {"wx_receive", "wx_no wx_date cpcode vincode fdjcode wxcolor model pinpai khcode khmc kaddress kpostalcode "
                       "lxr1 lxphone1 sclc bclc yxyl motorman papercode flmc ywflmc sfbzmc gsfl recname ywname "
                       "hy_no gzbj hfbj wxzt wxjd gsdm dxdate"},
        {"wx_xmtab", "wx_no xmdm xmmc man_haur gsfl wxgsjine wx_man wxmancode wxpg_date wxwg_date dxwxjd wxremark"},
        {"wx_pjmx", "wx_no pjcode parea pjname units chexi chexing sl wxpjdj wxpjcbe wxpjjine zt wxpjcb"},
        {"wx_expense", "wx_no gsf llf wjgf qtfy she sum_jine yhjine sjjine shl cbe yhyy jszt js_date"},
        {"wx_sygl", "sy_no wx_no cpcode khcode khmc khjbr fplx jsfs sy_date khysk khssk khqk czy yhfbj ygzbj"},
        {"wx_del", "wx_no xmdm xmmc del_date czy"},
        {"c_modi", "mvin wx_no"},
        {"useryy", "yy_no yy_date khmc lxr1 lxphone1 cpcode khcode hf_no yynr model wx_no yyr dz_date yybj"},
        {"ureturn", "hf_no wx_no cpcode model khcode khmc lxr1 lxphone1 hfr khyj hfnr hfjg recname myd vincode "
                    "fdjcode yy_no hf_date wx_date js_date sjjine hfbj"},
        {"userts", "ts_no cpcode model vincode fdjcode khcode khmc lxr1 lxphone1 wx_no tsnr tscl tsremark ts_date "
                   "wx_date js_date cl_date sjjine tsbj"},
        {"pjkctabx", "pjcode parea kfcode qty costprice rk_no xsprice pfprice llprice dlprice"},
        {"cw_yskmx", "ys_no khcode khmc qk_date qkjine yjjine jk_date jqbj"},
        {"cw_yfkmx", "yf_no gcode gname qk_date qkjine yjjine jk_date jqbj"},
        {"hykjl", "hy_no hykje hylje hyljjf hyye"},
        {"hyxfmx", "hy_no ck_no sk_date kje bcxfe bcjf zfe flmc xfdd bz czy"},
        {"c_kctab", "kvin ksl kjj kxsprice modi_jg kgzbj"},
        {"cr_kmx", "pjcode parea"},
        {"pj_kredr", "pjcode parea"},
        {"pjll_qty", "pjcode parea"},
        {"pjxs_qty", "pjcode parea"},
    };
    // Returns a reference to the function-local static, which lives until the program ends, so
    // callers may hold iterators into it across calls.
    return tables;
}

}  // namespace

// Each test slot builds its own TestWorld, so no slot sees rows, dropped columns or version marks
// left behind by another. Q_OBJECT and the moc include at the end are what let QtTest find the
// private slots.
class SchemaTest : public QObject {
    Q_OBJECT

private slots:
    // Checks each table before its columns. The failure message is the table name, or
    // "table.column", so a failed run names exactly what is absent.
    void everyTableAndColumnExists() {
        TestWorld world;
        // expectedTables() is called on every pass, but it always returns the same static map, so
        // constBegin and constEnd belong to one container.
        for (auto it = expectedTables().constBegin(); it != expectedTables().constEnd(); ++it) {
            QVERIFY2(world.db().tableExists(it.key()), qPrintable(it.key()));
            for (const QString& column : it.value().split(QLatin1Char(' ')))
                QVERIFY2(world.db().columnExists(it.key(), column), qPrintable(it.key() + QLatin1Char('.') + column));
        }
    }

    // Compares index definitions as text after both engines' spellings are brought to one form.
    // The index names themselves are never checked, only the table and column lists.
    void indexesCoverNumbersAndPartKeys() {
        TestWorld world;
        // The server engine reports definitions through pg_indexes, and SQLite through
        // sqlite_master. Automatic SQLite indexes have a null sql and are filtered out by the
        // query.
        const SqlTable indexes = world.db().select(
            onServerEngine()
                ? QStringLiteral("select indexdef as sql from pg_indexes where schemaname=current_schema()")
                : QStringLiteral("select sql from sqlite_master where type='index' and sql is not null"));
        QStringList seen;
        // Normalising: a server definition such as "CREATE INDEX x ON public.rkmxsum USING btree
        // (rk_no)" becomes "createindexxonrkmxsum(rk_no)". A SQLite "create index x on
        // rkmxsum(rk_no)" becomes the same text, so one expected fragment serves both engines.
        for (int r = 0; r < indexes.rowCount(); ++r)
            seen << indexes.text(r, QStringLiteral("sql"))
                        .toLower()
                        .remove(QLatin1Char(' '))
                        .remove(QStringLiteral("public."))
                        .remove(QStringLiteral("usingbtree"));
        // Joining all definitions lets a single contains() search the whole set. The closing
        // parenthesis in each fragment keeps "(pjcode,parea)" from matching the three-column index
        // "(pjcode,parea,kfcode)", so both indexes must really exist.
        const QString all = seen.join(QLatin1Char('\n'));
        for (const char* expected : {"onrkmxsum(rk_no)", "onpjxsmxsum(xs_no)", "onwx_receive(wx_no)", "ondbmx(db_no)",
                                     "onpjkctabx(pjcode,parea)", "onpjkctabx(pjcode,parea,kfcode)", "onuserts(ts_no)"})
            QVERIFY2(all.contains(QLatin1String(expected)), expected);
    }

    void initialContent() {
        TestWorld world;
        Db& db = world.db();
        // Exactly one operator row is delivered, and its xh is '100'.
        QCOMPARE(countRows(db, QStringLiteral("czytab")), 1);
        QCOMPARE(db.scalar(QStringLiteral("select czy from czytab where xh='100'")).toString(),
                 QStringLiteral("管理员"));
        // The delivered administrator holds every key the permission screen offers.
        QSet<QString> offered;
        for (const PermissionKey& k : permissionKeys())
            offered << k.key;
        // Compares whole sets, so the administrator must hold every offered key and nothing beyond
        // them.
        QCOMPARE(permissions::granted(db, QStringLiteral("100")), offered);
        QCOMPARE(countRows(db, QStringLiteral("datedh")), 1);
        // Adds up all eleven flag columns of the single datedh row, and expects the sum to be 0.
        QCOMPARE(db.scalar(QStringLiteral(
                               "select rk_bj+xs_bj+ll_bj+wx_bj+bj_bj+cg_bj+db_bj+sy_bj+hf_bj+yy_bj+ts_bj from datedh"))
                     .toInt(),
                 0);
        QCOMPARE(countRows(db, QStringLiteral("softsetup")), 1);
        // The delivered tzts value is 7.
        QCOMPARE(db.scalar(QStringLiteral("select tzts from softsetup")).toInt(), 7);
        QCOMPARE(countRows(db, QStringLiteral("softcheck")), 1);
        QCOMPARE(countRows(db, QStringLiteral("hysz")), 1);
        QVERIFY(countRows(db, QStringLiteral("bylc")) > 0);
        // qyxx starts with no rows, unlike the single-row setup tables checked above.
        QCOMPARE(countRows(db, QStringLiteral("qyxx")), 0);
        if (!onServerEngine())
            QCOMPARE(db.scalar(QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("wal"));
    }

    // Simulates an older database by dropping the later columns and clearing ver, then checks that
    // upgrade restores them, sets the version, and changes nothing when run again.
    void upgradeAddsColumnsOnceAndRecordsVersion() {
        TestWorld world;
        Database& db = world.db();
        // A database of the first release: without the later columns.
        for (const char* c : {"lsj", "pfj", "llj", "spj"})
            QVERIFY_SQL(db.exec(QStringLiteral("alter table pjdata drop column %1").arg(QLatin1String(c))));
        QVERIFY_SQL(db.exec(QStringLiteral("alter table wx_receive drop column dxdate")));
        for (const char* c : {"yhfbj", "ygzbj"})
            QVERIFY_SQL(db.exec(QStringLiteral("alter table wx_sygl drop column %1").arg(QLatin1String(c))));
        // An empty ver makes upgrade treat the database as predating every versioned step.
        QVERIFY_SQL(db.exec(QStringLiteral("update softsetup set ver=''")));
        QVERIFY(!db.columnExists(QStringLiteral("pjdata"), QStringLiteral("lsj")));
        // Counts columns from a query that returns no rows: only the result's column list is
        // needed.
        const int before = db.select(QStringLiteral("select * from pjdata where 1=0")).columns.size();
        // An empty list from upgrade means no step failed.
        QCOMPARE(schema::upgrade(db), QStringList());
        for (const char* c : {"lsj", "pfj", "llj", "spj"})
            QVERIFY(db.columnExists(QStringLiteral("pjdata"), QLatin1String(c)));
        QVERIFY(db.columnExists(QStringLiteral("wx_receive"), QStringLiteral("dxdate")));
        for (const char* c : {"yhfbj", "ygzbj"})
            QVERIFY(db.columnExists(QStringLiteral("wx_sygl"), QLatin1String(c)));
        // The upgrade records "102" as the version it reached.
        QCOMPARE(db.scalar(QStringLiteral("select ver from softsetup")).toString(), QStringLiteral("102"));
        // A second run finds everything in place: no failure, nothing changed.
        QCOMPARE(schema::upgrade(db), QStringList());
        // After two runs, pjdata has exactly four more columns than before. Example: 19 columns
        // before gives 23 after, so the second run added no duplicate columns.
        QCOMPARE(db.select(QStringLiteral("select * from pjdata where 1=0")).columns.size(), before + 4);
    }

    // Names saved with blanks around them by older versions are trimmed once,
    // so the name check can compare the stored name itself; a database
    // already at this version is not rewritten.
    void upgradeTrimsCustomerNamesOnce() {
        TestWorld world;
        Database& db = world.db();
        // Binds the name as UTF-8-decoded text, so the Chinese names reach the database intact.
        // QVERIFY_SQL inside the lambda returns only from the lambda, not from the test.
        const auto addName = [&](const char* code, const char* name) {
            QVERIFY_SQL(
                db.exec(QStringLiteral("insert into khinfo(khcode,khmc) values(:c,:m)"),
                        {{QStringLiteral("c"), QLatin1String(code)}, {QStringLiteral("m"), QString::fromUtf8(name)}}));
        };
        // Stored with one leading blank and two trailing blanks.
        addName("K1", " 张三  ");
        // Setting ver to '101' places the database just before the trimming step, so this upgrade
        // runs it.
        QVERIFY_SQL(db.exec(QStringLiteral("update softsetup set ver='101'")));
        QCOMPARE(schema::upgrade(db), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("select khmc from khinfo where khcode='K1'")).toString(),
                 QStringLiteral("张三"));
        // A candidate name typed with a leading blank still counts as taken by the stored trimmed
        // name.
        QVERIFY(customers::nameTaken(db, QStringLiteral(" 张三"), {}));
        // The third argument excludes a customer code. K1's own name does not count against K1, so
        // editing a record without renaming it passes the check.
        QVERIFY(!customers::nameTaken(db, QStringLiteral("张三"), QStringLiteral("K1")));
        // Added after the version was recorded. The following upgrade must leave it untouched,
        // which shows the trim runs only once.
        addName("K2", " 李四 ");
        QCOMPARE(schema::upgrade(db), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("select khmc from khinfo where khcode='K2'")).toString(),
                 QStringLiteral(" 李四 "));
    }

    // Each row gives a set of keys and the menu key they belong under. The test expects upgrade to
    // grant both the set and the menu.
    void upgradeGrantsLaterMenusOnceToPermissionManagers_data() {
        QTest::addColumn<QStringList>("keys");  // the set; its first key marks it as granted
        QTest::addColumn<QString>("group");     // the menu they sit in
        // The finance set's own menu key, K00, is also its first key.
        QTest::newRow("finance") << QStringList{"K00", "K01", "K02", "K03", "K04", "K05", "K06"} << "K00";
        QTest::newRow("invoice types, business categories, discounts") << QStringList{"G13", "G15", "G17"} << "G00";
    }
    // Removes every key of the set so the database looks older than the set. It then checks who
    // receives the set on upgrade, and that a later upgrade does not hand removed keys back.
    void upgradeGrantsLaterMenusOnceToPermissionManagers() {
        QFETCH(QStringList, keys);
        QFETCH(QString, group);
        TestWorld world;
        Database& db = world.db();
        // Counts matching rows rather than testing existence, so a key granted twice would show up
        // as 2.
        const auto holds = [&](const char* xh, const QString& key) {
            return db
                .scalar(QStringLiteral("select count(*) from czy_qx where xh=:xh and qxh=:qx"),
                        {{QStringLiteral("xh"), QLatin1String(xh)}, {QStringLiteral("qx"), key}})
                .toInt();
        };
        // A database from before the set: nobody holds its keys. Operator 8
        // manages permissions but was given nothing of the base-data menu.
        for (const QString& key : keys)
            QVERIFY_SQL(db.exec(QStringLiteral("delete from czy_qx where qxh=:qx"), {{QStringLiteral("qx"), key}}));
        // Operator 7 holds only B03, and must receive nothing from the upgrade.
        QVERIFY_SQL(db.exec(QStringLiteral("insert into czy_qx(xh,qxh) values('7','B03')")));
        // Operator 8 holds H00 and H04. Together with 100, it is expected to receive the set.
        QVERIFY_SQL(db.exec(QStringLiteral("insert into czy_qx(xh,qxh) values('8','H00')")));
        QVERIFY_SQL(db.exec(QStringLiteral("insert into czy_qx(xh,qxh) values('8','H04')")));
        QCOMPARE(schema::upgrade(db), QStringList());
        // The group key is included. The administrator may already have held it, and a count of
        // exactly 1 shows the grant adds no duplicate row.
        for (const QString& key : keys + QStringList{group}) {
            QCOMPARE(holds("100", key), 1);  // once, also the menu 100 held before
            QCOMPARE(holds("8", key), 1);
            QCOMPARE(holds("7", key), 0);
        }
        // Taken away again by the administrator, they stay away.
        for (const QString& key : keys.mid(1))
            QVERIFY_SQL(db.exec(QStringLiteral("delete from czy_qx where qxh=:qx"), {{QStringLiteral("qx"), key}}));
        // Because the first key is still held, this upgrade must not grant the removed keys again.
        QCOMPARE(schema::upgrade(db), QStringList());
        QCOMPARE(holds("100", keys.first()), 1);
        QCOMPARE(holds("100", keys.last()), 0);
    }

    // A new database starts with the lists its first stock-in, sale, repair
    // order and payment choose from; the fixture's template leaves them out
    // and addStartingSet writes them as a new database has them.
    void newDatabaseHasTheStartingLists() {
        TestWorld world;
        Database& db = world.db();
        // On the server engine, the fixture writes the starting lists directly. On the embedded
        // engine, a real database file is built instead.
        if (onServerEngine()) {
            world.addStartingSet();
        } else {
            // The real thing: a file built as the program builds a new database.
            db.close();
            QVERIFY(QFile::remove(world.file(QStringLiteral("DBKelowx.mdb"))));
            QString error;
            // Built with a fixed timestamp so the run does not depend on the clock. Any error text
            // is written into error and shown in the failure message.
            QVERIFY2(schema::createDatabaseFile(world.file(QStringLiteral("DBKelowx.mdb")),
                                                QDateTime(QDate(2024, 7, 1), QTime(9, 0)), &error),
                     qPrintable(error));
            // Reopens the fixture's folder on the newly built file.
            QVERIFY(db.open(world.folder(), QStringLiteral("fresh")));
            // It holds the operators' password digests: only its owner reads
            // it, nor its write-ahead log.
            for (const QString& name : {QStringLiteral("DBKelowx.mdb"), QStringLiteral("DBKelowx.mdb-wal")})
                QCOMPARE(QFileInfo(world.file(name)).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                                      QFileDevice::ReadOther | QFileDevice::WriteOther),
                         QFileDevice::Permissions());
        }
        // The two fplbxx rows have shl values of 0 and 0.13.
        QCOMPARE(db.scalar(QStringLiteral("select shl from fplbxx where fplb='普通发票'")).toDouble(), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("select shl from fplbxx where fplb='增值税发票'")).toDouble(), 0.13);
        QCOMPARE(countRows(db, QStringLiteral("jsfsxx"), QStringLiteral("jsfs='现金'")), 1);
        QVERIFY(countRows(db, QStringLiteral("wxdfl")) > 0);
        // The depot whose kfcode is 1 carries the name 主仓库.
        QCOMPARE(db.scalar(QStringLiteral("select kfname from depot where kfcode=1")).toString(),
                 QStringLiteral("主仓库"));
        // The upgrade of an existing database does not write them again.
        QCOMPARE(schema::upgrade(db), QStringList());
        // After upgrade, fplbxx still has exactly 2 rows and depot exactly 1, so upgrade wrote
        // none of the starting lists a second time.
        QCOMPARE(countRows(db, QStringLiteral("fplbxx")), 2);
        QCOMPARE(countRows(db, QStringLiteral("depot")), 1);
    }

    // A view cannot take the dxdate column that upgrade adds to wx_receive. That step must fail
    // and be reported, not silently skipped.
    void upgradeReportsRealFailures() {
        TestWorld world;
        // A view in the place of a table cannot take a new column: a real failure.
        QVERIFY_SQL(world.db().exec(QStringLiteral("drop table wx_receive")));
        QVERIFY_SQL(world.db().exec(QStringLiteral("create view wx_receive as select 1 as wx_no")));
        // Each failure is reported as text that begins with "table.column".
        const QStringList failures = schema::upgrade(world.db());
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().startsWith(QStringLiteral("wx_receive.dxdate")));
    }

    // The test only concerns the embedded file, so it is skipped on the server engine, where there
    // is no file.
    void openingNeverCreatesTheFile() {
        if (onServerEngine())
            QSKIP("the embedded file only");
        QTemporaryDir dir;
        Database db;
        // Opening a folder that lacks the file returns false and must leave no empty file behind.
        QVERIFY(!db.open(dir.path(), QStringLiteral("missing")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("DBKelowx.mdb"))));
        // Nor does building a new one overwrite an existing file.
        TestWorld world;
        QString error;
        // createDatabaseFile returns false for a path that already exists.
        QVERIFY(!schema::createDatabaseFile(world.file(QStringLiteral("DBKelowx.mdb")), QDateTime::currentDateTime(),
                                            &error));
        // The fixture's existing file keeps its content: it still has its single operator.
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab")), 1);
    }

    // Guards nest on one connection. If an inner guard leaves its scope without commit, the whole
    // outer work is rolled back, and the outer commit throws SqlError.
    void transactionGuardRollsBackAndNests() {
        TestWorld world;
        Database& db = world.db();
        try {
            // If commit has not been called, the guard's destructor rolls back when the exception
            // unwinds this scope.
            WriteTransaction outer(db);
            db.exec(QStringLiteral("insert into pptab(pinpai) values('A')"));
            {
                WriteTransaction inner(db);
                db.exec(QStringLiteral("insert into pptab(pinpai) values('B')"));
                // inner leaves without commit: the whole posting is doomed
            }
            // Throws here because the inner guard ended without commit, so QFAIL is never reached.
            outer.commit();
            QFAIL("the outer commit must refuse after an inner rollback");
        } catch (const SqlError&) {
        }
        // Neither 'A' nor 'B' remains: both inserts were undone.
        QCOMPARE(countRows(db, QStringLiteral("pptab")), 0);
        {
            WriteTransaction outer(db);
            db.exec(QStringLiteral("insert into pptab(pinpai) values('C')"));
            // Declared after outer in the same scope, so it is destroyed first. Inner must
            // therefore commit before outer does.
            WriteTransaction inner(db);
            db.exec(QStringLiteral("insert into pptab(pinpai) values('D')"));
            inner.commit();
            outer.commit();
        }
        QCOMPARE(countRows(db, QStringLiteral("pptab")), 2);
        // After both commits, no transaction is left open on the connection.
        QVERIFY(!inTransaction(db));
    }

    // A null QString is stored as an empty text, not NULL. Typed search fragments are escaped so
    // that %, _ and quotes match themselves literally.
    void emptyTextsAreStoredEmptyAndLikeEscapes() {
        TestWorld world;
        Db& db = world.db();
        // The value contains both LIKE wildcards and a quote. It is bound as a parameter, so the
        // quote needs no SQL escaping.
        QVERIFY_SQL(db.exec(QStringLiteral("insert into pptab(pinpai,shuoming) values(:p,:s)"),
                            {{QStringLiteral("p"), QStringLiteral("50%_a'b")}, {QStringLiteral("s"), QString()}}));
        QVERIFY_SQL(db.exec(QStringLiteral("insert into pptab(pinpai,shuoming) values('50x1ab','')")));
        // Neither row has a NULL shuoming. The null QString() bound above was stored as an empty
        // text.
        QCOMPARE(countRows(db, QStringLiteral("pptab"), QStringLiteral("shuoming is null")), 0);
        // likeContains wraps the escaped fragment for a contains match, and likeEscape adds the
        // matching escape clause to the SQL. The two must always be used together.
        const auto matches = [&](const QString& typed) {
            return countRows(db, QStringLiteral("pptab"),
                             QStringLiteral("pinpai like :p") + QLatin1String(sqltext::likeEscape),
                             {{QStringLiteral("p"), sqltext::likeContains(typed)}});
        };
        // Without escaping, "%_" would match both rows. It matches only the row that really
        // contains "%_".
        QCOMPARE(matches(QStringLiteral("%_")), 1);
        QCOMPARE(matches(QStringLiteral("a'b")), 1);
        // "50" is a plain substring of both values.
        QCOMPARE(matches(QStringLiteral("50")), 2);
        // An empty fragment matches every value, here 2 rows.
        QCOMPARE(matches(QString()), 2);
        // An empty fragment also finds rows whose text is empty.
        QCOMPARE(countRows(db, QStringLiteral("pptab"),
                           QStringLiteral("shuoming like :p") + QLatin1String(sqltext::likeEscape),
                           {{QStringLiteral("p"), sqltext::likeContains(QString())}}),
                 2);
    }

    // A placeholder left without a bound value makes exec throw instead of writing NULL. Only an
    // explicit QVariant() binds NULL.
    void placeholderWithoutValueIsRefused() {
        TestWorld world;
        Db& db = world.db();
        // A misspelt parameter name leaves :s without a value: nothing is written.
        QVERIFY_EXCEPTION_THROWN(
            db.exec(QStringLiteral("insert into pptab(pinpai,shuoming) values(:p,:s)"),
                    {{QStringLiteral("p"), QStringLiteral("x")}, {QStringLiteral("sm"), QStringLiteral("y")}}),
            SqlError);
        // No row was written, not even a partial one.
        QCOMPARE(countRows(db, QStringLiteral("pptab")), 0);
        // A value given as QVariant() is a deliberate NULL.
        QVERIFY_SQL(db.exec(QStringLiteral("insert into khinfo(khcode,register_date) values(:k,:d)"),
                            {{QStringLiteral("k"), QStringLiteral("K1")}, {QStringLiteral("d"), QVariant()}}));
        // The row exists, and its date is NULL as requested.
        QCOMPARE(countRows(db, QStringLiteral("khinfo"), QStringLiteral("register_date is null")), 1);
    }

    // A work table replaces any earlier one with the same name, and only its own connection can
    // see it.
    void workTablesArePrivateToTheConnection() {
        TestWorld world;
        // The second call with the same name replaces the first table; the later check finds two
        // columns, not one.
        QVERIFY_SQL(world.db().makeWorkTable(QStringLiteral("zlrfx"), QStringLiteral("select pjcode from pjdata")));
        QVERIFY_SQL(
            world.db().makeWorkTable(QStringLiteral("zlrfx"), QStringLiteral("select pjcode, parea from pjdata")));
        std::unique_ptr<Database> other = world.secondConnection();
        // The second connection has no table called zlrfx.
        QVERIFY_EXCEPTION_THROWN(other->select(QStringLiteral("select * from zlrfx")), SqlError);
        QCOMPARE(world.db().select(QStringLiteral("select * from zlrfx")).columns.size(), 2);
        // A name that is not a plain identifier is refused with SqlError before any SQL runs, so
        // czytab survives.
        QVERIFY_EXCEPTION_THROWN(
            world.db().makeWorkTable(QStringLiteral("x; drop table czytab"), QStringLiteral("select 1")), SqlError);
    }

    // Keys and document numbers written out here, not taken from the upgrade's list.
    void keysAndNumbersAreUnique_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("row");
        QTest::newRow("customer code") << "khinfo" << QVariantMap{{"khcode", "KH_1"}};
        QTest::newRow("plate") << "carinfo" << QVariantMap{{"cpcode", "京A1"}};
        QTest::newRow("supplier code") << "gysinfo" << QVariantMap{{"gcode", "G1"}};
        // The key is the pair pjcode plus parea, not either column alone.
        QTest::newRow("part code and origin") << "pjdata" << QVariantMap{{"pjcode", "P1"}, {"parea", "北京"}};
        // The employee key is bound as an integer, not as text.
        QTest::newRow("employee number") << "employee" << QVariantMap{{"rycode", 1001}};
        QTest::newRow("brand") << "pptab" << QVariantMap{{"pinpai", "大众"}};
        QTest::newRow("stock-in number") << "rkmxsum" << QVariantMap{{"rk_no", "RK2024070001"}};
        QTest::newRow("repair order number") << "wx_receive" << QVariantMap{{"wx_no", "WX2024070001"}};
        QTest::newRow("receipt number") << "wx_sygl" << QVariantMap{{"sy_no", "SY2024070001"}};
    }

    // The first insert succeeds, an identical second one throws, and exactly one row remains.
    void keysAndNumbersAreUnique() {
        QFETCH(QString, table);
        QFETCH(QVariantMap, row);
        TestWorld world;
        QVERIFY_SQL(insertRow(world.db(), table, row));
        QVERIFY_THROWS_EXCEPTION(SqlError, insertRow(world.db(), table, row));
        QCOMPARE(countRows(world.db(), table), 1);
        // The same origin with another code is another part.
        if (table == QLatin1String("pjdata"))
            QVERIFY_SQL(insertRow(world.db(), table, {{"pjcode", "P2"}, {"parea", "北京"}}));
    }

    // On an older database with repeated customer codes, the upgrade keeps both rows and logs the
    // index it could not build. Upgrade still reports success.
    void repeatedKeysOfAnOlderDatabaseAreKeptAndLogged() {
        TestWorld world;
        // Removes the unique index so that duplicate codes can be inserted, as in an older
        // database. The result is not checked.
        world.db().exec(QStringLiteral("drop index ux_khinfo_khcode"));
        insertRow(world.db(), QStringLiteral("khinfo"), {{"khcode", "KH_1"}, {"khmc", "甲"}});
        insertRow(world.db(), QStringLiteral("khinfo"), {{"khcode", "KH_1"}, {"khmc", "乙"}});
        LogCapture log;
        // The empty failure list shows that repeated keys are logged rather than reported as
        // failures.
        QVERIFY(schema::upgrade(world.db()).isEmpty());
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 2);
        // The log names the table and column of the index that could not be built.
        QVERIFY2(log.text().contains(QStringLiteral("khinfo(khcode)")), qPrintable(log.text()));
        // The other keys were made unique all the same.
        insertRow(world.db(), QStringLiteral("gysinfo"), {{"gcode", "G1"}});
        QVERIFY_THROWS_EXCEPTION(SqlError, insertRow(world.db(), QStringLiteral("gysinfo"), {{"gcode", "G1"}}));
    }
};

// Starts a QCoreApplication without a GUI and runs all the SchemaTest slots.
QTEST_GUILESS_MAIN(SchemaTest)
#include "test_schema.moc"
