#pragma once
// CardReissueScreen (`THY_bkglFrm`, "会员卡补卡"): the counter's way to
// replace a lost card. The card is found by its number, by its owner or by
// the card presented at the reader (刷卡查询); "补卡" re-issues the current
// card under the new number (cards::reissue: the old card is blocked, its
// balance and points move to the new one) and lists the new card.

#include "finance/ui/card_screen.h"

class CardReissueScreen : public CardListScreen {
    Q_OBJECT
public:
    explicit CardReissueScreen(QWidget* parent = nullptr);
};
