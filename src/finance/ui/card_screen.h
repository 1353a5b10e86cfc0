#pragma once
// CardScreen (`THY_hyglFrm`, "会员卡管理"): the membership cards with their
// owners, balances, points and state. "开卡" issues a card to a customer
// (CardIssueDialog), "充值" tops the current card up (CardTopUpDialog),
// "停用"/"启用" block and unblock it, "补卡" re-issues a lost card under a
// new number (CardReissueDialog), "消费明细" shows its movements, and
// "刷卡查询" finds the card presented at the card reader.

#include "app/ui/form_dialog.h"
#include "app/ui/query_screen.h"

#include <memory>

namespace cardreader {
class CardReader;
}

class CardScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit CardScreen(QWidget* parent = nullptr);
    ~CardScreen() override;
    void issueCard();
    void topUp();
    void setBlocked(bool blocked);
    void reissue();
    void showMovements();
    // Lists the card with this number (the reader's or a typed one).
    void findCard(const QString& hyNo);

private:
    void readCard();
    std::unique_ptr<cardreader::CardReader> m_reader;
};

class CardIssueDialog : public FormDialog {
    Q_OBJECT
public:
    explicit CardIssueDialog(QWidget* parent = nullptr);
    void pickCustomer();
    void issue();

private:
    QString m_khcode;
};

class CardTopUpDialog : public FormDialog {
    Q_OBJECT
public:
    CardTopUpDialog(const QString& hyNo, QWidget* parent = nullptr);
    void topUp();

private:
    QString m_hyNo;
};

class CardReissueDialog : public FormDialog {
    Q_OBJECT
public:
    CardReissueDialog(const QString& hyNo, QWidget* parent = nullptr);
    void reissue();

private:
    QString m_hyNo;
};
