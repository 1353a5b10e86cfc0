// Vehicles: adding with a stored or a new owner (one transaction), the
// plate and owner-name rules, changing a vehicle and its owner, deleting a
// vehicle and its owner only when nothing else needs it, re-plating, the
// list search and the repair-order contact phone.

#include "masterdata/customers.h"
#include "masterdata/vehicles.h"
#include "support/test_support.h"

using namespace vehicles;

// Each slot builds its own TestWorld and seeds only the rows it checks against. Row counts such as
// one car and one customer after a refused save depend on that, and the tables in
// failedOwnerInsertKeepsNoCar hold no rows at all.
class VehiclesTest : public QObject {
    Q_OBJECT

private:
    // Writes the customer row straight into khinfo, so the vehicle rules are not involved. The
    // mnemonic comes from customers::mnemonicOf, so seeded owners can be found by mnemonic in the
    // same way as owners saved by the code under test.
    static void addCustomer(Db& db, const QString& code, const QString& name) {
        insertRow(db, QStringLiteral("khinfo"),
                  {{QStringLiteral("khcode"), code},
                   {QStringLiteral("khmc"), name},
                   {QStringLiteral("khpinyin"), customers::mnemonicOf(name)}});
    }
    // Inserts a bare car row holding only plate and owner. Later checks for mileage=0 and
    // vincode='' on these rows rely on what the table stores for the columns left out.
    static void addCar(Db& db, const QString& plate, const QString& owner) {
        insertRow(db, QStringLiteral("carinfo"),
                  {{QStringLiteral("cpcode"), plate}, {QStringLiteral("khcode"), owner}});
    }
    // Only plate, owner code, owner name and the new-owner flag vary. The other values are fixed,
    // and add() checks them after saving: a VIN with blanks around it, an empty mileage, a
    // first-service mileage of 5000, a check date and a handset number.
    static VehicleDraft draft(const QString& plate, const QString& ownerCode, const QString& ownerName, bool newOwner) {
        VehicleDraft d;
        d.cpcode = plate;
        d.vincode = QStringLiteral(" LSV123 ");
        d.model = QStringLiteral("桑塔纳");
        d.mileage = QString();
        d.sbmi = QStringLiteral("5000");
        d.checkDate = QDate(2024, 7, 15);
        d.owner.khcode = ownerCode;
        d.owner.khmc = ownerName;
        d.owner.handset1 = QStringLiteral("13900000000");
        d.owner.isNew = newOwner;
        return d;
    }

private slots:
    // An empty message means the save succeeded. cars and customers are the row counts expected
    // afterwards, starting from one seeded customer KH_1 and one car 京A00001. A saved car makes
    // the car count 2, and a new owner makes the customer count 2.
    void add_data() {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("ownerCode");
        QTest::addColumn<QString>("ownerName");
        QTest::addColumn<bool>("newOwner");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("cars");
        QTest::addColumn<int>("customers");
        QTest::newRow("stored owner") << "京A12345"
                                      << "KH_1"
                                      << "张三" << false << "" << 2 << 1;
        // The plate has blanks around it and is stored trimmed, since add() compares the stored
        // plate with plate.trimmed().
        QTest::newRow("new owner created with the car") << " 京B1 "
                                                        << "KH_20240715103000"
                                                        << "李四" << true << "" << 2 << 2;
        // A plate made only of blanks counts as empty once trimmed, so the save is refused before
        // anything is written.
        QTest::newRow("blank plate") << "   "
                                     << "KH_1"
                                     << "张三" << false << msg::emptyFields() << 1 << 1;
        QTest::newRow("no owner code") << "京B1"
                                       << ""
                                       << "张三" << false << msg::emptyFields() << 1 << 1;
        QTest::newRow("blank owner name") << "京B1"
                                          << "KH_1"
                                          << "  " << false << msg::emptyFields() << 1 << 1;
        QTest::newRow("plate on file") << "京A00001"
                                       << "KH_1"
                                       << "张三" << false << msg::plateExists() << 1 << 1;
        // The duplicate-plate check uses the trimmed plate, so " 京A00001 " clashes with the seeded
        // 京A00001.
        QTest::newRow("plate on file but for blanks") << " 京A00001 "
                                                      << "KH_1"
                                                      << "张三" << false << msg::plateExists() << 1 << 1;
        // A new owner whose name equals KH_1's name is refused with the customers module's
        // message. The car is not written either, so both counts stay at 1.
        QTest::newRow("new owner with a name on file") << "京B1"
                                                       << "KH_2"
                                                       << "张三" << true << customers::msg::nameExists() << 1 << 1;
    }

    void add() {
        QFETCH(QString, plate);
        QFETCH(QString, ownerCode);
        QFETCH(QString, ownerName);
        QFETCH(bool, newOwner);
        QFETCH(QString, message);
        QFETCH(int, cars);
        QFETCH(int, customers);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCar(world.db(), QStringLiteral("京A00001"), QStringLiteral("KH_1"));
        // addVehicle returns an Outcome carrying ok and a message, and the message is empty on
        // success.
        const Outcome out = addVehicle(world.db(), draft(plate, ownerCode, ownerName, newOwner));
        QCOMPARE(out.message, message);
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo")), cars);
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), customers);
        // A refused save is checked only through its message and the row counts, since there is no
        // car row to read back.
        if (!out.ok)
            return;
        // The lookup uses the untrimmed plate, for example " 京B1 ", and still expects exactly one
        // row, so withOwner finds the car even with blanks around the plate argument.
        const SqlTable car = withOwner(world.db(), plate);
        QCOMPARE(car.rowCount(), 1);
        QCOMPARE(car.text(0, QStringLiteral("cpcode")), plate.trimmed());
        // The draft's VIN " LSV123 " is stored trimmed.
        QCOMPARE(car.text(0, QStringLiteral("vincode")), QStringLiteral("LSV123"));
        QCOMPARE(car.value(0, QStringLiteral("mileage")).toInt(), 0);  // emptied field saves 0
        QCOMPARE(car.text(0, QStringLiteral("sbmi")), QStringLiteral("5000"));
        QVERIFY(car.value(0, QStringLiteral("sb_date")).isNull());  // empty date saves null
        QCOMPARE(car.text(0, QStringLiteral("check_date")), QStringLiteral("2024-07-15"));
        // These owner columns are only checked for a new owner, because a stored owner's seeded
        // row never sets them.
        if (newOwner) {
            QCOMPARE(car.text(0, QStringLiteral("huiy")), QStringLiteral("否"));
            QCOMPARE(car.value(0, QStringLiteral("khysk")).toDouble(), 0.0);
            QCOMPARE(car.text(0, QStringLiteral("register_date")), QStringLiteral("2024-07-15"));
            // The mnemonic LS is the initials of 李四, worked out from the name when the new owner
            // is inserted.
            QCOMPARE(car.text(0, QStringLiteral("khpinyin")), QStringLiteral("LS"));
            QCOMPARE(car.text(0, QStringLiteral("handset1")), QStringLiteral("13900000000"));
        }
    }

    // refuseWrites makes inserts into khinfo fail. The car table is still empty afterwards, which
    // shows the car is not left behind when the owner's insert fails.
    void failedOwnerInsertKeepsNoCar() {
        TestWorld world;
        refuseWrites(world.db(), QStringLiteral("khinfo"), QStringLiteral("insert"));
        const Outcome out =
            addVehicle(world.db(), draft(QStringLiteral("京C1"), QStringLiteral("KH_9"), QStringLiteral("王五"), true));
        QCOMPARE(out.message, msg::addFailed());
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo")), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 0);
    }

    void updateChangesCarAndOwner() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCustomer(world.db(), QStringLiteral("KH_2"), QStringLiteral("王五"));
        addCar(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));

        // The trailing blank on the plate still finds 京A1. The owner name changes to 北京汽车, and the
        // stored mnemonic is worked out again as BJQC.
        VehicleDraft d = draft(QStringLiteral("京A1 "), QStringLiteral("KH_1"), QStringLiteral("北京汽车"), false);
        d.mileage = QStringLiteral("12000");
        QVERIFY(updateVehicle(world.db(), d));
        SqlTable car = withOwner(world.db(), QStringLiteral("京A1"));
        QCOMPARE(car.value(0, QStringLiteral("mileage")).toInt(), 12000);
        QCOMPARE(car.text(0, QStringLiteral("khmc")), QStringLiteral("北京汽车"));
        QCOMPARE(car.text(0, QStringLiteral("khpinyin")), QStringLiteral("BJQC"));

        // Renaming the owner to another customer's name is refused.
        d.owner.khmc = QStringLiteral("王五 ");
        // "王五 " is trimmed before the duplicate check, so it clashes with KH_2's name, and the
        // earlier name is left in place.
        QCOMPARE(updateVehicle(world.db(), d).message, customers::msg::nameExists());
        QCOMPARE(withOwner(world.db(), QStringLiteral("京A1")).text(0, QStringLiteral("khmc")),
                 QStringLiteral("北京汽车"));

        // A new owner is inserted and the car moves to it.
        d = draft(QStringLiteral("京A1"), QStringLiteral("KH_NEW"), QStringLiteral("赵六"), true);
        // KH_NEW does not exist yet, so the save inserts it and the car's owner becomes 赵六.
        QVERIFY(updateVehicle(world.db(), d));
        QCOMPARE(withOwner(world.db(), QStringLiteral("京A1")).text(0, QStringLiteral("khmc")), QStringLiteral("赵六"));

        // An unchanged owner name passes even when older data holds it twice.
        insertRow(
            world.db(), QStringLiteral("khinfo"),
            {{QStringLiteral("khcode"), QStringLiteral("KH_3")}, {QStringLiteral("khmc"), QStringLiteral("赵六")}});
        // KH_NEW now exists, so the draft is switched to a stored owner before saving again under
        // the same name that KH_3 also holds.
        d.owner.isNew = false;
        d.mileage = QStringLiteral("7");
        QVERIFY(updateVehicle(world.db(), d));

        // A plate with no car row is refused with vehicleMissing and is never created by an
        // update.
        const Outcome missing = updateVehicle(
            world.db(), draft(QStringLiteral("京Z9"), QStringLiteral("KH_1"), QStringLiteral("北京汽车"), false));
        QCOMPARE(missing.message, msg::vehicleMissing());
    }

    void updateFailureKeepsTheDatabaseTextOutOfTheMessage() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCar(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        // Only updates to khinfo are refused, so the car row's own update could go through if it
        // were not part of the same transaction.
        refuseWrites(world.db(), QStringLiteral("khinfo"), QStringLiteral("update"));
        // The draft's VIN would show up in the car row if the car update had been kept. The seeded
        // row's VIN is empty.
        const VehicleDraft d = draft(QStringLiteral("京A1"), QStringLiteral("KH_1"), QStringLiteral("张三"), false);
        // The person sees the save's own message; the driver's words go to the log.
        const Outcome failed = updateVehicle(world.db(), d);
        QCOMPARE(failed.message, msg::updateFailed());
        // The text "refused" is checked for so that the driver's error text cannot end up inside
        // the message shown to the person.
        QVERIFY(!failed.message.contains(QStringLiteral("refused")));
        // The car's own update was rolled back with the owner's.
        QCOMPARE(withOwner(world.db(), QStringLiteral("京A1")).text(0, QStringLiteral("vincode")), QString());
    }

    // The odometer column is a 32-bit integer; a reading it cannot hold, or
    // one with anything but digits, is refused by name, never stored as 0,
    // cut or with its letters dropped. Leading zeros are only a number's.
    void mileageLimits_data() {
        QTest::addColumn<QString>("mileage");
        QTest::addColumn<QString>("sbmi");
        QTest::addColumn<QString>("message");
        // The message is the field's label, an opening quote, the value exactly as typed, then
        // this shared tail, which states that only whole kilometres up to 2147483647 are allowed.
        // For example, "35000km" for the odometer gives 行驶里程“35000km” followed by the tail.
        const QString rule = QStringLiteral("”不正确：里程只能填写数字（整公里数，最大2147483647）。");
        // 2147483647 is the largest value a signed 32-bit integer holds, so both fields accept it.
        QTest::newRow("largest reading") << "2147483647"
                                         << "2147483647"
                                         << "";
        // Leading zeros are accepted and dropped. "035000" is stored as 35000, and "08000" is
        // stored as 8000.
        QTest::newRow("leading zero") << "035000"
                                      << "08000"
                                      << "";
        // 2147483648 is one past the signed 32-bit limit, so it is refused and not wrapped or cut.
        QTest::newRow("one above the largest") << "2147483648"
                                               << "0"
                                               << "行驶里程“2147483648" + rule;
        QTest::newRow("twenty digits") << "99999999999999999999"
                                       << "0"
                                       << "行驶里程“99999999999999999999" + rule;
        QTest::newRow("unit typed with the reading") << "35000km"
                                                     << "0"
                                                     << "行驶里程“35000km" + rule;
        QTest::newRow("negative") << "-5"
                                  << "0"
                                  << "行驶里程“-5" + rule;
        // The odometer reading 100 is valid here, so the message names the first-service mileage
        // field instead.
        QTest::newRow("first-service mileage too large") << "100"
                                                         << "2147483648"
                                                         << "首保里程“2147483648" + rule;
        QTest::newRow("first-service mileage with a point") << "100"
                                                            << "5000.5"
                                                            << "首保里程“5000.5" + rule;
    }

    // The same draft goes through both addVehicle and updateVehicle, and each must give the same
    // message.
    void mileageLimits() {
        QFETCH(QString, mileage);
        QFETCH(QString, sbmi);
        QFETCH(QString, message);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCar(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        // The plate 京B2 is not on file, so the add reaches the mileage checks and is not stopped
        // as a duplicate.
        VehicleDraft d = draft(QStringLiteral("京B2"), QStringLiteral("KH_1"), QStringLiteral("张三"), false);
        d.mileage = mileage;
        d.sbmi = sbmi;
        QCOMPARE(addVehicle(world.db(), d).message, message);
        // Switching to the seeded plate makes the same draft test an update of an existing car.
        d.cpcode = QStringLiteral("京A1");
        QCOMPARE(updateVehicle(world.db(), d).message, message);
        if (message.isEmpty()) {
            // On success, both the added car and the updated car hold the numbers. sbmi is
            // compared against its value printed again as a number, so "08000" becomes 8000 and
            // then "8000".
            QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("mileage=:m and sbmi=:s"),
                               {{QStringLiteral("m"), mileage.toLongLong()},
                                {QStringLiteral("s"), QString::number(sbmi.toLongLong())}}),
                     2);
        } else {
            // On refusal only the seeded car remains, still with mileage 0 and an empty VIN, so
            // the update wrote nothing. Otherwise the draft's VIN would be stored as LSV123.
            QCOMPARE(countRows(world.db(), QStringLiteral("carinfo")), 1);
            QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("mileage=0 and vincode=''")), 1);
        }
    }

    // The owner shown in the editor was deleted by another workstation
    // before the save: the save says so and writes nothing.
    void ownerDeletedMeanwhile_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("adding a vehicle") << true;
        QTest::newRow("changing a vehicle") << false;
    }

    void ownerDeletedMeanwhile() {
        QFETCH(bool, adding);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCustomer(world.db(), QStringLiteral("KH_2"), QStringLiteral("李四"));
        addCar(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        // The draft is built before the deletion, in the same way an editor would still show KH_2
        // after another workstation removed it.
        const VehicleDraft d = draft(adding ? QStringLiteral("京B2") : QStringLiteral("京A1"), QStringLiteral("KH_2"),
                                     QStringLiteral("李四"), false);
        // The deletion runs on a second connection to the same database, standing in for another
        // workstation.
        world.secondConnection()->exec(QStringLiteral("delete from khinfo where khcode='KH_2'"));
        const Outcome out = adding ? addVehicle(world.db(), d) : updateVehicle(world.db(), d);
        QVERIFY(!out.ok);
        // The message is the save's usual failure message with the missing-owner message added to
        // its end.
        QCOMPARE(out.message, (adding ? msg::addFailed() : msg::updateFailed()) + msg::ownerMissing());
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo")), 1);
        // The car is still owned by KH_1 and has an empty VIN, so the refused update changed
        // nothing in it.
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"),
                           QStringLiteral("cpcode='京A1' and khcode='KH_1' and vincode=''")),
                 1);
        // KH_1 is the only customer left. A save with isNew false does not create the missing KH_2
        // again.
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 1);
    }

    void deleteOwnerOnlyWhenUnused_data() {
        QTest::addColumn<bool>("secondCar");
        QTest::addColumn<bool>("repairOrder");
        QTest::addColumn<QString>("message");
        QTest::newRow("owner of this car only") << false << false << "";
        QTest::newRow("owner of another car") << true << false << msg::ownerHasOtherVehicles();
        QTest::newRow("owner with a repair order") << false << true << customers::msg::hasDocuments();
    }

    void deleteOwnerOnlyWhenUnused() {
        QFETCH(bool, secondCar);
        QFETCH(bool, repairOrder);
        QFETCH(QString, message);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCar(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        if (secondCar)
            addCar(world.db(), QStringLiteral("京A2"), QStringLiteral("KH_1"));
        // The repair order refers to the owner by khcode only, and that link alone is enough to
        // block deleting the owner.
        if (repairOrder)
            insertRow(world.db(), QStringLiteral("wx_receive"), {{QStringLiteral("khcode"), QStringLiteral("KH_1")}});
        // Deleting the car leaves its owner in place. If it had removed the owner, the later
        // deleteOwner would report ownerMissing instead of the expected message.
        QVERIFY(deleteVehicle(world.db(), QStringLiteral("京A1")));
        // Deleting a plate that is already gone is reported with deleteMissing and is not counted
        // as a success.
        QCOMPARE(deleteVehicle(world.db(), QStringLiteral("京A1")).message, msg::deleteMissing());
        QCOMPARE(deleteOwner(world.db(), QStringLiteral("KH_1")).message, message);
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), message.isEmpty() ? 0 : 1);
        if (message.isEmpty())
            QCOMPARE(deleteOwner(world.db(), QStringLiteral("KH_1")).message, msg::ownerMissing());
    }

    void replate_data() {
        QTest::addColumn<QString>("newPlate");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // The new plate is stored trimmed.
        QTest::newRow("free plate, trimmed") << " 京N1 "
                                             << "KH_1"
                                             << ""
                                             << "京N1";
        QTest::newRow("empty") << "  "
                               << "KH_1" << msg::newPlateEmpty() << "京A1";
        QTest::newRow("plate of another car") << "京A2"
                                              << "KH_1" << msg::plateExists() << "京A1";
        // The owner passed in is the one the caller last saw. KH_X does not match the stored KH_1,
        // so the change fails and the plate stays 京A1.
        QTest::newRow("owner changed meanwhile") << "京N1"
                                                 << "KH_X" << msg::changeFailed() << "京A1";
    }

    void replate() {
        QFETCH(QString, newPlate);
        QFETCH(QString, owner);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCar(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        addCar(world.db(), QStringLiteral("京A2"), QStringLiteral("KH_1"));
        // A repair order records the old plate, so the test can check that re-plating leaves
        // documents untouched.
        insertRow(world.db(), QStringLiteral("wx_receive"), {{QStringLiteral("cpcode"), QStringLiteral("京A1")}});
        // changePlate takes the old plate, the new plate and the expected owner code.
        QCOMPARE(changePlate(world.db(), QStringLiteral("京A1"), newPlate, owner).message, message);
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("cpcode=:p"),
                           {{QStringLiteral("p"), stored}}),
                 1);
        // Documents keep the plate they recorded.
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_receive"), QStringLiteral("cpcode='京A1'")), 1);
    }

    void search_data() {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("vin");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("plates");
        // The expected lists are sorted in the same way search() sorts what it finds, so a search
        // with every filter blank returns all three cars.
        QTest::newRow("all") << ""
                             << ""
                             << ""
                             << "" << QStringList{"京A11", "京A_1", "沪B%2"};
        // "A1" matches 京A11 but not 京A_1, so the plate filter matches a fragment anywhere in the
        // plate.
        QTest::newRow("plate fragment") << "A1"
                                        << ""
                                        << ""
                                        << "" << QStringList{"京A11"};
        // Only 京A_1 matches. If "_" acted as a LIKE single-character wildcard, 京A11 would match as
        // well.
        QTest::newRow("underscore literal") << "A_"
                                            << ""
                                            << ""
                                            << "" << QStringList{"京A_1"};
        // Only 沪B%2 matches. If "%" acted as a wildcard, every plate would match.
        QTest::newRow("percent literal") << "%"
                                         << ""
                                         << ""
                                         << "" << QStringList{"沪B%2"};
        // The lowercase "bj" matches the mnemonic BJQC of 北京汽车, so the mnemonic is compared
        // without regard to case.
        QTest::newRow("owner pinyin") << ""
                                      << "bj"
                                      << ""
                                      << "" << QStringList{"沪B%2"};
        // "张" matches the name 张三, which owns two of the cars.
        QTest::newRow("owner name") << ""
                                    << "张"
                                    << ""
                                    << "" << QStringList{"京A11", "京A_1"};
        // Only 京A11 has a VIN containing LSV, and cars with no VIN never match.
        QTest::newRow("vin") << ""
                             << ""
                             << "LSV"
                             << "" << QStringList{"京A11"};
        // The quote in "O'N" is matched as text against the driver O'Neil without breaking the
        // query.
        QTest::newRow("driver with quote") << ""
                                           << ""
                                           << ""
                                           << "O'N" << QStringList{"沪B%2"};
    }

    void search() {
        QFETCH(QString, plate);
        QFETCH(QString, owner);
        QFETCH(QString, vin);
        QFETCH(QString, driver);
        QFETCH(QStringList, plates);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCustomer(world.db(), QStringLiteral("KH_2"), QStringLiteral("北京汽车"));
        insertRow(
            world.db(), QStringLiteral("carinfo"),
            {{QStringLiteral("cpcode"), QStringLiteral("京A_1")}, {QStringLiteral("khcode"), QStringLiteral("KH_1")}});
        insertRow(world.db(), QStringLiteral("carinfo"),
                  {{QStringLiteral("cpcode"), QStringLiteral("京A11")},
                   {QStringLiteral("khcode"), QStringLiteral("KH_1")},
                   {QStringLiteral("vincode"), QStringLiteral("LSV99")}});
        insertRow(world.db(), QStringLiteral("carinfo"),
                  {{QStringLiteral("cpcode"), QStringLiteral("沪B%2")},
                   {QStringLiteral("khcode"), QStringLiteral("KH_2")},
                   {QStringLiteral("motorman"), QStringLiteral("O'Neil")}});
        // The search returns an SqlTable whose cpcode column is collected below.
        SqlTable rows;
        QVERIFY_SQL(rows = vehicles::search(world.db(), plate, owner, vin, driver));
        QStringList found;
        for (int i = 0; i < rows.rowCount(); ++i)
            found << rows.text(i, QStringLiteral("cpcode"));
        found.sort();
        QCOMPARE(found, plates);
    }

    void ownerLookup() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addCustomer(world.db(), QStringLiteral("KH_2"), QStringLiteral("王五"));
        // Two customers of one name (older data may hold them; names are
        // stored trimmed).
        addCustomer(world.db(), QStringLiteral("KH_3"), QStringLiteral("王五"));
        // The blanks around the name are trimmed before the lookup, so it finds the single 张三.
        QCOMPARE(lookupOwner(world.db(), QStringLiteral(" 张三 ")).match, OwnerMatch::One);
        // Two customers share the name 王五, so the lookup reports Many instead of choosing one.
        QCOMPARE(lookupOwner(world.db(), QStringLiteral("王五")).match, OwnerMatch::Many);
        // No stored name contains 赵, so the lookup reports None.
        QCOMPARE(lookupOwner(world.db(), QStringLiteral("赵")).match, OwnerMatch::None);
    }

    void contactPhone_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("contact");
        QTest::newRow("no phone") << " "
                                  << "139"
                                  << " 139";
        // When both numbers are given, the mobile number is the one used for the repair order
        // contact.
        QTest::newRow("both") << "010-1"
                              << "139"
                              << "139";
        // With no mobile number, the landline is used.
        QTest::newRow("phone only") << "010-1"
                                    << ""
                                    << "010-1";
    }

    void contactPhone() {
        QFETCH(QString, phone);
        QFETCH(QString, mobile);
        QFETCH(QString, contact);
        QCOMPARE(repairContactPhone(phone, mobile), contact);
    }

    void fieldValues() {
        // An empty mileage becomes "0", and blanks around a reading are trimmed away.
        QCOMPARE(mileageText(QString()), QStringLiteral("0"));
        QCOMPARE(mileageText(QStringLiteral(" 120 ")), QStringLiteral("120"));
        // Text holding only the input mask's separators, with no digits, gives an invalid QDate,
        // which is why an empty date field is saved as null.
        QVERIFY(!dateFieldValue(QStringLiteral("    -  -  "), QDate(2024, 1, 1)).isValid());
        QCOMPARE(dateFieldValue(QStringLiteral("2024-01-01"), QDate(2024, 1, 1)), QDate(2024, 1, 1));
    }
};

// QTEST_MAIN supplies main() for the test class. The moc include is needed because the class is
// declared with Q_OBJECT inside this .cpp file.
QTEST_MAIN(VehiclesTest)
#include "test_vehicles.moc"
