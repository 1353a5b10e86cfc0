/*
 * Inserts the smallest set of master rows a repair order refers to: a charge standard with its
 * hourly rate, an order category, an employee and a catalogue item with its labour hours.
 */
#include "support/repair_workshop.h"

#include "support/test_support.h"

void addRepairWorkshop(Db& db) {
    insertRow(db, QStringLiteral("gssfbz"),
              {{QStringLiteral("sfbzmc"), QStringLiteral("标准")}, {QStringLiteral("gsfl"), 40}});
    insertRow(db, QStringLiteral("wxdfl"),
              {{QStringLiteral("fldm"), 1}, {QStringLiteral("flmc"), QStringLiteral("保养")}});
    addEmployee(db, 1, QStringLiteral("李师傅"));
    insertRow(db, QStringLiteral("wxxm"),
              {{QStringLiteral("xmdm"), QStringLiteral("XM01")},
               {QStringLiteral("xmmc"), QStringLiteral("换机油")},
               {QStringLiteral("man_haur"), 0.5}});
}
