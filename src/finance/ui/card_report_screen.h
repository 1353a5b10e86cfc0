#pragma once
// CardSummaryReport (`THY_hybbFrm`, "会员卡汇总报表"): per card the opening
// balance, top-ups, card charges, re-issue transfers, closing balance,
// consumption and points of a date range, with the totals row and export
// (cardreport::summary). Filters: card number and customer (fragments),
// kind, state and the dates.

#include "reports/ui/report_screen.h"

class CardSummaryReport : public ReportScreen {
    Q_OBJECT
public:
    explicit CardSummaryReport(QWidget* parent = nullptr);
};
