#include "masterdata/vehicles.h"

#include "app/field_rules.h"
#include "data/posting.h"
#include "masterdata/customers.h"

namespace vehicles {

namespace {

QString t(const QString& s) { return s.trimmed(); }

QVariant dateParam(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

SqlParams vehicleParams(const VehicleDraft& d) {
    return {{QStringLiteral("khh"), t(d.owner.khcode)},
            {QStringLiteral("cp"), t(d.cpcode)},
            {QStringLiteral("vinm"), t(d.vincode)},
            {QStringLiteral("fdjh"), t(d.fdjcode)},
            {QStringLiteral("pp"), t(d.pinpai)},
            {QStringLiteral("cx"), t(d.model)},
            {QStringLiteral("ys"), t(d.wxcolor)},
            {QStringLiteral("ccbh"), t(d.cccode)},
            {QStringLiteral("ccrq"), dateParam(d.ccDate)},
            {QStringLiteral("lch"), mileageText(d.mileage).toLongLong()},
            {QStringLiteral("sj"), t(d.motorman)},
            {QStringLiteral("zhj"), t(d.papercode)},
            {QStringLiteral("djrq"), dateParam(d.checkDate)},
            {QStringLiteral("sblc"), mileageText(d.sbmi)},
            {QStringLiteral("sbrq"), dateParam(d.sbDate)}};
}

void insertOwner(Db& db, const VehicleDraft& d) {
    const OwnerDraft& o = d.owner;
    db.exec(QStringLiteral("insert into khinfo(khcode,kpostalcode,khmc,kaddress,lxr1,\r\n"
                           "lxphone1,handset1,bankcode,qqcode,khbank,taxcode,kpaddress,email,\r\n"
                           "khremark,huiy,register_date,khpinyin,khysk)\r\n"
                           "  values(:khh,:youb,:khm,:dizh,:dw,:lxp1,:hand1,\r\n"
                           ":yhh,:qqh,:khb,:shh,:kpdzh,:youj,:beizhu,:hy,:rq,:py,:ysk)"),
            {{QStringLiteral("khh"), t(o.khcode)},
             {QStringLiteral("youb"), t(o.kpostalcode)},
             {QStringLiteral("khm"), t(o.khmc)},
             {QStringLiteral("dizh"), t(o.kaddress)},
             {QStringLiteral("dw"), t(o.lxr1)},
             {QStringLiteral("lxp1"), t(o.lxphone1)},
             {QStringLiteral("hand1"), t(o.handset1)},
             {QStringLiteral("yhh"), QString()},
             {QStringLiteral("qqh"), QString()},
             {QStringLiteral("khb"), QString()},
             {QStringLiteral("shh"), QString()},
             {QStringLiteral("kpdzh"), QString()},
             {QStringLiteral("youj"), QString()},
             {QStringLiteral("beizhu"), t(o.khremark)},
             {QStringLiteral("hy"), QStringLiteral("否")},
             {QStringLiteral("rq"),
              d.checkDate.isValid() ? QVariant(d.checkDate.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant()},
             {QStringLiteral("py"), customers::mnemonicOf(o.khmc)},
             {QStringLiteral("ysk"), 0}});
}

// Checks of the typed fields shared by adding and changing.
Outcome checkFields(const VehicleDraft& d) {
    if (t(d.cpcode).isEmpty() || t(d.owner.khcode).isEmpty() || t(d.owner.khmc).isEmpty())
        return Outcome::failure(msg::emptyFields());
    // The owner's contact fields are written with the vehicle.
    using fieldrules::Kind;
    return fieldrules::check({{Kind::Name, QStringLiteral("车牌号"), d.cpcode},
                              {Kind::Name, QStringLiteral("客户编号"), d.owner.khcode},
                              {Kind::Name, QStringLiteral("客户名称"), d.owner.khmc},
                              {Kind::Mileage, QStringLiteral("行驶里程"), d.mileage},
                              {Kind::Mileage, QStringLiteral("首保里程"), d.sbmi},
                              {Kind::Postcode, QStringLiteral("邮编"), d.owner.kpostalcode},
                              {Kind::Phone, QStringLiteral("电话"), d.owner.lxphone1},
                              {Kind::Mobile, QStringLiteral("客户手机"), d.owner.handset1}});
}

bool ownerOnFile(const Db& db, const VehicleDraft& d) {
    return db.exists(QStringLiteral("select khcode from khinfo where khcode=:khh"),
                     {{QStringLiteral("khh"), t(d.owner.khcode)}});
}

// Owner checks shared by adding and changing, made inside the posting's
// transaction: a stored owner must still be on file, and the name rules.
Outcome checkOwner(const Db& db, const VehicleDraft& d, const QString& failure) {
    if (!d.owner.isNew && !ownerOnFile(db, d))
        return Outcome::failure(failure + msg::ownerMissing());
    // A new owner must not take a name on file; a stored owner renamed here
    // must not take another customer's name (an unchanged name passes, even
    // one that older data holds twice).
    if (d.owner.isNew) {
        if (customers::nameTaken(db, d.owner.khmc))
            return Outcome::failure(customers::msg::nameExists());
    } else {
        const QString stored = customers::byCode(db, d.owner.khcode).text(0, QStringLiteral("khmc"));
        if (stored != t(d.owner.khmc) && customers::nameTaken(db, d.owner.khmc, t(d.owner.khcode)))
            return Outcome::failure(customers::msg::nameExists());
    }
    return Outcome::success();
}

}  // namespace

QDate dateFieldValue(const QString& text, const QDate& date) {
    if (text.trimmed().size() < 9)
        return {};
    return date;
}

QString mileageText(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(value) : QStringLiteral("0");
}

ListQuery listQuery() {
    ListQuery q;
    q.from =
        QStringLiteral("select a.khmc,b.cpcode,b.vincode,b.fdjcode,b.motorman,b.papercode,b.pinpai,b.model,\r\n"
                       " b.wxcolor,b.mileage,b.cccode,b.cc_date,b.sb_date,b.sbmi,b.check_date,a.kaddress,a.qqcode,\r\n"
                       " a.kcity,a.kpostalcode,a.khfax,a.lxr1,a.lxphone1,a.handset1,a.lxr2,a.lxphone2,a.handset2,\r\n"
                       " a.khcode,a.khremark,a.khpinyin,a.khbank,a.bankcode,a.taxcode,a.register_date,a.kpaddress,\r\n"
                       " a.email,a.huiy,a.khqc,a.frdb from khinfo a,carinfo b where a.khcode=b.khcode");
    q.filters = {ListFilter::text(QStringLiteral("edtcph"), QStringLiteral("车 牌 号："),
                                  QStringLiteral("cpcode like :cp escape '\\'"), {QStringLiteral("cp")}),
                 ListFilter::text(QStringLiteral("edtkh"), QStringLiteral("客户名称："),
                                  QStringLiteral("khmc like :khm escape '\\' or khpinyin like :py escape '\\'"),
                                  {QStringLiteral("khm"), QStringLiteral("py")}),
                 ListFilter::text(QStringLiteral("edtdp"), QStringLiteral("底盘号码："),
                                  QStringLiteral("vincode like :vinm escape '\\'"), {QStringLiteral("vinm")}),
                 ListFilter::text(QStringLiteral("edtsjxm"), QStringLiteral("司机姓名："),
                                  QStringLiteral("motorman like :sj escape '\\'"), {QStringLiteral("sj")})};
    q.filters[1].toolTip = QStringLiteral("也可输入拼音助记码进行查询。");
    q.keyColumns = {QStringLiteral("cpcode")};
    return q;
}

SqlTable search(const Db& db, const QString& plate, const QString& owner, const QString& vin, const QString& driver) {
    const SqlStatement st = listQuery().all({{QStringLiteral("edtcph"), plate},
                                             {QStringLiteral("edtkh"), owner},
                                             {QStringLiteral("edtdp"), vin},
                                             {QStringLiteral("edtsjxm"), driver}},
                                            {});
    return db.select(st.sql, st.params);
}

SqlTable withOwner(const Db& db, const QString& plate) {
    // The plate is compared exactly: typed wildcards must not pick another car.
    return db.select(QStringLiteral("select a.khcode,a.cpcode,a.vincode,a.fdjcode,a.pinpai,a.model,a.wxcolor,\r\n"
                                    "a.cccode,a.cc_date,a.mileage,a.motorman,a.papercode,a.check_date,a.sbmi,\r\n"
                                    "a.sb_date,b.kpostalcode,b.khmc,b.kaddress,b.lxr1,\r\n"
                                    "b.lxphone1,b.handset1,b.bankcode,b.qqcode,b.khbank,b.taxcode,b.kpaddress,\r\n"
                                    "b.email,b.khremark,b.huiy,b.register_date,b.khpinyin,b.khysk\r\n"
                                    " from carinfo as a,khinfo as b where a.khcode=b.khcode\r\n"
                                    " and a.cpcode=:cp"),
                     {{QStringLiteral("cp"), plate.trimmed()}});
}

OwnerLookup lookupOwner(const Db& db, const QString& name) {
    OwnerLookup result;
    if (name.trimmed().isEmpty())
        return result;
    result.rows = customers::byName(db, name);
    result.match = result.rows.isEmpty()         ? OwnerMatch::None
                   : result.rows.rowCount() == 1 ? OwnerMatch::One
                                                 : OwnerMatch::Many;
    return result;
}

Outcome addVehicle(Database& db, const VehicleDraft& draft) {
    if (Outcome check = checkFields(draft); !check)
        return check;
    return posting::run(db, msg::addFailed(), [&]() -> Outcome {
        if (Outcome check = checkOwner(db, draft, msg::addFailed()); !check)
            return check;
        if (db.exists(QStringLiteral("select cpcode from carinfo where cpcode=:cp"),
                      {{QStringLiteral("cp"), t(draft.cpcode)}}))
            return Outcome::failure(msg::plateExists());
        db.exec(QStringLiteral("insert into carinfo(khcode,cpcode,vincode,fdjcode,pinpai,\r\n"
                               "model,wxcolor,cccode,cc_date,mileage,motorman,papercode,\r\n"
                               "check_date,sbmi,sb_date)\r\n"
                               " values(:khh,:cp,:vinm,:fdjh,:pp,:cx,\r\n"
                               ":ys,:ccbh,:ccrq,:lch,:sj,:zhj,:djrq,:sblc,:sbrq)"),
                vehicleParams(draft));
        if (draft.owner.isNew)
            insertOwner(db, draft);
        return Outcome::success();
    });
}

Outcome updateVehicle(Database& db, const VehicleDraft& draft) {
    if (Outcome check = checkFields(draft); !check)
        return check;
    return posting::run(db, msg::updateFailed(), [&]() -> Outcome {
        const SqlTable found = db.select(QStringLiteral("select cpcode from carinfo where cpcode=:cp"),
                                         {{QStringLiteral("cp"), t(draft.cpcode)}});
        if (found.rowCount() != 1)
            return Outcome::failure(msg::vehicleMissing());
        if (Outcome check = checkOwner(db, draft, msg::updateFailed()); !check)
            return check;
        db.exec(QStringLiteral("update carinfo set khcode=:khh,vincode=:vinm,fdjcode=:fdjh,pinpai=:pp,\r\n"
                               "model=:cx,wxcolor=:ys,cccode=:ccbh,cc_date=:ccrq,mileage=:lch,motorman=:sj,\r\n"
                               "papercode=:zhj,check_date=:djrq,sbmi=:sblc,sb_date=:sbrq where cpcode=:cp"),
                vehicleParams(draft));
        if (draft.owner.isNew) {
            insertOwner(db, draft);
        } else {
            const OwnerDraft& o = draft.owner;
            db.exec(QStringLiteral("update khinfo set kpostalcode=:youb,khmc=:khm,kaddress=:dizh,\r\n"
                                   "lxr1=:dw,lxphone1=:lxp1,handset1=:hand1,khremark=:beizhu,\r\n"
                                   "khpinyin=:py where khcode=:khh"),
                    {{QStringLiteral("youb"), t(o.kpostalcode)},
                     {QStringLiteral("khm"), t(o.khmc)},
                     {QStringLiteral("dizh"), t(o.kaddress)},
                     {QStringLiteral("dw"), t(o.lxr1)},
                     {QStringLiteral("lxp1"), t(o.lxphone1)},
                     {QStringLiteral("hand1"), t(o.handset1)},
                     {QStringLiteral("beizhu"), t(o.khremark)},
                     {QStringLiteral("py"), customers::mnemonicOf(o.khmc)},
                     {QStringLiteral("khh"), t(o.khcode)}});
        }
        return Outcome::success();
    });
}

Outcome deleteVehicle(Database& db, const QString& plate) {
    const SqlParams p{{QStringLiteral("cp"), plate.trimmed()}};
    return posting::run(db, msg::deleteFailed(), [&]() -> Outcome {
        if (db.exec(QStringLiteral("delete from carinfo where cpcode=:cp"), p) == 0)
            return Outcome::failure(msg::deleteMissing());
        return Outcome::success();
    });
}

Outcome deleteOwner(Database& db, const QString& khcode) {
    const SqlParams p{{QStringLiteral("kh"), khcode.trimmed()}};
    return posting::run(db, msg::ownerDeleteFailed(), [&]() -> Outcome {
        if (!db.exists(QStringLiteral("select khcode from khinfo where khcode=:kh"), p))
            return Outcome::failure(msg::ownerMissing());
        if (db.exists(QStringLiteral("select cpcode from carinfo where khcode=:kh"), p))
            return Outcome::failure(msg::ownerHasOtherVehicles());
        if (const QString refusal = customers::deleteRefusal(db, khcode); !refusal.isEmpty())
            return Outcome::failure(refusal);
        db.exec(QStringLiteral("delete from khinfo where khcode=:kh"), p);
        return Outcome::success();
    });
}

Outcome changePlate(Database& db, const QString& oldPlate, const QString& newPlate, const QString& ownerCode) {
    if (t(newPlate).isEmpty())
        return Outcome::failure(msg::newPlateEmpty());
    return posting::run(db, msg::changeFailed(), [&]() -> Outcome {
        if (db.exists(QStringLiteral("select cpcode from carinfo where cpcode=:cp"),
                      {{QStringLiteral("cp"), t(newPlate)}}))
            return Outcome::failure(msg::plateExists());
        const int changed = db.exec(QStringLiteral("update carinfo set cpcode=:cp where cpcode=:cph and khcode=:khh"),
                                    {{QStringLiteral("cp"), t(newPlate)},
                                     {QStringLiteral("cph"), t(oldPlate)},
                                     {QStringLiteral("khh"), t(ownerCode)}});
        // Nothing re-plated (the car or its owner changed meanwhile) is a failure.
        if (changed != 1)
            return Outcome::failure(msg::changeFailed());
        return Outcome::success();
    });
}

QString repairContactPhone(const QString& phone, const QString& mobile) {
    if (phone.trimmed().isEmpty())
        return phone.trimmed() + QLatin1Char(' ') + mobile.trimmed();
    if (!mobile.trimmed().isEmpty())
        return mobile.trimmed();
    return phone.trimmed();
}

RepairOrderVehicle handOverToRepairOrder(const VehicleDraft& d, bool adding) {
    RepairOrderVehicle r;
    r.cpcode = t(d.cpcode);
    r.vincode = t(d.vincode);
    r.fdjcode = t(d.fdjcode);
    r.wxcolor = t(d.wxcolor);
    r.model = t(d.model);
    r.pinpai = t(d.pinpai);
    r.khcode = t(d.owner.khcode);
    r.khmc = t(d.owner.khmc);
    r.kaddress = t(d.owner.kaddress);
    r.kpostalcode = t(d.owner.kpostalcode);
    r.lxr1 = t(d.owner.lxr1);
    const QString mileage = mileageText(d.mileage);
    if (adding) {
        r.lxphone1 = repairContactPhone(d.owner.lxphone1, d.owner.handset1);
        r.previousMileage = QStringLiteral("0");
        r.currentMileage = mileage == QLatin1String("0") ? QStringLiteral("1") : mileage;
    } else {
        r.lxphone1 = t(d.owner.handset1);
        r.previousMileage = mileage;
        r.currentMileage = QString::number(mileage.toLongLong() + 1);
    }
    return r;
}

QString storedOwnerCode(const Db& db, const QString& plate) {
    return db
        .scalar(QStringLiteral("select khcode from carinfo where cpcode=:cp"),
                {{QStringLiteral("cp"), plate.trimmed()}})
        .toString()
        .trimmed();
}

}  // namespace vehicles
