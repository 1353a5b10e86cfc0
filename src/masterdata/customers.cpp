/*
 * Keeps the customer master rows in khinfo. A CustomerDraft's texts are checked, then inserted or
 * updated; deletion is refused while other records still refer to the customer's code. Each write
 * runs inside one posting::run call, with its check done in the same call just before the
 * statement. The fields() table ties each draft member to its widget and to the statement
 * parameter that draftParams fills. listQuery and pickerQuery describe the filtered customer
 * lists, and search, pick, byCode and byName read rows for the screens.
 */
#include "masterdata/customers.h"

#include "app/field_rules.h"
#include "data/posting.h"
#include "data/text_helpers.h"

namespace customers {

namespace {

QString t(const QString& s) { return s.trimmed(); }

// The fields' texts with the registration date and the name's mnemonic.
SqlParams draftParams(const CustomerDraft& d, const QDate& today) {
    SqlParams p = paramsOf(fields(), d);
    p.insert(QStringLiteral("rq"), today.toString(QStringLiteral("yyyy-MM-dd")));
    p.insert(QStringLiteral("py"), mnemonicOf(d.khmc));
    return p;
}

// The checks run in order: empty code or name, then the Name rules on both, then the contact-field
// kinds, then name uniqueness. The first failure is returned. When editing, the customer's own
// code is excluded, so keeping an unchanged name is not refused.
Outcome checkDraft(const Db& db, const CustomerDraft& d, bool editing) {
    // Called under the write lock, so the name cannot be taken meanwhile.
    if (t(d.khcode).isEmpty() || t(d.khmc).isEmpty())
        return Outcome::failure(msg::emptyCodeOrName());
    if (Outcome o = fieldrules::check({{fieldrules::Kind::Name, QStringLiteral("客户编号"), d.khcode},
                                       {fieldrules::Kind::Name, QStringLiteral("客户名称"), d.khmc}});
        !o)
        return o;
    if (Outcome o = checkContactFields(d); !o)
        return o;
    if (nameTaken(db, d.khmc, editing ? t(d.khcode) : QString()))
        return Outcome::failure(msg::nameExists());
    return Outcome::success();
}

// Tables whose rows are documents or ledger entries of a customer: every
// table besides khinfo and carinfo (checked first, with its own message)
// that stores a customer's code. A table that gains a khcode column belongs
// here too; the tests read the database catalogue to hold this list to it.
const char* const documentTables[] = {"wx_receive", "pjxsmxsum", "pjllmxsum", "bjmxsum", "wx_sygl",
                                      "useryy",     "ureturn",   "userts",    "cw_yskmx"};

}  // namespace

// Built once and kept for the run. Each entry pairs a khinfo column, a widget name and its caption
// (and, for some, a rule or choice list) with the draft member and parameter it fills. The code is
// read-only, and membership is a choice between 否 and 是.
const QList<DraftField<CustomerDraft>>& fields() {
    using D = CustomerDraft;
    static const QList<DraftField<D>> table{
        {{"khcode", "edtbh", "客户编号：", FieldRule::ReadOnly}, &D::khcode, "khh"},
        {{"khmc", "edtmc", "客户名称："}, &D::khmc, "khm"},
        {{"handset1", "edtsj1", "客户手机："}, &D::handset1, "hand1"},
        {{"kaddress", "edtdz", "客户地址："}, &D::kaddress, "dizh"},
        {{"lxphone1", "edtdh1", "电话/传真："}, &D::lxphone1, "lxp1"},
        {{"kpostalcode", "edtyb", "邮政编码："}, &D::kpostalcode, "youb"},
        {{"lxr1", "edtdw", "单位/联系人："}, &D::lxr1, "dw"},
        {{"bankcode", "edtyhh", "银行账号："}, &D::bankcode, "yhh"},
        {{"khbank", "edtkhh", "开户银行："}, &D::khbank, "khb"},
        {{"taxcode", "edtsh", "纳 税 号："}, &D::taxcode, "shh"},
        {{"kpaddress", "edtkpdz", "开票地址："}, &D::kpaddress, "kpdzh"},
        {{"email", "edtyx", "邮箱地址："}, &D::email, "youj"},
        {{"qqcode", "edtqq", "QQ号："}, &D::qqcode, "qqh"},
        {{"huiy", "cbhy", "是否会员：", FieldRule::Choice, "否|是"}, &D::huiy, "hy"},
        {{"khremark", "edtbz", "备注信息："}, &D::khremark, "beizhu"}};
    return table;
}

// Checks the mobile, phone, postcode, email and QQ texts each against its own kind. The empty-code
// and name checks are not part of this.
Outcome checkContactFields(const CustomerDraft& d) {
    using fieldrules::Kind;
    return fieldrules::check({{Kind::Mobile, QStringLiteral("客户手机"), d.handset1},
                              {Kind::Phone, QStringLiteral("电话/传真"), d.lxphone1},
                              {Kind::Postcode, QStringLiteral("邮政编码"), d.kpostalcode},
                              {Kind::Email, QStringLiteral("邮箱地址"), d.email},
                              {Kind::QQ, QStringLiteral("QQ号"), d.qqcode}});
}

// Gives "KH_" followed by fourteen digits: year, month, day, hour, minute and second.
QString newCustomerCode(const QDateTime& now) {
    return QStringLiteral("KH_") + now.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString mnemonicOf(const QString& name) { return pinyinInitials(name.trimmed()); }

// The trimmed name is compared for exact equality with khmc. An empty excludeCode means any
// customer with that name counts, which is the case for creation.
bool nameTaken(const Db& db, const QString& name, const QString& excludeCode) {
    if (excludeCode.isEmpty())
        return db.exists(QStringLiteral("select khcode from khinfo where khmc=:khm"),
                         {{QStringLiteral("khm"), name.trimmed()}});
    return db.exists(QStringLiteral("select khcode from khinfo where khmc=:khm and (not khcode=:khh)"),
                     {{QStringLiteral("khm"), name.trimmed()}, {QStringLiteral("khh"), excludeCode.trimmed()}});
}

// Balances start at zero. On success the trimmed code is returned, so the screen can reselect the
// new row.
Posted<QString> createCustomer(Database& db, const CustomerDraft& draft, const QDate& today) {
    return posting::run(db, msg::createFailed(), [&]() -> Posted<QString> {
        if (Outcome check = checkDraft(db, draft, false); !check)
            return Posted<QString>::failure(check.message);
        SqlParams p = draftParams(draft, today);
        p.insert(QStringLiteral("ysk"), 0);
        db.exec(QStringLiteral("insert into khinfo(khcode,kpostalcode,khmc,kaddress,lxr1,\r\n"
                               "lxphone1,handset1,bankcode,qqcode,khbank,taxcode,kpaddress,email,\r\n"
                               "khremark,huiy,register_date,khpinyin,khysk)\r\n"
                               " values(:khh,:youb,:khm,:dizh,:dw,:lxp1,:hand1,\r\n"
                               ":yhh,:qqh,:khb,:shh,:kpdzh,:youj,:beizhu,:hy,:rq,:py,:ysk)"),
                p);
        return Posted<QString>::success(t(draft.khcode));
    });
}

// Every column except the code is rewritten, and register_date is set to today as well.
Posted<QString> updateCustomer(Database& db, const CustomerDraft& draft, const QDate& today) {
    return posting::run(db, msg::updateFailed(), [&]() -> Posted<QString> {
        if (Outcome check = checkDraft(db, draft, true); !check)
            return Posted<QString>::failure(check.message);
        const int changed = db.exec(
            QStringLiteral("update khinfo set kpostalcode=:youb,khmc=:khm,kaddress=:dizh,lxr1=:dw,\r\n"
                           "lxphone1=:lxp1,handset1=:hand1,bankcode=:yhh,qqcode=:qqh,khbank=:khb,taxcode=:shh,\r\n"
                           "kpaddress=:kpdzh,email=:youj,khremark=:beizhu,huiy=:hy,register_date=:rq,\r\n"
                           "khpinyin=:py where khcode=:khh"),
            draftParams(draft, today));
        // A customer removed meanwhile by another workstation is not "saved".
        if (changed == 0)
            return Posted<QString>::failure(msg::notFound());
        return Posted<QString>::success(t(draft.khcode));
    });
}

// Returns the first reason that refuses the delete, or an empty string when none applies. The
// balance counts only if it is non-zero after rounding to two places, so 0.004 passes. A ledger
// row counts as open while qkjine minus yjjine (null taken as 0) rounds to non-zero.
QString deleteRefusal(const Db& db, const QString& khcode) {
    const SqlParams p{{QStringLiteral("khh"), khcode.trimmed()}};
    if (db.exists(QStringLiteral("select cpcode from carinfo where khcode=:khh"), p))
        return msg::hasVehicles();
    if (db.exists(QStringLiteral("select hy_no from hykjl where khcode=:khh"), p))
        return msg::hasCards();
    const SqlTable row = db.select(QStringLiteral("select khysk from khinfo where khcode=:khh"), p);
    if (!row.isEmpty() && !Decimal::fromVariant(row.value(0, QStringLiteral("khysk"))).round2().isZero())
        return msg::hasBalance();
    if (db.exists(QStringLiteral("select ys_no from cw_yskmx where khcode=:khh "
                                 "and round(qkjine-coalesce(yjjine,0),2)<>0"),
                  p))
        return msg::hasBalance();
    // Every document table gives the same message, so this order only decides which query runs
    // first.
    for (const char* table : documentTables) {
        // Table names come from the fixed list above.
        if (db.exists(QStringLiteral("select khcode from %1 where khcode=:khh").arg(QLatin1String(table)), p))
            return msg::hasDocuments();
    }
    return {};
}

// Existence is checked first, so a customer removed elsewhere gets notFound rather than an empty
// refusal. The refusal checks and the delete run inside the same posting::run call.
Outcome deleteCustomer(Database& db, const QString& khcode) {
    return posting::run(db, msg::deleteFailed(), [&]() -> Outcome {
        const SqlParams key{{QStringLiteral("khh"), khcode.trimmed()}};
        if (!db.exists(QStringLiteral("select khcode from khinfo where khcode=:khh"), key))
            return Outcome::failure(msg::notFound());
        if (const QString refusal = deleteRefusal(db, khcode); !refusal.isEmpty())
            return Outcome::failure(refusal);
        db.exec(QStringLiteral("delete from khinfo where khcode=:khh"), key);
        return Outcome::success();
    });
}

// The name filter also matches the pinyin mnemonic. All patterns use backslash as their escape
// character, and the rows are keyed by khcode.
ListQuery listQuery() {
    ListQuery q;
    q.from = QStringLiteral("select * from khinfo");
    q.filters = {ListFilter::text(QStringLiteral("edtkhm"), QStringLiteral("客户名称："),
                                  QStringLiteral("khmc like :m escape '\\' or khpinyin like :py escape '\\'"),
                                  {QStringLiteral("m"), QStringLiteral("py")}),
                 ListFilter::text(QStringLiteral("edtlxr"), QStringLiteral("联系人："),
                                  QStringLiteral("lxr1 like :r escape '\\'"), {QStringLiteral("r")}),
                 ListFilter::text(QStringLiteral("edtdz"), QStringLiteral("地址："),
                                  QStringLiteral("kaddress like :d escape '\\'"), {QStringLiteral("d")})};
    q.keyColumns = {QStringLiteral("khcode")};
    return q;
}

// The three texts are passed under the filter widget names that listQuery uses.
SqlTable search(const Db& db, const QString& name, const QString& contact, const QString& address) {
    const SqlStatement st = listQuery().all(
        {{QStringLiteral("edtkhm"), name}, {QStringLiteral("edtlxr"), contact}, {QStringLiteral("edtdz"), address}},
        {});
    return db.select(st.sql, st.params);
}

// A single text is matched against the code, the name and the mnemonic.
ListQuery pickerQuery() {
    ListQuery q;
    q.from = QStringLiteral("select * from khinfo");
    q.filters = {ListFilter::text(QStringLiteral("edttj"), QStringLiteral("查询条件："),
                                  QStringLiteral("khcode like :khh escape '\\' or khmc like :khm escape '\\'"
                                                 " or khpinyin like :py escape '\\'"),
                                  {QStringLiteral("khh"), QStringLiteral("khm"), QStringLiteral("py")})};
    q.keyColumns = {QStringLiteral("khcode")};
    return q;
}

SqlTable pick(const Db& db, const QString& text) {
    const SqlStatement st = pickerQuery().all({{QStringLiteral("edttj"), text}}, {});
    return db.select(st.sql, st.params);
}

// An exact match on the trimmed code.
SqlTable byCode(const Db& db, const QString& khcode) {
    return db.select(QStringLiteral("select * from khinfo where khcode=:khh"),
                     {{QStringLiteral("khh"), khcode.trimmed()}});
}

// An exact match on the trimmed name, returning every khinfo row that has it.
SqlTable byName(const Db& db, const QString& name) {
    return db.select(QStringLiteral("select * from khinfo where khmc=:mc"), {{QStringLiteral("mc"), name.trimmed()}});
}

}  // namespace customers
