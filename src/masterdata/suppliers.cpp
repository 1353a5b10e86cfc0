/*
 * Checks and stores supplier records in the gysinfo table. create and update first validate the
 * trimmed draft, then run their lookups and their write inside posting::run, which is given the
 * message to report when the posting fails. The fields() table ties each draft member to an editor
 * entry and a statement parameter name, and writeParams builds the bound values from it plus the
 * pinyin mnemonic. listQuery gives the list screen its base select and three like-filters, and
 * references counts what still points at a supplier before remove deletes it.
 */
#include "masterdata/suppliers.h"
#include "app/field_rules.h"
#include "data/posting.h"
#include "data/text_helpers.h"

namespace {
// Every text is trimmed before it is tested or bound, so "  ACME " and "ACME" count as the same
// name and the same code.
QString t(const QString& s) { return s.trimmed(); }

// The fields' texts with the mnemonic of the name; the QQ number is bound by
// each statement under its own name.
SqlParams writeParams(const suppliers::SupplierDraft& d) {
    // Binds each field's text under its parameter name, for example gcode as gysh and gname as
    // gysm. qqcode has no parameter name in the table, so create adds it as qq and update adds it
    // as qqh.
    SqlParams p = paramsOf(suppliers::fields(), d);
    // py holds the mnemonic of the trimmed name. Both statements store it in gpinyin, and the
    // list's supplier filter searches it.
    p.insert(QStringLiteral("py"), pinyinInitials(t(d.gname)));
    return p;
}

// Both required fields are tested together, so one message covers an empty code or an empty name.
// Only then does fieldrules::check test the form of each listed field, using the caption given
// here in its message.
Outcome checkFilled(const suppliers::SupplierDraft& d) {
    if (t(d.gcode).isEmpty() || t(d.gname).isEmpty())
        return Outcome::failure(QStringLiteral("编号，名称不能为空。"));
    using fieldrules::Kind;
    return fieldrules::check({{Kind::Name, QStringLiteral("编号"), d.gcode},
                              {Kind::Name, QStringLiteral("名称"), d.gname},
                              {Kind::Postcode, QStringLiteral("邮编"), d.gpostalcode},
                              {Kind::Phone, QStringLiteral("传真"), d.gfax},
                              {Kind::Phone, QStringLiteral("电话"), d.glxphone},
                              {Kind::Mobile, QStringLiteral("手机"), d.ghandset},
                              {Kind::QQ, QStringLiteral("QQ号"), d.qqcode},
                              {Kind::Email, QStringLiteral("邮箱"), d.gemail}});
}
}  // namespace

namespace suppliers {

const QList<DraftField<SupplierDraft>>& fields() {
    using D = SupplierDraft;
    // A function-local static, built once on the first call (C++ guarantees thread-safe
    // initialisation) and then shared by the editor, create and update.
    static const QList<DraftField<D>> table{
        {{"gcode", "edtbh", "编号：", FieldRule::ReadOnly}, &D::gcode, "gysh"},
        {{"gname", "edtmc", "名称："}, &D::gname, "gysm"},
        {{"gcity", "edtsq", "省/市/地区："}, &D::gcity, "gchsh"},
        {{"gpostalcode", "edtyb", "邮编："}, &D::gpostalcode, "gyoub"},
        {{"gaddress", "edtdz", "地址："}, &D::gaddress, "gdizh"},
        {{"gfax", "edtcz", "传真："}, &D::gfax, "gchzh"},
        {{"glxr", "edtlxr", "联系人："}, &D::glxr, "glx"},
        {{"glxphone", "edtdh", "电话："}, &D::glxphone, "glxp"},
        {{"ghandset", "edtsj", "手机："}, &D::ghandset, "ghand"},
        {{"gbankcode", "edtyhh", "银行账号："}, &D::gbankcode, "gyhh"},
        {{"qqcode", "edtqq", "QQ号："}, &D::qqcode},  // :qq on insert, :qqh on update
        {{"gkhbank", "edtkhh", "开户银行："}, &D::gkhbank, "gkhb"},
        {{"gtax", "edtsh", "税号："}, &D::gtax, "gshh"},
        {{"gemail", "edtyx", "邮箱："}, &D::gemail, "gyouj"},
        {{"gremark", "edtbz", "备注："}, &D::gremark, "gbeizhu"},
        {{"gweb", "edtwz", "网址："}, &D::gweb, "gwzh"},
        {{"ywlx", "cbyw", "业务联系：", FieldRule::Choice, "存在|停止"}, &D::ywlx, "gyw"}};
    return table;
}

QString newCode(const QDateTime& now) {
    // The stamp is 14 digits and goes down to the second. Two suppliers made within the same
    // second therefore get the same code, and create refuses the second one with 编号重复.
    return QStringLiteral("GYS_") + now.toString(QStringLiteral("yyyyMMddhhmmss"));
}

ListQuery listQuery() {
    ListQuery q;
    q.from = QStringLiteral("select * from gysinfo");
    // Each filter binds its entry's text to the listed parameters. The escape '\\' clause lets a
    // backslash in the bound pattern mark a literal % or _. The supplier filter binds the same
    // text to both gysm and py, so it matches either the name or the mnemonic.
    q.filters = {ListFilter::text(QStringLiteral("edtgys"), QStringLiteral("供应商："),
                                  QStringLiteral("gname like :gysm escape '\\' or gpinyin like :py escape '\\'"),
                                  {QStringLiteral("gysm"), QStringLiteral("py")}),
                 ListFilter::text(QStringLiteral("edtlxr"), QStringLiteral("联系人："),
                                  QStringLiteral("glxr like :lxr escape '\\'"), {QStringLiteral("lxr")}),
                 ListFilter::text(QStringLiteral("edtdz"), QStringLiteral("地址："),
                                  QStringLiteral("gaddress like :dz escape '\\'"), {QStringLiteral("dz")})};
    q.keyColumns = {QStringLiteral("gcode")};
    return q;
}

Posted<QString> create(Database& db, const SupplierDraft& draft, NewCheck check) {
    // The field checks run before posting::run, so a draft that fails them never reaches the
    // database.
    if (Outcome o = checkFilled(draft); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("新增失败。"), [&]() -> Posted<QString> {
        // Only NewCheck::Name refuses a repeated name; with NewCheck::Code a second supplier may
        // share a name. trim(gname) compares the stored name without its spaces against the
        // trimmed draft name.
        if (check == NewCheck::Name &&
            db.exists(QStringLiteral("select * from gysinfo where trim(gname)=:gmc"), {{"gmc", t(draft.gname)}}))
            return Posted<QString>::failure(QStringLiteral("供应商名称已存在。"));
        // The code is the key in every mode: two suppliers made within the
        // same second must not share it.
        if (db.exists(QStringLiteral("select * from gysinfo where gcode=:gysh"), {{"gysh", t(draft.gcode)}}))
            return Posted<QString>::failure(QStringLiteral("编号重复。"));
        SqlParams p = writeParams(draft);
        p.insert(QStringLiteral("qq"), t(draft.qqcode));
        // A new supplier starts with gysyfk at 0, which references() reads as no payable balance.
        p.insert(QStringLiteral("yfk"), 0);
        db.exec(QStringLiteral("insert into gysinfo(gcode,gcity,gpostalcode,gname,gaddress,gfax,glxr,\r\n"
                               "glxphone,ghandset,gbankcode,qqcode,\r\n"
                               "gkhbank,gtax,gemail,gremark,gweb,ywlx,gpinyin,gysyfk) values(:gysh,\r\n"
                               ":gchsh,:gyoub,:gysm,:gdizh,:gchzh,:glx,:glxp,:ghand\r\n"
                               ",:gyhh,:qq,:gkhb,:gshh,:gyouj,:gbeizhu,:gwzh,:gyw,:py,:yfk)"),
                p);
        // Gives back the trimmed code, which is exactly the value bound as :gysh in the insert.
        return Posted<QString>::success(t(draft.gcode));
    });
}

Posted<QString> update(Database& db, const SupplierDraft& draft) {
    if (Outcome o = checkFilled(draft); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("修改失败。"), [&]() -> Posted<QString> {
        // The name must differ from that of every other supplier; not gcode=:gysh leaves out the
        // row being changed. The code itself is not checked again, because it identifies that row.
        if (db.exists(QStringLiteral("select * from gysinfo where trim(gname)=:gmc and (not gcode=:gysh)"),
                      {{"gmc", t(draft.gname)}, {"gysh", t(draft.gcode)}}))
            return Posted<QString>::failure(QStringLiteral("供应商名称已存在。"));
        SqlParams p = writeParams(draft);
        p.insert(QStringLiteral("qqh"), t(draft.qqcode));
        const int n = db.exec(QStringLiteral("update gysinfo  set gcity=:gchsh,gpostalcode=:gyoub,gname=:gysm,\r\n"
                                             "gaddress=:gdizh,gfax=:gchzh,glxr=:glx,\r\n"
                                             "glxphone=:glxp,ghandset=:ghand,gbankcode=:gyhh,qqcode=:qqh,\r\n"
                                             "gkhbank=:gkhb,gtax=:gshh,gemail=:gyouj,gremark=:gbeizhu,\r\n"
                                             "gweb=:gwzh,ywlx=:gyw,gpinyin=:py where gcode=:gysh"),
                              p);
        // The changed-row count is 0 when no row has this code, for example when another operator
        // deleted the supplier in the meantime. That case is reported as a failure rather than as
        // a silent success.
        if (n == 0)
            return Posted<QString>::failure(QStringLiteral("修改失败。"));
        return Posted<QString>::success(t(draft.gcode));
    });
}

References references(const Db& db, const QString& code) {
    References r;
    const SqlParams p{{"g", code.trimmed()}};
    // documents is the sum of the rows for this supplier in rkmxsum (stock-in) and in stockordermx
    // (purchase orders).
    r.documents = db.scalar(QStringLiteral("select count(*) from rkmxsum where gcode=:g"), p).toInt() +
                  db.scalar(QStringLiteral("select count(*) from stockordermx where gcode=:g"), p).toInt();
    // A payable counts as open when any cw_yfkmx line has jqbj=0 or has qkjine different from
    // yjjine, or when the supplier's own gysyfk balance is not zero.
    r.openPayable =
        db.exists(QStringLiteral("select * from cw_yfkmx where gcode=:g and (jqbj=0 or qkjine<>yjjine)"), p) ||
        db.exists(QStringLiteral("select * from gysinfo where gcode=:g and gysyfk<>0"), p);
    return r;
}

Outcome remove(Database& db, const QString& code) {
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // Only the gysinfo row is deleted; rows in the tables that references() counts are left as
        // they are. Zero deleted rows means the supplier was already gone.
        if (db.exec(QStringLiteral("delete from gysinfo where gcode=:g"), {{"g", code.trimmed()}}) == 0)
            return Outcome::failure(QStringLiteral("删除失败。此供应商可能已被其他操作员删除。"));
        return Outcome::success();
    });
}

}  // namespace suppliers
