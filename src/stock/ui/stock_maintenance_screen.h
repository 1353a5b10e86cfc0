#pragma once
// StockMaintenanceScreen (`TKC_kcwhFrm`, "库存维护"): the stock rows of every
// or one warehouse with their value, and the changes stock maintenance may
// make - the selling prices of one part (PriceChangeDialog), of many rows at
// once (BulkPriceChangeDialog), and deleting a row that holds nothing. The
// status line gives the count and the total value of the listed rows.

#include "app/background_value.h"
#include "app/ui/list_screen.h"

class QLabel;

class StockMaintenanceScreen : public ListScreen {
    Q_OBJECT
public:
    explicit StockMaintenanceScreen(QWidget* parent = nullptr);

    void changePrice();         // "价格修改" for the current row
    void changePricesInBulk();  // "价格统调"
    // "库存介绍": the demonstration program demo/库存介绍.exe of the program
    // folder, opened by the desktop; nothing happens when it is not there.
    void openIntroduction();

private:
    void updateTotal();

    QLabel* m_introduction;
    BackgroundValue* m_total;
};
