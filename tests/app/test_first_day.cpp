// A new shop's first day on a new database: what it enters through its
// screens' postings (supplier, customer and vehicle, part, mechanic, labour
// rate) and the lists the database is delivered with are enough for a
// stock-in, a sale, a repair order through requisition, completion and
// settlement to the cashier's payment, and the settlement of what the
// customer still owes. Nothing is written into a table by hand.

#include "data/numbering.h"
#include "finance/cashier.h"
#include "finance/receivables.h"
#include "masterdata/code_tables.h"
#include "masterdata/customers.h"
#include "masterdata/employees.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "masterdata/suppliers.h"
#include "masterdata/vehicles.h"
#include "purchase/stock_in.h"
#include "purchase/ui/stock_in_screen.h"
#include "repair/dispatch.h"
#include "repair/repair_orders.h"
#include "repair/settlement.h"
#include "sales/requisitions.h"
#include "sales/sales.h"
#include "support/test_support.h"

#include <QComboBox>

namespace {

const QString kOperator = QStringLiteral("管理员");

// What the shop types into its master-data screens.
void enterMasterData(TestWorld& world) {
    Database& db = world.db();
    const QDate today = world.clock.now().date();
    suppliers::SupplierDraft supplier;
    supplier.gcode = QStringLiteral("GYS_001");
    supplier.gname = QStringLiteral("华东配件");
    QVERIFY(suppliers::create(db, supplier));

    customers::CustomerDraft customer;
    customer.khcode = QStringLiteral("K0001");
    customer.khmc = QStringLiteral("张三");
    QVERIFY(customers::createCustomer(db, customer, today));
    vehicles::VehicleDraft vehicle;
    vehicle.cpcode = QStringLiteral("京A12345");
    vehicle.mileage = QStringLiteral("5000");
    vehicle.owner.khcode = customer.khcode;
    vehicle.owner.khmc = customer.khmc;
    QVERIFY(vehicles::addVehicle(db, vehicle));

    parts::PartDraft part;
    part.pjcode = QStringLiteral("JY001");
    part.parea = QStringLiteral("国产");
    part.pjname = QStringLiteral("机油");
    part.units = QStringLiteral("桶");
    part.costprice = QStringLiteral("30");
    QVERIFY(parts::createPart(db, part));

    employees::EmployeeDraft mechanic;
    mechanic.rycode = QString::number(employees::nextNumber(db));
    mechanic.ryname = QStringLiteral("李师傅");
    QVERIFY(employees::create(db, mechanic));

    // The labour rate is the shop's own price: its dialog in 基础信息.
    const codetables::AddResult rate = codetables::add(db, codetables::description(QStringLiteral("TJB_gssfFrm")),
                                                       {{"edtsfbz", QStringLiteral("标准工时")}, {"edtfl", "80"}});
    QVERIFY2(rate.outcome, qPrintable(rate.outcome.message));
}

}  // namespace

class FirstDayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { receivables::defineQueries(); }

    void stockInSaleRepairPaymentAndReceivable() {
        TestWorld world;
        world.addStartingSet();
        world.signIn();
        Database& db = world.db();
        enterMasterData(world);
        if (QTest::currentTestFailed())
            return;
        const QDate today = world.clock.now().date();
        const QDateTime now = world.clock.now();

        // What the payment screens offer, as delivered.
        const QStringList invoiceTypes = codetables::invoiceTypes(db);
        const QStringList methods = codetables::paymentMethods(db);
        QVERIFY(invoiceTypes.contains(QStringLiteral("普通发票")));
        QVERIFY(methods.contains(QStringLiteral("现金")));
        const QStringList warehouses = lookups::warehouseNames(db);
        QCOMPARE(warehouses.size(), 1);
        const int depot = *lookups::warehouseCode(db, warehouses.first());

        // Stock-in: ten cans from the supplier.
        // Each screen shows the next number of its kind when it opens.
        stockin::Header in;
        in.number = nextDocumentNumber(db, QStringLiteral("RK"));
        in.date = today;
        const Posted<stockin::Supplier> supplier = stockin::supplierByName(db, QStringLiteral("华东配件"));
        QVERIFY2(supplier, qPrintable(supplier.message));
        in.gcode = supplier.value.gcode;
        in.gname = supplier.value.gname;
        in.fplb = invoiceTypes.first();
        in.taxRate = lookups::taxRate(db, in.fplb);
        in.purchaser = lookups::employeeNames(db).value(0);
        in.kfcode = depot;
        in.kfname = warehouses.first();
        stockin::Line received;
        received.pjcode = QStringLiteral("JY001");
        received.parea = QStringLiteral("国产");
        received.pjname = QStringLiteral("机油");
        received.units = QStringLiteral("桶");
        received.rkqty = d("10");
        received.rkdj = d("30");
        const Posted<QString> stockIn = stockin::complete(db, in, {received}, kOperator);
        QVERIFY2(stockIn, qPrintable(stockIn.message));

        // A sale of two cans over the counter.
        sales::Header sale;
        sale.number = nextDocumentNumber(db, QStringLiteral("XS"));
        sale.date = today;
        sale.khcode = QStringLiteral("K0001");
        sale.khmc = QStringLiteral("张三");
        sale.fplx = invoiceTypes.first();
        sale.taxRate = lookups::taxRate(db, sale.fplx);
        sale.jbr = lookups::employeeNames(db).value(0);
        sale.kfcode = depot;
        sale.kfname = warehouses.first();
        sales::Line sold;
        sold.kfcode = depot;
        sold.pjcode = received.pjcode;
        sold.parea = received.parea;
        sold.pjname = received.pjname;
        sold.units = received.units;
        sold.qty = d("2");
        sold.price = d("50");
        sold.costprice = 30;
        const Posted<QString> saleNumber = sales::completeSale(db, sale, {sold}, kOperator);
        QVERIFY2(saleNumber, qPrintable(saleNumber.message));

        // A repair order: a delivered category and the shop's labour rate.
        repairorder::Header order;
        order.wx_date = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        order.cpcode = QStringLiteral("京A12345");
        order.khcode = QStringLiteral("K0001");
        order.khmc = QStringLiteral("张三");
        order.motorman = QStringLiteral("张三");
        order.flmc = repairorder::categories(db).value(0);
        order.sfbzmc = QStringLiteral("标准工时");
        order.gsfl = d("80");
        order.recname = kOperator;
        order.sclc = QStringLiteral("5000");
        order.bclc = QStringLiteral("5200");
        repairorder::Item oilChange;
        oilChange.xmmc = QStringLiteral("更换机油");
        oilChange.hours = d("1");
        oilChange.mechanic = QStringLiteral("李师傅");
        repairorder::recomputeLabour(oilChange, order.gsfl);
        const Posted<QString> wxNo = repairorder::saveNew(db, order, {oilChange}, now);
        QVERIFY2(wxNo, qPrintable(wxNo.message));

        // The mechanic fetches one can for the car, then finishes the work.
        requisition::Header fetch;
        fetch.number = nextDocumentNumber(db, QStringLiteral("LL"));
        fetch.date = today;
        fetch.order = {wxNo.value, order.khcode, order.khmc, {}, order.cpcode};
        fetch.jbr = QStringLiteral("李师傅");
        requisition::Line issued;
        issued.kfcode = depot;
        issued.pjcode = received.pjcode;
        issued.parea = received.parea;
        issued.pjname = received.pjname;
        issued.units = received.units;
        issued.qty = d("1");
        issued.price = d("60");
        issued.costprice = 30;
        const Posted<QString> requisitionNumber = requisition::completeRequisition(db, fetch, {issued}, kOperator);
        QVERIFY2(requisitionNumber, qPrintable(requisitionNumber.message));
        const auto finished = dispatch::completeAll(db, wxNo.value, now);
        QVERIFY2(finished, qPrintable(finished.message));

        // Settlement hands the bill of 80 labour and 60 material to the cashier.
        const settlement::Bill bill = settlement::load(db, wxNo.value, now);
        const Decimal due = bill.totals().due;
        QCOMPARE(due.toString(), QStringLiteral("140"));
        const Outcome handed = settlement::handToCashier(db, bill);
        QVERIFY2(handed, qPrintable(handed.message));

        // The customer pays 100 at the cashier and owes the rest.
        cashier::PaymentDraft payment;
        payment.wxdh = wxNo.value;
        payment.received = d("100");
        payment.fplx = invoiceTypes.first();
        payment.jsfs = methods.first();
        payment.khjbr = QStringLiteral("张三");
        payment.czy = kOperator;
        const Posted<cashier::Payment> paid = cashier::pay(db, payment);
        QVERIFY2(paid, qPrintable(paid.message));
        QCOMPARE(paid.value.owed.toString(), QStringLiteral("40"));

        // ...and settles it a week later.
        const receivables::Side& side = receivables::customerSide();
        QCOMPARE(receivables::balance(db, side, QStringLiteral("K0001")).toString(), QStringLiteral("40"));
        const SqlTable open = receivables::openEntries(db, side, QStringLiteral("K0001"));
        QCOMPARE(open.rowCount(), 1);
        receivables::SettlementDraft settle;
        settle.partnerCode = QStringLiteral("K0001");
        settle.entries = {{open.text(0, side.numberColumn), d("40")}};
        settle.settledAt = now.addDays(7);
        const Posted<receivables::Settled> settled = receivables::settle(db, side, settle);
        QVERIFY2(settled, qPrintable(settled.message));
        QCOMPARE(receivables::balance(db, side, QStringLiteral("K0001")).toString(), QStringLiteral("0"));

        // Ten in, two sold, one fitted.
        QCOMPARE(db.scalar(QStringLiteral("select sum(qty) from pjkctabx where pjcode='JY001'")).toDouble(), 7.0);
    }

    // A list a posting needs that holds nothing says where it is filled;
    // once filled, the box is an ordinary choice.
    void anEmptyListSaysWhereToFillIt() {
        TestWorld world;
        world.signIn();
        {
            StockInScreen screen;
            screen.show();
            QCOMPARE(child<QComboBox>(&screen, QStringLiteral("cbfplx"))->placeholderText(),
                     QStringLiteral("请先在“基础信息→发票类型”中增加"));
        }
        world.addStartingSet();
        StockInScreen screen;
        screen.show();
        auto* invoiceType = child<QComboBox>(&screen, QStringLiteral("cbfplx"));
        QCOMPARE(invoiceType->count(), 2);
        QCOMPARE(invoiceType->placeholderText(), QString());
    }
};

QTEST_MAIN(FirstDayTest)
#include "test_first_day.moc"
