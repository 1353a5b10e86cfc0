// Statements run straight on the engine's handle: values bound and read
// back as the driver binds and reads them, placeholders found where they
// are, and a statement prepared before its table changed fits the table of
// now.

#include "data/sql_raw.h"
#include "support/test_support.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The first column of the first row as the driver reads it.
QVariant throughDriver(Database& db, const QString& statement) {
    QSqlQuery query(db.connection());
    if (!query.exec(statement) || !query.next())
        return QStringLiteral("failed: ") + query.lastError().text();
    const QVariant value = query.isNull(0) ? QVariant() : query.value(0);
    query.finish();
    return value;
}

SqlParams params(std::initializer_list<std::pair<QString, QVariant>> values) {
    SqlParams p;
    for (const auto& [name, value] : values)
        p.insert(name, value);
    return p;
}

}  // namespace

class StatementsTest : public QObject {
    Q_OBJECT

private slots:
    void valuesReadAsTheDriverReadsThem_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("whole number") << QStringLiteral("cast(7 as integer)");
        QTest::newRow("small number") << QStringLiteral("cast(7 as smallint)");
        QTest::newRow("big number") << QStringLiteral("cast(9000000000 as bigint)");
        QTest::newRow("negative big number") << QStringLiteral("cast(-9000000000 as bigint)");
        QTest::newRow("count") << QStringLiteral("(select count(*) from khinfo)");
        QTest::newRow("exact number") << QStringLiteral("cast(12.345 as numeric)");
        QTest::newRow("rounded sum") << QStringLiteral("round(cast(2.675 as numeric), 2)");
        QTest::newRow("real") << QStringLiteral("cast(0.1 as real)");
        QTest::newRow("double") << QStringLiteral("cast(0.1 as double precision)");
        QTest::newRow("truth") << QStringLiteral("1 < 2");
        QTest::newRow("text") << QStringLiteral("'王五 A'");
        QTest::newRow("empty text") << QStringLiteral("''");
        QTest::newRow("null") << QStringLiteral("cast(null as integer)");
        QTest::newRow("date") << QStringLiteral("cast('2026-03-04' as date)");
        QTest::newRow("time") << QStringLiteral("cast('05:06:07' as time)");
        QTest::newRow("date and time") << QStringLiteral("cast('2026-03-04 05:06:07' as timestamp)");
        QTest::newRow("bytes") << QStringLiteral("decode('00ff41', 'hex')");
    }
    // Every value type the server gives reaches the program as the driver
    // gave it: the same type and the same value.
    void valuesReadAsTheDriverReadsThem() {
        if (!onServerEngine())
            QSKIP("the embedded file's values are the engine's own");
        QFETCH(QString, expression);
        TestWorld world;
        const QString statement = QStringLiteral("select ") + expression + QStringLiteral(" as v");
        const QVariant expected = throughDriver(world.db(), statement);
        const QVariant direct = world.db().scalar(statement);
        const QVariant withValue =
            world.db().scalar(statement + QStringLiteral(" where :one=1"), params({{QStringLiteral("one"), 1}}));
        QCOMPARE(direct.metaType(), expected.metaType());
        QCOMPARE(direct, expected);
        QCOMPARE(withValue.metaType(), expected.metaType());
        QCOMPARE(withValue, expected);
    }

    void valuesStoredAsTheDriverStoredThem_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("fraction into a whole number") << QStringLiteral("i") << QVariant(2.5);
        QTest::newRow("negative fraction into a whole number") << QStringLiteral("i") << QVariant(-2.5);
        QTest::newRow("number into a real") << QStringLiteral("r") << QVariant(0.1);
        QTest::newRow("whole number into a real") << QStringLiteral("r") << QVariant(3);
        QTest::newRow("amount into a real") << QStringLiteral("r") << QVariant::fromValue(Decimal::fromDouble(12.34));
        QTest::newRow("number into a text") << QStringLiteral("t") << QVariant(12.5);
        QTest::newRow("null text") << QStringLiteral("t") << QVariant(QString());
        QTest::newRow("no value") << QStringLiteral("t") << QVariant();
        QTest::newRow("date") << QStringLiteral("t") << QVariant(QDate(2026, 3, 4));
        QTest::newRow("date and time") << QStringLiteral("t") << QVariant(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        QTest::newRow("truth into a text") << QStringLiteral("t") << QVariant(true);
    }
    // A value bound for a placeholder is stored as the driver stored it.
    void valuesStoredAsTheDriverStoredThem() {
        if (!onServerEngine())
            QSKIP("the embedded file binds through the same code either way");
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        TestWorld world;
        Db& db = world.db();
        db.exec(QStringLiteral("create table t_bound (k integer, i integer, r real, t text)"));
        const QString insert = QStringLiteral("insert into t_bound (k, %1) values (:k, :v)").arg(column);
        QSqlQuery driver(db.connection());
        QVERIFY(driver.prepare(insert));
        driver.bindValue(QStringLiteral(":k"), 1);
        driver.bindValue(QStringLiteral(":v"), sqlraw::bindable(value));
        QVERIFY2(driver.exec(), qPrintable(driver.lastError().text()));
        driver.finish();
        db.exec(insert, params({{QStringLiteral("k"), 2}, {QStringLiteral("v"), value}}));
        const QString read = QStringLiteral("select %1 from t_bound where k=%2").arg(column);
        QCOMPARE(db.scalar(read.arg(2)), db.scalar(read.arg(1)));
    }

    // Placeholders outside quoted text are the statement's values; the same
    // name twice takes the same value; a name without a value is refused; a
    // typed fragment matches without regard to case on either engine.
    void placeholders() {
        TestWorld world;
        Db& db = world.db();
        QCOMPARE(db.scalar(QStringLiteral("select ':a' || :a || cast(:b as text) || :a"),
                           params({{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), 5}}))
                     .toString(),
                 QStringLiteral(":ax5x"));
        QVERIFY_THROWS_EXCEPTION(SqlError, db.scalar(QStringLiteral("select :a || :b"),
                                                     params({{QStringLiteral("a"), QStringLiteral("x")}})));
        db.exec(QStringLiteral("create table t_names (n text)"));
        db.exec(QStringLiteral("insert into t_names values (:n)"),
                params({{QStringLiteral("n"), QStringLiteral("Abc")}}));
        QVERIFY(db.exists(QStringLiteral("select n from t_names where n like :p") + sqltext::likeEscape,
                          params({{QStringLiteral("p"), sqltext::likeContains(QStringLiteral("bC"))}})));
    }

    // A statement run before its table gained a column gives the column
    // after it, as a statement prepared then would not by itself.
    void statementFitsTheTableOfNow() {
        TestWorld world;
        Db& db = world.db();
        db.exec(QStringLiteral("create table t_grow (a integer)"));
        db.exec(QStringLiteral("insert into t_grow values (1)"));
        const QString read = QStringLiteral("select * from t_grow where a=:a");
        QCOMPARE(db.select(read, params({{QStringLiteral("a"), 1}})).columns, QStringList{QStringLiteral("a")});
        db.exec(QStringLiteral("alter table t_grow add column b integer"));
        QCOMPARE(db.select(read, params({{QStringLiteral("a"), 1}})).columns,
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }
};

QTEST_MAIN(StatementsTest)
#include "test_statements.moc"
