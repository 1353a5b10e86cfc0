#pragma once
// The repair cashier (`TCW_wxsyFrm`, "维修收银"): the orders waiting for
// payment, filtered by order number, plate, customer and membership card;
// 结算收银 opens the receipt (`TCW_sydFrm`, "收银单") for the selected order,
// 返回结算 sends it back to the settlement bill. Clicking 刷卡查询 reads a
// card from the card reader half a second later (Esc cancels): a six-digit
// card lists its orders, and when it has exactly one the receipt opens for
// it. 端口设置 chooses the reader's port (`TCW_dkszFrm`).

#include "app/ui/form_dialog.h"
#include "finance/cashier.h"

#include <QDialog>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class SqlTableModel;
namespace cardreader {
class CardReader;
}

class CashierScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashierScreen(QWidget* parent = nullptr);
    ~CashierScreen() override;

    // 数据刷新: empties the filters and lists again.
    void refresh();
    // Lists the waiting orders for the filters as they stand.
    void runList();
    // 刷卡查询: throws away what the reader sent before the click and starts
    // the half-second wait before the reader is asked.
    void startCardRead();
    bool cardReadPending() const;
    // What the wait runs: one read of the reader and what follows from it.
    void readCardNow();
    // 结算收银 for the selected order.
    void payOrder();
    // 返回结算 for the selected order.
    void returnOrder();
    // 端口设置.
    void choosePort();
    void closeScreen();

    QTableView* grid() const { return m_grid; }
    SqlTableModel* model() const { return m_model; }
    // How long one read waits for a card line (ms).
    void setReadWait(int ms) { m_readWait = ms; }

signals:
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGridLayout* makeFilterRow();
    QVariantMap selectedOrder() const;
    QLineEdit* m_wxdh;
    QLineEdit* m_cp;
    QLineEdit* m_khmc;
    QLineEdit* m_hyk;
    QLabel* m_cardLabel;
    QTableView* m_grid;
    SqlTableModel* m_model;
    QTimer* m_cardTimer;
    std::unique_ptr<cardreader::CardReader> m_reader;
    int m_readWait = 300;
    bool m_shown = false;
    bool m_filling = false;
};

// The receipt of one waiting order. load() fills it from the order's row of
// the waiting list; 收银 checks, writes the payment and closes it.
class CashierReceiptDialog : public FormDialog {
    Q_OBJECT
public:
    explicit CashierReceiptDialog(QWidget* parent = nullptr);
    void load(const QVariantMap& order);
    // 收银.
    void pay();
    bool paid() const { return m_paid; }
    const cashier::Payment& payment() const { return m_payment; }
    // The amount owed for the cash typed (due − card part − cash received).
    void updateOwed();

private:
    qint64 loadCard(const QVariantMap& order);
    QVariantMap m_order;
    Decimal m_due;
    Decimal m_balance;
    Decimal m_cardPart;  // what the card pays of the amount due
    bool m_hasCard = false;
    cashier::CardRules m_rules;
    QLabel* m_notice;
    QLabel* m_wait;
    bool m_paid = false;
    cashier::Payment m_payment;
};

// Chooses the card reader's port: the ports the system offers, or any name
// typed.
class CardPortDialog : public FormDialog {
    Q_OBJECT
public:
    explicit CardPortDialog(QWidget* parent = nullptr);
    void save();
};

// Asks (prompt `promptId`) whether order `wxdh` is to be settled again and,
// if so, runs `sendBack`, showing its message when it fails; a success is
// announced to the screens showing the order. Returns whether the order was
// sent back.
bool confirmResettle(const QString& promptId, const QString& wxdh, const std::function<Outcome()>& sendBack);

// Prints the paid order: the store has no receipt template, so the order's
// settlement bill (结算单) is printed as it stands after the payment.
void printPaidOrder(const QString& wxdh, QWidget* parent);
