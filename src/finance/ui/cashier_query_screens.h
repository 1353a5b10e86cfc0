#pragma once
// The two queries of the repair cashier, on the kit's query screen:
//   ReceiptQueryScreen (`TCW_wxsycxFrm`, "维修收银查询"): cashier receipts by
//     number, order, customer and receipt date;
//   OrderSettlementQueryScreen (`TCW_wxdjscxFrm`, "维修单结算查询"): settled
//     orders with their charges and receipt, with or without an open
//     receivable, by reception and settlement date; 重新结算 reverses the
//     selected order's payment.
// Both list on 开始查询, show their totals line and export their grid.

#include "app/ui/query_screen.h"

class ReceiptQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit ReceiptQueryScreen(QWidget* parent = nullptr);
};

class OrderSettlementQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit OrderSettlementQueryScreen(QWidget* parent = nullptr);
    void resettle();  // 重新结算
};
