#pragma once
// BulkPriceChangeDialog (`TKC_jgttFrm`, "价格通调"): sets the selling prices
// of every stock row of a warehouse (optionally of one series and model) to
// its cost, or to the catalogue's reference price, times a factor per
// price. The chosen way shows its own four factor fields. The change is one
// posting (stockmaintenance::changePricesInBulk); the dialog closes after
// it and stays open with its input after a refusal or failure.
//
// Factor fields are amount entries (inputrules::amountEntry): digits and one
// point with at most two decimals; a field showing "0" is emptied when
// entered and shows "0" again when left empty.

#include "stock/stock_maintenance.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

class BulkPriceChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit BulkPriceChangeDialog(QWidget* parent = nullptr);

    // "确定": checks, writes and closes; false (the dialog stays) on a refusal or failure.
    bool confirm();
    std::optional<int> warehouseNumber() const { return m_kfcode; }

private:
    QWidget* addPanel(const char* name, const QString& base, const char* const (&fields)[4]);
    void warehouseChosen();
    void wayChosen();
    std::optional<stockmaintenance::PriceBase> chosenWay() const;
    QString factorText(const char* costField, const char* referenceField) const;

    QComboBox* m_warehouse;
    QComboBox* m_series;
    QComboBox* m_model;
    QComboBox* m_way;
    QWidget* m_costPanel;
    QWidget* m_referencePanel;
    QList<QLineEdit*> m_factors;
    std::optional<int> m_kfcode;
};
