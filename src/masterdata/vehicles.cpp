/*
 * Holds the logic behind the vehicle editor and list: vehicles in carinfo and their owners in
 * khinfo. fields() and ownerFields() drive both the editor's entries and the SQL parameters,
 * through the parameter name stored with each entry. addVehicle and updateVehicle run the
 * typed-field checks before opening a transaction. Inside posting::run they check the owner and
 * the plate, then write the vehicle and its owner together. The file also deletes vehicles and
 * owners, changes plates, and builds the data handed to a repair order from a draft.
 */
#include "masterdata/vehicles.h"

#include "app/field_rules.h"
#include "data/posting.h"
#include "masterdata/customers.h"

namespace vehicles {

namespace {

QString t(const QString& s) { return s.trimmed(); }

// The vehicle's fields with its owner's code and the two mileages as numbers.
SqlParams vehicleParams(const VehicleDraft& d) {
    // paramsOf binds only the entries that have a parameter name. The two mileages have none and
    // are added below, where " 035000" becomes the number 35000 for lch.
    SqlParams p = paramsOf(fields(), d);
    p.insert(QStringLiteral("khh"), t(d.owner.khcode));
    p.insert(QStringLiteral("lch"), mileageText(d.mileage).toLongLong());
    p.insert(QStringLiteral("sblc"), mileageText(d.sbmi));
    return p;
}

// The owner's fields with the name's mnemonic.
SqlParams ownerParams(const OwnerDraft& o) {
    SqlParams p = paramsOf(ownerFields(), o);
    // The mnemonic is derived from the untrimmed name and stored in khpinyin, which the list's
    // owner filter also searches.
    p.insert(QStringLiteral("py"), customers::mnemonicOf(o.khmc));
    return p;
}

// A new owner's row: its fields, with what the vehicle editor does not ask
// for empty and the registration date the vehicle's.
SqlParams newOwnerParams(const VehicleDraft& d) {
    SqlParams p = ownerParams(d.owner);
    // These parameters stand for owner columns the editor does not ask for, and they are bound as
    // empty texts.
    for (const char* empty : {"yhh", "qqh", "khb", "shh", "kpdzh", "youj"})
        p.insert(QLatin1String(empty), QString());
    p.insert(QStringLiteral("hy"), QStringLiteral("否"));
    // The date is bound as text in yyyy-MM-dd form, or as null when the registration date is
    // empty.
    p.insert(QStringLiteral("rq"),
             d.checkDate.isValid() ? QVariant(d.checkDate.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant());
    p.insert(QStringLiteral("ysk"), 0);
    return p;
}

void insertOwner(Db& db, const VehicleDraft& d) {
    // The statement names every parameter that newOwnerParams supplies. A parameter added on
    // either side must be added on the other.
    db.exec(QStringLiteral("insert into khinfo(khcode,kpostalcode,khmc,kaddress,lxr1,\r\n"
                           "lxphone1,handset1,bankcode,qqcode,khbank,taxcode,kpaddress,email,\r\n"
                           "khremark,huiy,register_date,khpinyin,khysk)\r\n"
                           "  values(:khh,:youb,:khm,:dizh,:dw,:lxp1,:hand1,\r\n"
                           ":yhh,:qqh,:khb,:shh,:kpdzh,:youj,:beizhu,:hy,:rq,:py,:ysk)"),
            newOwnerParams(d));
}

// Checks of the typed fields shared by adding and changing.
Outcome checkFields(const VehicleDraft& d) {
    // The trimmed emptiness check comes first, so an empty plate, owner code or owner name gets
    // msg::emptyFields() before any rule-specific message.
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
    // The prefix is the caller's failure text, so adding reports "新增失败。" followed by
    // msg::ownerMissing().
    if (!d.owner.isNew && !ownerOnFile(db, d))
        return Outcome::failure(failure + msg::ownerMissing());
    // A new owner must not take a name on file; a stored owner renamed here
    // must not take another customer's name (an unchanged name passes, even
    // one that older data holds twice).
    if (d.owner.isNew) {
        if (customers::nameTaken(db, d.owner.khmc))
            return Outcome::failure(customers::msg::nameExists());
    } else {
        // The stored name is compared with the trimmed typed name. The name query runs only when
        // the name really changed, and it passes the owner's own code.
        const QString stored = customers::byCode(db, d.owner.khcode).text(0, QStringLiteral("khmc"));
        if (stored != t(d.owner.khmc) && customers::nameTaken(db, d.owner.khmc, t(d.owner.khcode)))
            return Outcome::failure(customers::msg::nameExists());
    }
    return Outcome::success();
}

}  // namespace

const QList<DraftField<VehicleDraft>>& fields() {
    using D = VehicleDraft;
    // Built once on first call. Each entry gives the column, the editor widget, the caption, an
    // optional rule, the draft member and the parameter name. Date entries bind through a QDate
    // member instead of a text member, and mileage and sbmi have no parameter name.
    static const QList<DraftField<D>> table{
        {{"cpcode", "edtcp", "车牌号："}, &D::cpcode, "cp"},
        {{"vincode", "edtvin", "VIN码："}, &D::vincode, "vinm"},
        {{"fdjcode", "edtfdj", "发动机号："}, &D::fdjcode, "fdjh"},
        {{"pinpai", "cbpp", "品牌：", FieldRule::Choice}, &D::pinpai, "pp"},
        {{"model", "cbcx", "车型：", FieldRule::Choice}, &D::model, "cx"},
        {{"wxcolor", "edtys", "外形颜色："}, &D::wxcolor, "ys"},
        {{"mileage", "edtlc", "行驶里程："}, &D::mileage},
        {{"cccode", "edtccbh", "出厂编号："}, &D::cccode, "ccbh"},
        {{"cc_date", "deccrq", "出厂日期：", FieldRule::Date}, {}, "ccrq", &D::ccDate},
        {{"motorman", "edtsjxm", "司机姓名："}, &D::motorman, "sj"},
        {{"papercode", "edtzjh", "证件号码："}, &D::papercode, "zhj"},
        {{"check_date", "dedjrq", "登记日期：", FieldRule::Date}, {}, "djrq", &D::checkDate},
        {{"sbmi", "edtsblc", "首保里程："}, &D::sbmi},
        {{"sb_date", "desbrq", "首保日期：", FieldRule::Date}, {}, "sbrq", &D::sbDate}};
    return table;
}

const QList<DraftField<OwnerDraft>>& ownerFields() {
    using O = OwnerDraft;
    static const QList<DraftField<O>> table{
        {{"khcode", "edtkhh", "客户编号：", FieldRule::ReadOnly}, &O::khcode, "khh"},
        {{"khmc", "edtkhmc", "客户名称："}, &O::khmc, "khm"},
        {{"kpostalcode", "edtyb", "邮编："}, &O::kpostalcode, "youb"},
        {{"kaddress", "edtkhdz", "客户地址："}, &O::kaddress, "dizh"},
        {{"lxr1", "edtdw", "单位/联系人："}, &O::lxr1, "dw"},
        {{"lxphone1", "edtdh", "电话："}, &O::lxphone1, "lxp1"},
        {{"handset1", "edtsj", "客户手机："}, &O::handset1, "hand1"},
        {{"khremark", "edtbz", "备注："}, &O::khremark, "beizhu"}};
    return table;
}

QDate dateFieldValue(const QString& text, const QDate& date) {
    // A trimmed text of 8 characters or fewer gives an invalid (empty) date. Otherwise the date is
    // returned as passed, and the text itself is never parsed.
    if (text.trimmed().size() < 9)
        return {};
    return date;
}

QString mileageText(const QString& text) {
    bool ok = false;
    // The text is read as a signed 64-bit number. Empty or non-numeric text gives "0", for example
    // " 12a" gives "0", while "-5" gives "-5".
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
    // The patterns use a backslash as the escape character for literal matching. The owner filter
    // binds two parameters, so one typed text matches either the name or the pinyin.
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
    // The plate is the column that identifies a row of the list.
    q.keyColumns = {QStringLiteral("cpcode")};
    return q;
}

SqlTable search(const Db& db, const QString& plate, const QString& owner, const QString& vin, const QString& driver) {
    // Each value is keyed by its filter's widget name from listQuery(), and the second map is
    // empty.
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
    // A blank name returns OwnerMatch::None with no rows and runs no query.
    if (name.trimmed().isEmpty())
        return result;
    result.rows = customers::byName(db, name);
    result.match = result.rows.isEmpty()         ? OwnerMatch::None
                   : result.rows.rowCount() == 1 ? OwnerMatch::One
                                                 : OwnerMatch::Many;
    return result;
}

Outcome addVehicle(Database& db, const VehicleDraft& draft) {
    // These checks run before the transaction, so a bad field never opens one.
    if (Outcome check = checkFields(draft); !check)
        return check;
    return posting::run(db, msg::addFailed(), [&]() -> Outcome {
        if (Outcome check = checkOwner(db, draft, msg::addFailed()); !check)
            return check;
        // The plate check runs after the owner check, so a draft that fails both reports the owner
        // problem.
        if (db.exists(QStringLiteral("select cpcode from carinfo where cpcode=:cp"),
                      {{QStringLiteral("cp"), t(draft.cpcode)}}))
            return Outcome::failure(msg::plateExists());
        db.exec(QStringLiteral("insert into carinfo(khcode,cpcode,vincode,fdjcode,pinpai,\r\n"
                               "model,wxcolor,cccode,cc_date,mileage,motorman,papercode,\r\n"
                               "check_date,sbmi,sb_date)\r\n"
                               " values(:khh,:cp,:vinm,:fdjh,:pp,:cx,\r\n"
                               ":ys,:ccbh,:ccrq,:lch,:sj,:zhj,:djrq,:sblc,:sbrq)"),
                vehicleParams(draft));
        // The vehicle row is written before a new owner's row, and both are in the same posting.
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
        // Anything other than exactly one row, whether none or duplicates, refuses the change
        // before the owner is checked.
        if (found.rowCount() != 1)
            return Outcome::failure(msg::vehicleMissing());
        if (Outcome check = checkOwner(db, draft, msg::updateFailed()); !check)
            return check;
        // The plate is only the key here. Re-plating goes through changePlate.
        db.exec(QStringLiteral("update carinfo set khcode=:khh,vincode=:vinm,fdjcode=:fdjh,pinpai=:pp,\r\n"
                               "model=:cx,wxcolor=:ys,cccode=:ccbh,cc_date=:ccrq,mileage=:lch,motorman=:sj,\r\n"
                               "papercode=:zhj,check_date=:djrq,sbmi=:sblc,sb_date=:sbrq where cpcode=:cp"),
                vehicleParams(draft));
        if (draft.owner.isNew) {
            insertOwner(db, draft);
        } else {
            // A stored owner's contact fields, name and mnemonic are overwritten from the draft,
            // keyed by its code.
            db.exec(QStringLiteral("update khinfo set kpostalcode=:youb,khmc=:khm,kaddress=:dizh,\r\n"
                                   "lxr1=:dw,lxphone1=:lxp1,handset1=:hand1,khremark=:beizhu,\r\n"
                                   "khpinyin=:py where khcode=:khh"),
                    ownerParams(draft.owner));
        }
        return Outcome::success();
    });
}

Outcome deleteVehicle(Database& db, const QString& plate) {
    const SqlParams p{{QStringLiteral("cp"), plate.trimmed()}};
    return posting::run(db, msg::deleteFailed(), [&]() -> Outcome {
        // A delete that affects no row means the plate is already gone, and it is reported as
        // such.
        if (db.exec(QStringLiteral("delete from carinfo where cpcode=:cp"), p) == 0)
            return Outcome::failure(msg::deleteMissing());
        return Outcome::success();
    });
}

Outcome deleteOwner(Database& db, const QString& khcode) {
    const SqlParams p{{QStringLiteral("kh"), khcode.trimmed()}};
    return posting::run(db, msg::ownerDeleteFailed(), [&]() -> Outcome {
        // The owner must still exist, and no vehicle may still reference it, before
        // customers::deleteRefusal is asked about other uses.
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
    // The empty check runs before the transaction. The old plate and the owner code are not
    // checked here.
    if (t(newPlate).isEmpty())
        return Outcome::failure(msg::newPlateEmpty());
    return posting::run(db, msg::changeFailed(), [&]() -> Outcome {
        if (db.exists(QStringLiteral("select cpcode from carinfo where cpcode=:cp"),
                      {{QStringLiteral("cp"), t(newPlate)}}))
            return Outcome::failure(msg::plateExists());
        // The old plate and the owner code must both still match; the affected-row count checked
        // below tells whether they did.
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
    // For example, phone "" with mobile "M" gives " M", phone "P" with mobile "M" gives "M", and
    // phone "P" with mobile "" gives "P". Two empty fields give a single blank.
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
    // When adding, the previous mileage is "0", and the current one is the typed mileage or "1"
    // when that is 0, so an empty field gives "1". When editing, "35000" gives a previous mileage
    // of "35000" and a current one of "35001", and the phone is the trimmed mobile alone.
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
    // An unknown plate gives a null scalar, whose text is empty after trimming.
    return db
        .scalar(QStringLiteral("select khcode from carinfo where cpcode=:cp"),
                {{QStringLiteral("cp"), plate.trimmed()}})
        .toString()
        .trimmed();
}

}  // namespace vehicles
