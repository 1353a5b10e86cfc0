#pragma once
// The system parameters (softsetup, softcheck) and the company particulars
// (qyxx) as the two settings screens edit them.

#include "data/database.h"
#include "data/outcome.h"

#include <QString>

struct SystemParameters {
    bool stockAlarmAtStart = false;  // softcheck.kcbj
    int closingDay = 0;              // jzrq, 0..28; -1 when the stored value is no number
    bool printAndStop = false;       // jdjt
    bool backupOnExit = false;       // tcbf
    QString backupFolder;            // bflj
    QString colourInRepair;          // zx, colour text
    QString colourSettled;           // yj
    QString colourVoid;              // zf
    QString ledgerDays;              // tzts as typed; must be a whole number
};

namespace parameters {
SystemParameters load(const Db& db);
// The checks of a save, each message naming the setting and the value that
// is wrong: a closing day outside 0..28, a day count that is not a whole
// number of at least 0, and with the backup switch on a backup folder that
// is empty or does not exist.
Outcome checkParameters(const SystemParameters& p);
// checkParameters, then one transaction: "设置保存成功。", or "设置保存失败。"
// with nothing changed. Without the backup switch the backup folder is emptied.
Outcome save(Database& db, const SystemParameters& p);

// The explanation window at start-up (softsetup.rjsm = 1).
bool showExplanationAtStart(const Db& db);
void setShowExplanationAtStart(Db& db, bool show);
}  // namespace parameters

struct CompanyInfo {
    QString xingh, qymc, qydz, dh, chz, ybian, lxr, khh, yhzh, shh;
    bool stored = false;  // a qyxx row exists
};

namespace company {
// The company row; a missing row gives the code "1001".
CompanyInfo load(const Db& db);
// "公司名称不能为空。" when name or code is empty; a phone, fax or postcode
// that such a field cannot hold is refused with a message naming the field
// and the text; otherwise updates the row
// or appends it: "编辑成功。", or "编辑失败。" when the database refuses.
Outcome save(Database& db, const CompanyInfo& info);
// True when a company row with a code has been saved.
bool isStored(const Db& db);
}  // namespace company
