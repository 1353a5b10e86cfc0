/*
 * Holds the fixed table of workbench buttons and reads or writes the notes switch in upred.ini in
 * the program folder. The table is built once, on the first call, and returned by reference. Each
 * entry gives an object name, a caption, a menu item and a group from 0 to 3. The switch is stored
 * as the string "1" or "0" under red/gxsm.
 */
#include "shell/workbench.h"
#include "data/program_folder.h"

#include <QSettings>

namespace workbench {

const QList<WorkbenchButton>& buttons() {
    // A function-local static, built once and thread-safe by C++ rules. Within each group the
    // order here decides each button's grid position. Captions are used as written, trailing
    // spaces included; the C03 caption breaks after each character so it stacks vertically.
    static const QList<WorkbenchButton> all = {
        {"tobyg", QStringLiteral("员工信息  "), "G01", 0},
        {"tobkhxx", QStringLiteral("客户信息  "), "G02", 0},
        {"tobgys", QStringLiteral("供应商信息"), "G03", 0},
        {"tobckgl", QStringLiteral("仓库信息"), "G04", 0},
        {"tobppxx", QStringLiteral("品牌信息"), "G05", 0},
        {"tobchexi", QStringLiteral("车系信息"), "G06", 0},
        {"tobchexing", QStringLiteral("车型信息"), "G07", 0},
        {"tobcdgl", QStringLiteral("产地信息"), "G08", 0},
        {"tobpjzl", QStringLiteral("配件资料"), "G09", 0},
        {"tobclgl", QStringLiteral("车辆信息"), "G10", 0},
        {"tobglsf", QStringLiteral("收费标准"), "G11", 0},
        {"tobwxdfl", QStringLiteral("维修单分类"), "G12", 0},
        {"tobwxxm", QStringLiteral("维修项目"), "G14", 0},
        {"tobjsfs", QStringLiteral("结算方式"), "G16", 0},
        {"jhtobrk", QStringLiteral("配件入库"), "A03", 1},
        {"tobpjtk", QStringLiteral("配件退库"), "A04", 1},
        {"tobrkcx", QStringLiteral("进货查询"), "A06", 1},
        {"tobpjxs", QStringLiteral("配件销售"), "B03", 1},
        {"tobpjth", QStringLiteral("配件退货"), "B04", 1},
        {"tobxscx", QStringLiteral("销售查询"), "B06", 1},
        {"tobllcx", QStringLiteral("领料查询"), "B07", 1},
        {"tobpjkc", QStringLiteral("配\n件\n库\n存"), "C03", 1},
        {"tobkcpd", QStringLiteral("库存盘点"), "C06", 1},
        {"tobkcxz", QStringLiteral("库存修正"), "C07", 1},
        {"tobkcbj", QStringLiteral("库存报警"), "C08", 1},
        {"tobwxywcx", QStringLiteral("维修台账"), "D00", 1},
        {"tobwxsy", QStringLiteral("维修收银"), "K01", 1},
        {"tobyskjs", QStringLiteral("应收款结算"), "K04", 1},
        {"tobyfkjs", QStringLiteral("应付款结算"), "K05", 1},
        {"tobcbhz", QStringLiteral("维修成本核对 "), "E10", 2},
        {"tobjybb", QStringLiteral("配件经营报表  "), "F01", 2},
        {"tobwxdflbb", QStringLiteral("维修单分类报表"), "F03", 2},
        {"tobxslr", QStringLiteral("配件利润分析 "), "F05", 2},
        {"tobwxgbb", QStringLiteral("维修工报表    "), "F09", 2},
        {"tobjxhdz", QStringLiteral("进货/销货核对"), "F10", 2},
        {"tobdxqf", QStringLiteral("群发短信"), "J01", 3},
        {"tobdxmb", QStringLiteral("短信模版"), "J03", 3},
        {"tobdxsz", QStringLiteral("短信设置"), "J04", 3},
    };
    return all;
}

bool notesHidden() {
    QSettings ini(programfolder::file(QStringLiteral("upred.ini")), QSettings::IniFormat);
    // Any value other than "1" after trimming, a missing key included, leaves the notes shown.
    return ini.value(QStringLiteral("red/gxsm")).toString().trimmed() == QStringLiteral("1");
}

void setNotesHidden(bool hidden) {
    QSettings ini(programfolder::file(QStringLiteral("upred.ini")), QSettings::IniFormat);
    // The value is written when the QSettings object is destroyed; a failed write is not reported.
    ini.setValue(QStringLiteral("red/gxsm"), hidden ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace workbench
