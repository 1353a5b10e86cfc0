#pragma once
// The master data a repair order needs before reception can take one: the
// charge standard 标准 at 40 an hour, the order category 保养 (code 1), the
// mechanic 李师傅 (employee 1) and the catalogue item XM01 换机油 of half an
// hour.

class Db;

void addRepairWorkshop(Db& db);
