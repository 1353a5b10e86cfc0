#pragma once
// The settlement of receivables and payables and its query.
//
// SettlementDialog is one dialog for both sides, described by a
// SettlementDescription: ReceivableSettlementDialog (`TCW_yskFrm`,
// "应收款结算") pays off what customers owe, PayableSettlementDialog
// (`TCW_yfkFrm`, "应付款结算") what the workshop owes suppliers. The operator
// types part of a partner's name and presses the search button (or Enter):
// the partner picker (`TCW_khyscxFrm` / `TCW_gysyfcxFrm`) lists the partners
// with a positive balance; choosing one shows its balance and open entries.
// The amount paid now is typed per entry (never more than its open rest) or
// "全部结清" enters every rest; "单项结算" checks, asks and writes the
// settlement, then closes. A failed settlement says why and keeps the amounts.
//
// SettlementQueryScreen (`TCW_ysyfcxFrm`, "应收/应付结算情况查询") is a tab with
// one page per side: partners that have entries, and the entries of the
// chosen partner with a last row of count and sums.

#include "app/ui/form_dialog.h"
#include "app/ui/picker_dialog.h"
#include "finance/receivables.h"

#include <QDialog>
#include <QWidget>

class QTableView;
class QTabWidget;
class SettlementEntryModel;

struct SettlementDescription {
    const receivables::Side* side;
    QString objectName;        // TCW_yskFrm / TCW_yfkFrm
    QString title;             // 应收款结算 / 应付款结算
    QString banner;            // 应 收 款 结 算
    QString groupCaption;      // 客户信息 / 供应商信息
    QString nameField;         // edtkhm / edtgysm
    QString nameCaption;       // 客户名称： / 供应商名：
    QString balanceField;      // edtys / edtyf
    QString balanceCaption;    // 应收合计： / 应付合计：
    QString owedCaption;       // 欠款金额 / 外欠金额
    QString paymentCaption;    // 本次收款金额 / 本次付款金额
    QString noPartnerMessage;  // asked for when nothing is listed to settle
    QString questionId;        // id of the confirmation of the settlement
    // The partner picker.
    QString pickerName;      // TCW_khyscxFrm / TCW_gysyfcxFrm
    QString pickerTitle;     // 客户查询 / 供应商查询
    QString pickerHint;      // <--输入客户代码、名称、拼音码。
    QString codeCaption;     // 客户代码 / 供应商代码
    QString partnerCaption;  // 客户名称 / 供应商名称
    QString balanceTitle;    // 应收款 / 应付款
};

const SettlementDescription& receivableDescription();
const SettlementDescription& payableDescription();

// The partners with a positive balance, following the search field "edttj".
class PartnerDebtPicker : public PickerDialog {
    Q_OBJECT
public:
    PartnerDebtPicker(const SettlementDescription& description, QWidget* parent = nullptr);
};

class SettlementDialog : public FormDialog {
    Q_OBJECT
public:
    SettlementDialog(const SettlementDescription& description, QWidget* parent = nullptr);

    // The search button: finds the partners owing money by the typed name
    // and lets the operator choose one in the picker.
    void searchPartner();
    // Shows a partner's balance and open entries.
    void showPartner(const QString& code, const QString& name, Decimal balance);
    // "全部结清": every listed entry's open rest becomes this payment.
    void payAll();
    // "单项结算": checks, asks, writes; closes when stored.
    void settle();

    QTableView* grid() const { return m_grid; }
    QString partnerCode() const { return m_partnerCode; }

private:
    QWidget* makeBanner();
    QTableView* makeEntryGrid();
    const SettlementDescription& m_description;
    QTableView* m_grid;
    SettlementEntryModel* m_model;
    QString m_partnerCode;
    Decimal m_balance;
};

class ReceivableSettlementDialog : public SettlementDialog {
    Q_OBJECT
public:
    explicit ReceivableSettlementDialog(QWidget* parent = nullptr)
        : SettlementDialog(receivableDescription(), parent) {}
};

class PayableSettlementDialog : public SettlementDialog {
    Q_OBJECT
public:
    explicit PayableSettlementDialog(QWidget* parent = nullptr) : SettlementDialog(payableDescription(), parent) {}
};

class SettlementQueryScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettlementQueryScreen(QWidget* parent = nullptr);

signals:
    void closeRequested();

private:
    struct Page;  // what differs between the receivables and payables tab
    void addPage(QTabWidget* tabs, const Page& p);
    void closeScreen();
};
