// The grid model read a range of parts at a time, over a made-up result
// (no database): pages are read until one brings a row, then as the grid
// asks; pages without a row are read on from the event loop a few at a
// time, so a warehouse where few parts qualify never holds the window;
// the row set under the pages stays under them; a new query stops the old
// one's reading; a page that fails keeps the rows read.

#include "stock/ui/part_pages_model.h"
#include "support/test_support.h"

#include <QSet>
#include <QSignalSpy>

using stocksummary::PartKey;
using stocksummary::PartPage;

namespace {

// Parts numbered 1..parts, a page a part; the parts in `withRows` have a
// row. Counts the pages read; the page after part `failAfter` fails.
struct MadeUpResult {
    int parts = 0;
    QSet<int> withRows;
    int failAfter = -1;
    int reads = 0;

    PartPagesModel::Reader reader() {
        return [this](const std::optional<PartKey>& after) {
            ++reads;
            const int part = after ? after->code.toInt() + 1 : 1;
            if (part - 1 == failAfter)
                throw SqlError(QStringLiteral("select"), QStringLiteral("connection lost"));
            PartPage page;
            page.rows.columns = {QStringLiteral("n")};
            if (withRows.contains(part))
                page.rows.rows << QVariantList{part};
            if (part < parts)
                page.last = PartKey{part, QString()};
            return page;
        };
    }
};

QList<int> held(const SqlTableModel& model) {
    QList<int> out;
    for (const QVariantList& row : model.table().rows)
        out << (row.value(0).toString() == QStringLiteral("合计") ? 0 : row.value(0).toInt());
    return out;
}

}  // namespace

class PartPagesModelTest : public QObject {
    Q_OBJECT

private slots:
    // Rows in parts 1, 2 and 25 of 30, the row "合计" (0 here) under them.
    void pagesComeAsTheGridAsks() {
        MadeUpResult result{30, {1, 2, 25}};
        PartPagesModel model;
        model.start(result.reader());
        QCOMPARE(held(model), (QList<int>{1}));
        QCOMPARE(result.reads, 1);
        model.setTrailingRow({QStringLiteral("合计")});
        QVERIFY(model.canFetchMore({}) && !model.isLooking());

        model.fetchMore({});
        QCOMPARE(held(model), (QList<int>{1, 2, 0}));
        // Parts 3..10 bring nothing: the read stops and goes on from the
        // event loop until part 25's row comes.
        model.fetchMore({});
        QCOMPARE(result.reads, 10);
        QVERIFY(model.isLooking());
        QTRY_VERIFY(!model.isLooking());
        QCOMPARE(result.reads, 25);
        QCOMPARE(held(model), (QList<int>{1, 2, 25, 0}));
        model.setTrailingRow({QStringLiteral("合计")});  // in place of the one shown
        QCOMPARE(model.rowCount(), 4);

        model.fetchMore({});
        QVERIFY(model.atEnd() && !model.canFetchMore({}) && !model.isLooking());
        QCOMPARE(held(model), (QList<int>{1, 2, 25, 0}));
        QCOMPARE(result.reads, 30);

        // A new query starts from the first part, without the row under.
        MadeUpResult other{3, {3}};
        model.start(other.reader());
        QCOMPARE(held(model), (QList<int>{3}));
        QVERIFY(model.atEnd());
    }

    // A query whose first pages bring nothing is left for a newer one: the
    // older is read no further.
    void aNewQueryStopsTheOldReading() {
        MadeUpResult older{100, {}};
        MadeUpResult newer{2, {2}};
        PartPagesModel model;
        model.start(older.reader());
        QVERIFY(model.isLooking());
        QCOMPARE(model.rowCount(), 0);
        model.start(newer.reader());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(older.reads, 8);
        QCOMPARE(held(model), (QList<int>{2}));
        QVERIFY(!model.isLooking() && model.atEnd());
    }

    // A page the grid asks for fails: the rows read stay, the failure is
    // told and nothing more is read; a first page that fails raises and
    // leaves the earlier rows.
    void aFailedPageKeepsTheRowsRead() {
        MadeUpResult result{10, {1, 2, 3}, 2};
        PartPagesModel model;
        QSignalSpy failed(&model, &PartPagesModel::queryFailed);
        model.start(result.reader());
        model.fetchMore({});
        model.fetchMore({});
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().value(0).toString(), QStringLiteral("connection lost"));
        QCOMPARE(held(model), (QList<int>{1, 2}));
        QVERIFY(!model.canFetchMore({}));

        MadeUpResult broken{10, {1}, 0};
        QVERIFY_THROWS_EXCEPTION(SqlError, model.start(broken.reader()));
        QCOMPARE(held(model), (QList<int>{1, 2}));
        QVERIFY(!model.canFetchMore({}));
    }
};

QTEST_MAIN(PartPagesModelTest)
#include "test_part_pages_model.moc"
