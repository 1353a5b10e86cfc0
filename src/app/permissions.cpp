/*
 * Holds the fixed list of permission keys and the queries that test them against czy_qx.
 * permissionKeys builds the list once and returns the same instance. granted and holds query by
 * the trimmed operator number. currentHolds applies holds to the signed-in operator.
 */
#include "app/permissions.h"
#include "app/session.h"

// The entry fields are key, group caption, name and description. A non-empty second field marks a
// group entry, and withGroups relies on the order: each key belongs to the group entry above it,
// as E10 does to F00.
const QList<PermissionKey>& permissionKeys() {
    static const QList<PermissionKey> keys = {
        {"A00", "进货管理", "", ""},
        {"A03", "", "配件入库", "创建配件入库单"},
        {"A04", "", "配件退库", "创建配件退库单"},
        {"A06", "", "入库/退库查询", "入库单及退库单的查询及重印"},
        {"B00", "销货管理", "", ""},
        {"B03", "", "配件销售", "创建配件销售单"},
        {"B04", "", "配件退货", ""},
        {"B06", "", "配件销售/退货查询", "配件销售及退货的查询及打印"},
        {"B07", "", "配件领料/退料查询", ""},
        {"C00", "库存管理", "", ""},
        {"C03", "", "库存配件维护", "库存配件价格的修改更新"},
        {"C06", "", "库存盘点", ""},
        {"C07", "", "库存修正及查询", ""},
        {"C08", "", "库存报警", ""},
        {"D00", "维修业务台账", "", ""},
        {"F00", "报表管理", "", ""},
        {"F01", "", "配件经营报表", ""},
        {"F05", "", "配件销售利润分析", ""},
        {"F03", "", "维修派单分类报表", ""},
        {"F09", "", "维修工报表", ""},
        {"F10", "", "进货/销货对账", ""},
        {"E10", "", "车辆维修成本核对", ""},
        {"G00", "基础信息", "", ""},
        {"G01", "", "员工信息管理", ""},
        {"G02", "", "客户信息管理", ""},
        {"G03", "", "供应商信息管理", ""},
        {"G04", "", "仓库信息管理", ""},
        {"G05", "", "品牌信息管理", ""},
        {"G06", "", "车系信息管理", ""},
        {"G07", "", "车型信息管理", ""},
        {"G09", "", "配件资料信息管理", ""},
        {"G08", "", "产地信息管理", ""},
        {"G10", "", "车辆信息管理", ""},
        {"G11", "", "工时收费标准", ""},
        {"G12", "", "维修派单分类定义", ""},
        {"G14", "", "维修项目资料管理", ""},
        {"G16", "", "结算方式类别", ""},
        {"J00", "短信管理", "", ""},
        {"J01", "", "短信群发", ""},
        {"J03", "", "短信模版（通知类）", ""},
        {"J04", "", "短信设置", ""},
        {"H00", "系统管理", "", ""},
        {"H01", "", "公司基本信息", ""},
        {"H02", "", "系统参数设置", ""},
        {"H03", "", "操作员信息管理", ""},
        {"H04", "", "权限管理", ""},
        {"H10", "", "系统数据初始化", ""},
        {"T00", "特殊权限", "", ""},
        {"T01", "", "销售时查看成本价", ""},
        {"T02", "", "禁止编辑出库价格", ""},
        {"T03", "", "领料时查看成本价", ""},
        {"T07", "", "库存数据导出", ""},
        {"T08", "", "库存修正", ""},
        {"T09", "", "库存价格调整", ""},
        {"T11", "", "退库时禁止修改退库价格", ""},
        {"T04", "", "作废维修单", ""},
        {"T06", "", "维修结算时允许优惠", ""},
        {"T10", "", "维修结算时允许修改配件", ""},
    };
    return keys;
}

namespace permissions {

// Each matching row adds its qxh value once; duplicate rows collapse in the set.
QSet<QString> granted(const Db& db, const QString& xh) {
    QSet<QString> keys;
    const SqlTable rows =
        db.select(QStringLiteral("select * from czy_qx where xh=:h"), {{QStringLiteral("h"), xh.trimmed()}});
    for (int r = 0; r < rows.rowCount(); ++r)
        keys.insert(rows.text(r, QStringLiteral("qxh")));
    return keys;
}

// True when at least one row has both the trimmed number and the key exactly as given.
bool holds(const Db& db, const QString& xh, const QString& key) {
    return db.exists(QStringLiteral("select * from czy_qx where xh=:czyh and qxh=:qx"),
                     {{QStringLiteral("czyh"), xh.trimmed()}, {QStringLiteral("qx"), key}});
}

// Answers false when no one is signed in or when the query raises SqlError, so a database failure
// withholds the right rather than granting it.
bool currentHolds(const QString& key) {
    try {
        return session::isSignedIn() && holds(dm(), session::current().xh, key);
    } catch (const SqlError&) {
        return false;
    }
}

}  // namespace permissions
