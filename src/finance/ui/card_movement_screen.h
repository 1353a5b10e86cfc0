#pragma once
// The card movements query (`THY_xfcxFrm`, "会员卡消费查询"): top-ups and
// charges of the membership cards by card number, customer, kind and date,
// with the count and the totals of amounts and points of every row listed.

#include "app/ui/query_screen.h"

class CardMovementScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit CardMovementScreen(QWidget* parent = nullptr);
};
