#pragma once
// CardScreen (`THY_hyglFrm`, "会员卡管理"): the membership cards with their
// owners, balances, points and state. "开卡" issues a card to a customer
// (CardIssueDialog), "充值" tops the current card up (CardTopUpDialog),
// "停用"/"启用" block and unblock it, "补卡" re-issues a lost card under a
// new number (CardReissueDialog), "消费明细" shows its movements, and
// "刷卡查询" finds the card presented at the card reader. The re-issue
// dialog shows the card's owner, balance and points, and takes the new
// card's number typed or read at the reader ("刷卡").

#include "app/ui/form_dialog.h"
#include "app/ui/query_screen.h"

#include <memory>

namespace cardreader {
class CardReader;
}

// The cards with their owners (cards::cardQuery), found by number, by
// customer or by the card presented at the reader: what the card screen and
// the re-issue screen share.
class CardListScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit CardListScreen(QWidget* parent = nullptr);
    ~CardListScreen() override;
    // Lists the card with this number (the reader's or a typed one).
    void findCard(const QString& hyNo);
    // Reads the card presented at the reader and lists it.
    void readCard();
    // Re-issues the current card under a new number (CardReissueDialog) and
    // lists the new card.
    void reissue();

protected:
    // The current card's number; empty when the list is empty.
    QString currentCard() const;

private:
    std::unique_ptr<cardreader::CardReader> m_reader;
};

class CardScreen : public CardListScreen {
    Q_OBJECT
public:
    explicit CardScreen(QWidget* parent = nullptr);
    void issueCard();
    void topUp();
    void setBlocked(bool blocked);
    void showMovements();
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
    // The new card is read at the screen's reader (a port opens once).
    CardReissueDialog(const QString& hyNo, cardreader::CardReader& reader, QWidget* parent = nullptr);
    void reissue();
    // Puts the number of the card presented at the reader into 新卡号.
    void readNewCard();

private:
    QString m_hyNo;
    cardreader::CardReader& m_reader;
};
