// The list rows behind every list screen: pages fetched in the engine's
// order that together give every matching row exactly once (also when sort
// values are empty or repeat, and when keys repeat in old data), filters of
// each kind, the capped count and the count worked out beside the window,
// sorting only by allowed columns, finding a row beyond the first page and
// streaming every row for an export.

#include "app/background_value.h"
#include "app/list_model.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <algorithm>

namespace {

// One inserted row as the tests expect it back: its key and its sort value, null where the table
// holds NULL.
struct Row {
    QString key;
    QVariant sortValue;  // text or null
};

// The test table: keys k000.. with sort values from a small set, a third empty.
QList<Row> fillTable(Db& db, int count, bool repeatKeys = false) {
    // Columns: k the key, s the sort text, n a number, d a date-time text, flag 0 or 1.
    db.exec(QStringLiteral("create table lt (k text, s text, n real, d text, flag integer)"));
    QList<Row> rows;
    const QStringList values{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    for (int i = 0; i < count; ++i) {
        Row r;
        // Three zero-padded digits; with repeatKeys three rows in a row share a key, i = 0, 1 and
        // 2 all giving k000.
        r.key = QStringLiteral("k%1").arg(repeatKeys ? i / 3 : i, 3, 10, QLatin1Char('0'));
        // Every third row (i = 0, 3, 6, ...) has no value; the rest take values[i % 7 % 3], e.g. i
        // = 1 gives a, 2 gives c and 7 gives b, so values repeat unevenly.
        r.sortValue = (i % 3 == 0) ? QVariant() : QVariant(values[i % 7 % 3]);
        db.exec(QStringLiteral("insert into lt(k,s,n,d,flag) values(:k,:s,:n,:d,:f)"),
                {{QStringLiteral("k"), r.key},
                 {QStringLiteral("s"), r.sortValue.isNull() ? QVariant(QString()) : r.sortValue},
                 {QStringLiteral("n"), i * 1.5},
                 // a date-time: every other one at the last second of its day
                 {QStringLiteral("d"), QDateTime(QDate(2024, 1, 1).addDays(i), i % 2 ? QTime(23, 59, 59) : QTime(0, 0))
                                           .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                 {QStringLiteral("f"), i % 2}});
        rows << r;
    }
    // The binding layer stores a null text as ''; these rows want real NULLs.
    db.exec(QStringLiteral("update lt set s=null where s=''"));
    return rows;
}

// The query most tests use: keyed by k, sortable by s, n and d, with one filter of each kind.
ListQuery tableQuery() {
    ListQuery q;
    q.from = QStringLiteral("select * from lt");
    q.keyColumns = {QStringLiteral("k")};
    q.sortableColumns = {QStringLiteral("s"), QStringLiteral("n"), QStringLiteral("d")};
    // The escape clause makes % and _ in the typed value match only themselves.
    q.filters = {ListFilter::text(QStringLiteral("edtk"), QStringLiteral("键："),
                                  QStringLiteral("k like :k escape '\\'"), {QStringLiteral("k")}),
                 ListFilter::choice(QStringLiteral("cbs"), QStringLiteral("值："), QStringLiteral("s=:s"),
                                    {QStringLiteral("s")},
                                    {QStringLiteral("全部"), QStringLiteral("a"), QStringLiteral("b")}),
                 ListFilter::dateRange(QStringLiteral("rq"), QStringLiteral("日期："), QStringLiteral("rq2"),
                                       QStringLiteral("至"), QStringLiteral("d")),
                 ListFilter::check(QStringLiteral("chall"), QStringLiteral("全部"), QStringLiteral("flag=1"), true)};
    // Ticked from the start, so by default the check adds nothing and every row is listed.
    q.filters.last().initiallyChecked = true;
    return q;
}

// Fetches pages until none remain, then reads s and k of every held row in order.
QList<QPair<QVariant, QString>> fetchAll(ListModel& model) {
    while (model.canFetchMore({}))
        model.fetchMore({});
    QList<QPair<QVariant, QString>> out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << qMakePair(model.value(r, QStringLiteral("s")), model.text(r, QStringLiteral("k")));
    return out;
}

// The expected order written out independently: empty values first when
// ascending and last when descending, then the key ascending.
QList<QPair<QVariant, QString>> expectedOrder(QList<Row> rows, bool descending) {
    // Stable, and the key decides ties, so equal sort values come out in key order; ascending, the
    // null rows lead.
    std::stable_sort(rows.begin(), rows.end(), [descending](const Row& a, const Row& b) {
        const bool an = a.sortValue.isNull(), bn = b.sortValue.isNull();
        if (an != bn)
            return descending ? bn : an;
        if (!an) {
            const QString x = a.sortValue.toString(), y = b.sortValue.toString();
            if (x != y)
                return descending ? x > y : x < y;
        }
        return a.key < b.key;
    });
    QList<QPair<QVariant, QString>> out;
    for (const Row& r : rows)
        out << qMakePair(r.sortValue, r.key);
    return out;
}

// Compares text forms where null prints as <null>, so a NULL and an empty string differ; on a
// mismatch both lists are logged.
bool sameRows(QList<QPair<QVariant, QString>> a, QList<QPair<QVariant, QString>> b) {
    auto text = [](const QPair<QVariant, QString>& p) {
        return (p.first.isNull() ? QStringLiteral("<null>") : p.first.toString()) + QLatin1Char('|') + p.second;
    };
    QStringList x, y;
    for (const auto& p : a)
        x << text(p);
    for (const auto& p : b)
        y << text(p);
    if (x != y)
        qWarning() << "got" << x << "expected" << y;
    return x == y;
}

}  // namespace

class ListModelTest : public QObject {
    Q_OBJECT

private slots:
    void pagesGiveEveryRowOnceInOrder_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QString>("sortColumn");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("repeatKeys");
        // 50 rows in pages of 7: seven full pages and a last one of 1.
        QTest::newRow("key order, pages of 7") << 50 << 7 << "" << false << false;
        QTest::newRow("repeated sort values ascending") << 50 << 7 << "s" << false << false;
        QTest::newRow("repeated sort values descending") << 50 << 7 << "s" << true << false;
        // Pages of one row put a page boundary between every two neighbouring rows.
        QTest::newRow("page of 1") << 20 << 1 << "s" << false << false;
        // 14 rows in a page of 14: the whole table comes in the first page.
        QTest::newRow("exactly one page") << 14 << 14 << "s" << false << false;
        // Keys repeat three times, so the key alone cannot tell rows apart across page boundaries.
        QTest::newRow("old data repeating keys") << 40 << 4 << "s" << false << true;
        QTest::newRow("old data repeating keys, key order") << 40 << 2 << "" << false << true;
        QTest::newRow("old data repeating keys descending") << 40 << 5 << "s" << true << true;
    }

    void pagesGiveEveryRowOnceInOrder() {
        QFETCH(int, rows);
        QFETCH(int, pageSize);
        QFETCH(QString, sortColumn);
        QFETCH(bool, descending);
        QFETCH(bool, repeatKeys);
        TestWorld world;
        const QList<Row> data = fillTable(world.db(), rows, repeatKeys);
        ListModel model(world.db());
        ListQuery q = tableQuery();
        // Filters dropped so every row matches.
        q.filters.clear();
        model.setQuery(q);
        model.setPageSize(pageSize);
        // An empty sort column means key order only.
        model.setSortOrder({sortColumn, descending});
        QVERIFY_SQL(model.reload());
        // Only the first page is held after reload: 50 rows in pages of 7 give 7; 14 in pages of
        // 14 give 14.
        QCOMPARE(model.rowCount(), std::min(rows, pageSize));
        QList<QPair<QVariant, QString>> got = fetchAll(model);
        // Descending only has meaning with a sort column; key order is always ascending.
        QList<QPair<QVariant, QString>> expected = expectedOrder(data, descending && !sortColumn.isEmpty());
        if (sortColumn.isEmpty()) {
            // Key order only: compare the keys.
            for (auto& p : got)
                p.first = QVariant();
            for (auto& p : expected)
                p.first = QVariant();
            // Re-sorted by key alone; with the values blanked, rows sharing a key look alike, so
            // their order among themselves does not matter.
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        }
        QVERIFY(sameRows(got, expected));
        // With every page held the total equals the table size and is not capped.
        QCOMPARE(model.totalCount(), rows);
        QVERIFY(!model.countCapped());
    }

    void filtersOfEachKind_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        // 30 rows k000..k029; flag=1 on odd rows; s: null, then values.
        QTest::newRow("text empty adds nothing") << "edtk" << QVariant(QStringLiteral("  ")) << 30;
        // k01 matches k010 to k019: 10 rows.
        QTest::newRow("text fragment") << "edtk" << QVariant(QStringLiteral("k01")) << 10;
        // No key holds a %, so any match would mean it acted as a wildcard.
        QTest::newRow("text is literal: % matches only %") << "edtk" << QVariant(QStringLiteral("%")) << 0;
        // No key holds the characters k_1, so any match would mean _ acted as a wildcard.
        QTest::newRow("text is literal: _ matches only _") << "edtk" << QVariant(QStringLiteral("k_1")) << 0;
        QTest::newRow("choice all entry adds nothing") << "cbs" << QVariant(QStringLiteral("全部")) << 30;
        QTest::newRow("choice entry") << "cbs" << QVariant(QStringLiteral("a")) << 7;
        // Jan 2 to Jan 4 are i = 1, 2, 3; i = 1 and 3 lie at 23:59:59, so 3 rows come back only if
        // the end day is included to its last second.
        QTest::newRow("date range both ends included, to the last second")
            << "rq" << QVariant(QVariantList{QDate(2024, 1, 2), QDate(2024, 1, 4)}) << 3;
        QTest::newRow("date range of one day")
            << "rq" << QVariant(QVariantList{QDate(2024, 1, 4), QDate(2024, 1, 4)}) << 1;
        QTest::newRow("inverted check ticked adds nothing") << "chall" << QVariant(true) << 30;
        // Unticked, flag=1 applies: the odd rows, 15 of 30.
        QTest::newRow("inverted check unticked adds its condition") << "chall" << QVariant(false) << 15;
    }

    void filtersOfEachKind() {
        QFETCH(QString, filter);
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        TestWorld world;
        const QList<Row> data = fillTable(world.db(), 30);
        ListModel model(world.db());
        model.setQuery(tableQuery());
        model.setFilterValue(filter, value);
        QVERIFY_SQL(model.reload());
        QCOMPARE(model.totalCount(), expected);
        // Ties the expected 7 to the generator: the count of a among the inserted rows must match
        // as well.
        if (value.toString() == QLatin1String("a")) {
            int as = 0;
            for (const Row& r : data)
                as += r.sortValue.toString() == QLatin1String("a");
            QCOMPARE(model.totalCount(), as);
        }
    }

    void countIsCappedWhileRowsRemain() {
        TestWorld world;
        fillTable(world.db(), 60);
        ListModel model(world.db());
        model.setQuery(tableQuery());
        model.setPageSize(10);
        // At most 25 rows are counted.
        model.setCountCap(25);
        QVERIFY_SQL(model.reload());
        QCOMPARE(model.rowCount(), 10);
        QVERIFY(model.countCapped());
        // 25+ means at least 25, with more rows beyond the held ones.
        QCOMPARE(model.countText(), QStringLiteral("25+"));
        // Once every row is held the count is exact.
        fetchAll(model);
        QVERIFY(!model.countCapped());
        // With every row held the count is the exact 60.
        QCOMPARE(model.countText(), QStringLiteral("60"));
    }

    // A screen's list shows its rows before their count; the count that
    // arrives is always the one of the rows shown.
    void countComesBesideTheRows() {
        TestWorld world;
        fillTable(world.db(), 60);
        ListModel model(world.db());
        model.setQuery(tableQuery());
        model.setPageSize(4);
        // The count comes separately, through world.db().
        model.countBeside(world.db());
        auto requery = [&](const QString& fragment) {
            model.setFilterValue(QStringLiteral("edtk"), fragment);
            model.reload();
        };
        // Background answers are held back until released.
        BackgroundValue::holdAnswers(true);
        requery(QString());
        QCOMPARE(model.rowCount(), 4);
        QVERIFY(model.countPending());
        QCOMPARE(model.countText(), QStringLiteral("…"));
        // Until the count arrives the total is the 4 rows held.
        QCOMPARE(model.totalCount(), 4);
        // A newer query supersedes the count still on its way.
        requery(QStringLiteral("k01"));
        // Set up after the second query, so it sees only what the release brings: a single change,
        // the first query's count being dropped.
        QSignalSpy counted(&model, &ListModel::countChanged);
        BackgroundValue::holdAnswers(false);
        QCOMPARE(counted.count(), 1);
        QVERIFY(!model.countPending());
        // k01 matches k010 to k019: 10.
        QCOMPARE(model.countText(), QStringLiteral("10"));

        // A query whose first page holds every row needs no count; an
        // earlier query's count arriving after it is dropped.
        BackgroundValue::holdAnswers(true);
        requery(QString());
        // k059 matches one row, which fits in the first page of 4, so its count is known without
        // asking; the 60 for the query before it is dropped on release.
        requery(QStringLiteral("k059"));
        BackgroundValue::holdAnswers(false);
        QCOMPARE(model.countText(), QStringLiteral("1"));

        // Every row scrolled in before the count arrives: the rows are it.
        BackgroundValue::holdAnswers(true);
        // k00 matches k000 to k009, all fetched while the count is held, so the rows already give
        // 10 and the late answer agrees.
        requery(QStringLiteral("k00"));
        fetchAll(model);
        QCOMPARE(model.countText(), QStringLiteral("10"));
        BackgroundValue::holdAnswers(false);
        QCOMPARE(model.countText(), QStringLiteral("10"));

        // A row deleted while counting is counted again without it.
        BackgroundValue::holdAnswers(true);
        requery(QString());
        // The row goes from the table and from the model while the count is held; the answer is
        // 59, not 60.
        world.db().exec(QStringLiteral("delete from lt where k='k000'"));
        model.removeHeldRow(0);
        BackgroundValue::holdAnswers(false);
        QCOMPARE(model.countText(), QStringLiteral("59"));

        // A list that shows no count never asks for one.
        ListModel uncounted(world.db());
        uncounted.setQuery(tableQuery());
        uncounted.setPageSize(4);
        uncounted.countNothing();
        QVERIFY_SQL(uncounted.reload());
        QCOMPARE(uncounted.totalCount(), 4);
        // 4+ shows the 4 held rows, with more possibly beyond.
        QCOMPARE(uncounted.countText(), QStringLiteral("4+"));
    }

    void sortsOnlyByAllowedColumns() {
        TestWorld world;
        fillTable(world.db(), 12);
        ListModel model(world.db());
        ListQuery q = tableQuery();
        // Only n may be sorted on.
        q.sortableColumns = {QStringLiteral("n")};
        model.setQuery(q);
        QVERIFY_SQL(model.reload());
        // n descending: n = i * 1.5, so k011 is the largest of 12.
        model.sort(model.columnIndex(QStringLiteral("n")), Qt::DescendingOrder);
        QCOMPARE(model.text(0, QStringLiteral("k")), QStringLiteral("k011"));
        // A column that is not offered keeps the order; so does a crafted name.
        model.sort(model.columnIndex(QStringLiteral("d")), Qt::AscendingOrder);
        QCOMPARE(model.text(0, QStringLiteral("k")), QStringLiteral("k011"));
        // A name not in sortableColumns, even one carrying more SQL, is dropped: the reload falls
        // back to key order with k000 first, and the table still exists.
        model.setSortOrder({QStringLiteral("n; drop table lt"), false});
        QVERIFY_SQL(model.reload());
        QCOMPARE(model.text(0, QStringLiteral("k")), QStringLiteral("k000"));
        QVERIFY(world.db().tableExists(QStringLiteral("lt")));
    }

    void findsRowsBeyondTheFirstPageAndRemovesHeldRows() {
        TestWorld world;
        fillTable(world.db(), 45);
        ListModel model(world.db());
        model.setQuery(tableQuery());
        model.setPageSize(10);
        QVERIFY_SQL(model.reload());
        int row = -1;
        // k033 lies in the fourth page of 10; findRow fetches up to it, so at least 34 rows are
        // held afterwards.
        QVERIFY_SQL(row = model.findRow({{QStringLiteral("k"), QStringLiteral("k033")}}));
        QCOMPARE(row, 33);
        QVERIFY(model.rowCount() >= 34);
        // A missing key makes the search run through every page, leaving all 45 held.
        QCOMPARE(model.findRow({{QStringLiteral("k"), QStringLiteral("nothing")}}), -1);
        QCOMPARE(model.rowCount(), 45);
        // Drops k000 from the held rows and the total without a reload.
        model.removeHeldRow(0);
        QCOMPARE(model.totalCount(), 44);
        QCOMPARE(model.text(0, QStringLiteral("k")), QStringLiteral("k001"));
    }

    void streamsEveryMatchingRowInTheShownOrder() {
        TestWorld world;
        fillTable(world.db(), 30);
        ListModel model(world.db());
        model.setQuery(tableQuery());
        model.setPageSize(5);
        // Unticked, the inverted check applies flag=1: 15 rows.
        model.setFilterValue(QStringLiteral("chall"), false);  // odd rows only
        // n descending: k029 first and k001 last.
        model.setSortOrder({QStringLiteral("n"), true});
        QVERIFY_SQL(model.reload());
        QStringList keys;
        // Each row's values arrive in column order, k first under select *; returning true goes on
        // to the next row.
        QVERIFY_SQL(model.forEachRow([&](const QVariantList& r) {
            keys << r.value(0).toString();
            return true;
        }));
        QCOMPARE(keys.size(), 15);
        QCOMPARE(keys.first(), QStringLiteral("k029"));
        QCOMPARE(keys.last(), QStringLiteral("k001"));
        // The export reads rows without adding them to the model.
        QCOMPARE(model.rowCount(), 5);  // the export does not fill the grid
    }

    void listWithoutKeyPagesByOffset() {
        TestWorld world;
        fillTable(world.db(), 23);
        ListModel model(world.db());
        ListQuery q = tableQuery();
        // No key columns, so the model has to page by offset.
        q.keyColumns.clear();
        // Ascending n matches key order, so the i-th row fetched must be k followed by i.
        q.defaultSort = {QStringLiteral("n"), false};
        model.setQuery(q);
        model.setPageSize(4);
        QVERIFY_SQL(model.reload());
        const auto all = fetchAll(model);
        // 23 rows in pages of 4 end with a page of 3.
        QCOMPARE(all.size(), 23);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i].second, QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')));
    }
};

QTEST_MAIN(ListModelTest)
#include "test_list_model.moc"
