#pragma once
// StocktakingScreen (`TKC_kcpdFrm`, "库存盘点"): the count sheet of one
// warehouse - its stock rows (those holding 0 as well) by series and model,
// with an empty "盘点数" column to count into on paper. "数据打印" prints the
// rows listed on the "盘点表" template at once, "数据导出" writes them to a
// spreadsheet file. Nothing is written to the database here; differences
// are posted on the correction screen.

#include "app/ui/query_screen.h"

// Chooses the first entry of a list filter (the warehouse of the count sheet
// and of the corrections), without a query.
void chooseFirstEntry(QWidget* filterField);

class StocktakingScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit StocktakingScreen(QWidget* parent = nullptr);

    // Without a warehouse "请选择仓库。".
    void requery() override;
    // "数据打印": false when nothing was printed.
    bool printSheet();

protected:
    // The first warehouse is chosen: most shops keep one.
    void firstShow() override;
};
