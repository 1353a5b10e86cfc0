#pragma once
// StockInQueryScreen (`TJH_rkcxFrm`, "配件入库/退库查询"): the lines of posted
// stock-ins and returns to supplier with a count and total; returns in red
// (blue when they passed by no warehouse), lines without a warehouse in
// green. "单据查看" shows the current line's document in StockInViewer (a
// return with its own wording), "数据导出" writes the list to a spreadsheet.

#include "app/ui/query_screen.h"

class StockInQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit StockInQueryScreen(QWidget* parent = nullptr);

    void viewCurrent();  // "单据查看"
};
