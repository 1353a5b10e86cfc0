#include "masterdata/suppliers.h"
#include "data/text_helpers.h"
#include "data/transaction.h"

namespace {
QString field(const QVariantMap& fields, const char* column) {
    return fields.value(QLatin1String(column)).toString().trimmed();
}

SqlParams writeParams(const QVariantMap& f) {
    return {{"gysh", field(f, "gcode")},      {"gchsh", field(f, "gcity")},    {"gyoub", field(f, "gpostalcode")},
            {"gysm", field(f, "gname")},      {"gdizh", field(f, "gaddress")}, {"gchzh", field(f, "gfax")},
            {"glx", field(f, "glxr")},        {"glxp", field(f, "glxphone")},  {"ghand", field(f, "ghandset")},
            {"gyhh", field(f, "gbankcode")},  {"gkhb", field(f, "gkhbank")},   {"gshh", field(f, "gtax")},
            {"gyouj", field(f, "gemail")},    {"gbeizhu", field(f, "gremark")}, {"gwzh", field(f, "gweb")},
            {"gyw", field(f, "ywlx")},        {"py", PinyinInitials(field(f, "gname"))}};
}

Outcome checkFilled(const QVariantMap& f) {
    if (field(f, "gcode").isEmpty() || field(f, "gname").isEmpty())
        return Outcome::failure(QStringLiteral("编号，名称不能为空。"));
    return Outcome::success();
}
}  // namespace

namespace suppliers {

const QStringList& editableColumns() {
    static const QStringList columns = {
        QStringLiteral("gcode"),    QStringLiteral("gname"),   QStringLiteral("gcity"),   QStringLiteral("gpostalcode"),
        QStringLiteral("gaddress"), QStringLiteral("gfax"),    QStringLiteral("glxr"),    QStringLiteral("glxphone"),
        QStringLiteral("ghandset"), QStringLiteral("gbankcode"), QStringLiteral("qqcode"), QStringLiteral("gkhbank"),
        QStringLiteral("gtax"),     QStringLiteral("gemail"),  QStringLiteral("gremark"), QStringLiteral("gweb"),
        QStringLiteral("ywlx")};
    return columns;
}

QString newCode(const QDateTime& now) { return QStringLiteral("GYS_") + now.toString(QStringLiteral("yyyyMMddhhmmss")); }

ListQuery listQuery() {
    ListQuery q;
    q.statement = QStringLiteral(
        "select * from gysinfo where (gname like :gysm escape '\\' or gpinyin like :py escape '\\')\r\n"
        "and glxr like :lxr escape '\\' and gaddress like :dz escape '\\'");
    q.likeParams = {{QStringLiteral("gysm"), QStringLiteral("edtgys")},
                    {QStringLiteral("py"), QStringLiteral("edtgys")},
                    {QStringLiteral("lxr"), QStringLiteral("edtlxr")},
                    {QStringLiteral("dz"), QStringLiteral("edtdz")}};
    return q;
}

Outcome create(Tdm& db, const QVariantMap& fields, NewCheck check) {
    if (Outcome o = checkFilled(fields); !o)
        return o;
    try {
        if (check == NewCheck::Name &&
            db.exists(QStringLiteral("select * from gysinfo where trim(gname)=:gmc"), {{"gmc", field(fields, "gname")}}))
            return Outcome::failure(QStringLiteral("供应商名称已存在。"));
        // The code is the key in every mode: two suppliers made within the
        // same second must not share it.
        if (db.exists(QStringLiteral("select * from gysinfo where gcode=:gysh"), {{"gysh", field(fields, "gcode")}}))
            return Outcome::failure(QStringLiteral("编号重复。"));
        SqlParams p = writeParams(fields);
        p.insert(QStringLiteral("qq"), field(fields, "qqcode"));
        p.insert(QStringLiteral("yfk"), 0);
        WriteTransaction tx(db);
        db.exec(QStringLiteral("insert into gysinfo(gcode,gcity,gpostalcode,gname,gaddress,gfax,glxr,\r\n"
                               "glxphone,ghandset,gbankcode,qqcode,\r\n"
                               "gkhbank,gtax,gemail,gremark,gweb,ywlx,gpinyin,gysyfk) values(:gysh,\r\n"
                               ":gchsh,:gyoub,:gysm,:gdizh,:gchzh,:glx,:glxp,:ghand\r\n"
                               ",:gyhh,:qq,:gkhb,:gshh,:gyouj,:gbeizhu,:gwzh,:gyw,:py,:yfk)"),
                p);
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("新增失败。"));
    }
    return Outcome::success();
}

Outcome update(Tdm& db, const QVariantMap& fields) {
    if (Outcome o = checkFilled(fields); !o)
        return o;
    try {
        if (db.exists(QStringLiteral("select * from gysinfo where trim(gname)=:gmc and (not gcode=:gysh)"),
                      {{"gmc", field(fields, "gname")}, {"gysh", field(fields, "gcode")}}))
            return Outcome::failure(QStringLiteral("供应商名称已存在。"));
        SqlParams p = writeParams(fields);
        p.insert(QStringLiteral("qqh"), field(fields, "qqcode"));
        WriteTransaction tx(db);
        const int n = db.exec(QStringLiteral("update gysinfo  set gcity=:gchsh,gpostalcode=:gyoub,gname=:gysm,\r\n"
                                             "gaddress=:gdizh,gfax=:gchzh,glxr=:glx,\r\n"
                                             "glxphone=:glxp,ghandset=:ghand,gbankcode=:gyhh,qqcode=:qqh,\r\n"
                                             "gkhbank=:gkhb,gtax=:gshh,gemail=:gyouj,gremark=:gbeizhu,\r\n"
                                             "gweb=:gwzh,ywlx=:gyw,gpinyin=:py where gcode=:gysh"),
                              p);
        if (n == 0)
            return Outcome::failure(QStringLiteral("修改失败。"));
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("修改失败。"));
    }
    return Outcome::success();
}

References references(const Db& db, const QString& code) {
    References r;
    const SqlParams p{{"g", code.trimmed()}};
    r.documents = db.scalar(QStringLiteral("select count(*) from rkmxsum where gcode=:g"), p).toInt() +
                  db.scalar(QStringLiteral("select count(*) from stockordermx where gcode=:g"), p).toInt();
    r.openPayable =
        db.exists(QStringLiteral("select * from cw_yfkmx where gcode=:g and (jqbj=0 or qkjine<>yjjine)"), p) ||
        db.exists(QStringLiteral("select * from gysinfo where gcode=:g and gysyfk<>0"), p);
    return r;
}

Outcome remove(Tdm& db, const QString& code) {
    try {
        WriteTransaction tx(db);
        db.exec(QStringLiteral("delete from gysinfo where gcode=:g"), {{"g", code.trimmed()}});
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("删除失败。"));
    }
    return Outcome::success();
}

}  // namespace suppliers
