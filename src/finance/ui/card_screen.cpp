/*
 * Implements the membership card screens and their dialogs. CardListScreen owns the card reader
 * and holds the shared card grid and the find, read-card and reissue steps; CardScreen adds
 * issuing, top-up, blocking, unblocking and the movement detail. Each dialog collects its fields,
 * calls one cards function and shows its message. It accepts only when that call succeeds, after
 * which the screen finds the card again so the grid shows its new state. The reissue dialog
 * borrows the screen's reader instead of owning one.
 */
#include "finance/ui/card_screen.h"

#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "finance/card_reader.h"
#include "finance/cards.h"
#include "masterdata/ui/customer_screens.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace {
// Passed as the operator to cards::issue, topUp and reissue; empty when no session is signed in.
QString operatorName() { return session::isSignedIn() ? session::current().czy : QString(); }

// The card presented at the reader after the click; a failed read is told.
std::optional<QString> presentedCard(cardreader::CardReader& reader) {
    // Discarding what was read before the click makes the result the card presented now, not one
    // swiped earlier.
    reader.discardPending();
    const cardreader::ReadResult r = reader.read();
    // Only a failure is reported. Any other result that is not a card returns nothing, without a
    // message.
    if (r.kind == cardreader::ReadResult::Kind::Failure)
        seams::inform(r.message);
    if (r.kind != cardreader::ReadResult::Kind::Card)
        return std::nullopt;
    return r.card;
}
}  // namespace

// The reader lives as long as the screen. The reissue dialog holds a reference to it, which stays
// valid because that dialog exists only inside reissue().
CardListScreen::CardListScreen(QWidget* parent)
    : QueryScreen(parent), m_reader(std::make_unique<cardreader::CardReader>()) {
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("hy_no"), QStringLiteral("会员卡号")},
                                        {QStringLiteral("hylx"), QStringLiteral("卡类别")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxphone1"), QStringLiteral("联系电话")},
                                        {QStringLiteral("hykje"), QStringLiteral("卡余额")},
                                        {QStringLiteral("hyljjf"), QStringLiteral("累计积分")},
                                        {QStringLiteral("hylje"), QStringLiteral("累计消费")},
                                        {QStringLiteral("fk_date"), QStringLiteral("开卡日期")},
                                        {QStringLiteral("hyzt"), QStringLiteral("状态")},
                                        {QStringLiteral("khcode"), QString(), true}});
    setQuery(cards::cardQuery());
    // The prefix and suffix shown around the row count of the list.
    setCountText(QStringLiteral("会员卡："), QStringLiteral(" 张。"));
}

// Defaulted here, where the card reader header is included, so the unique_ptr deletes a complete
// CardReader.
CardListScreen::~CardListScreen() = default;

// Empty when the grid has no rows; every action below returns at once on that empty number.
QString CardListScreen::currentCard() const { return hasRows() ? currentText(QStringLiteral("hy_no")) : QString(); }

// All filters are cleared first, so filters left from an earlier search cannot hide the card. The
// number goes into edthyh, the list is queried again and the cursor moves to the row whose hy_no
// matches. If edthyh is not a line edit, the query runs with every filter cleared.
void CardListScreen::findCard(const QString& hyNo) {
    clearFilters();
    if (auto* number = qobject_cast<QLineEdit*>(filterField(QStringLiteral("edthyh"))))
        number->setText(hyNo);
    requery();
    locate(QStringLiteral("hy_no"), hyNo);
}

void CardListScreen::readCard() {
    if (const std::optional<QString> card = presentedCard(*m_reader))
        findCard(*card);
}

// After an accepted reissue the list moves to the new number from xkh, trimmed.
void CardListScreen::reissue() {
    const QString hyNo = currentCard();
    if (hyNo.isEmpty())
        return;
    CardReissueDialog dialog(hyNo, *m_reader, this);
    if (modal::run(dialog) == QDialog::Accepted)
        findCard(dialog.text(QStringLiteral("xkh")).trimmed());
}

CardScreen::CardScreen(QWidget* parent) : CardListScreen(parent) {
    setObjectName(QStringLiteral("THY_hyglFrm"));
    setWindowTitle(QStringLiteral("会员卡管理"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("刷卡查询"), [this] { readCard(); });
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("开卡"), [this] { issueCard(); });
    addButton(QStringLiteral("ToolButton4"), QStringLiteral("充值"), [this] { topUp(); });
    addButton(QStringLiteral("ToolButton5"), QStringLiteral("停用"), [this] { setBlocked(true); });
    addButton(QStringLiteral("ToolButton6"), QStringLiteral("启用"), [this] { setBlocked(false); });
    addButton(QStringLiteral("ToolButton10"), QStringLiteral("补卡"), [this] { reissue(); });
    addButton(QStringLiteral("ToolButton7"), QStringLiteral("消费明细"), [this] { showMovements(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton8"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton9"), QStringLiteral("退出"));
}

// On success the list searches for the typed card number, trimmed, so the new card becomes the
// current row.
void CardScreen::issueCard() {
    CardIssueDialog dialog(this);
    if (modal::run(dialog) == QDialog::Accepted)
        findCard(dialog.text(QStringLiteral("hy_no")).trimmed());
}

void CardScreen::topUp() {
    const QString hyNo = currentCard();
    if (hyNo.isEmpty())
        return;
    CardTopUpDialog dialog(hyNo, this);
    if (modal::run(dialog) == QDialog::Accepted)
        findCard(hyNo);
}

// Only blocking asks for confirmation; unblocking goes straight to cards::setBlocked. The
// outcome's message is shown and the card is found again whether or not the change succeeded.
void CardScreen::setBlocked(bool blocked) {
    const QString hyNo = currentCard();
    if (hyNo.isEmpty())
        return;
    if (blocked && !seams::confirm(QStringLiteral("card.block"),
                                   QStringLiteral("确定停用会员卡“%1”吗？停用后收银时不能扣款。").arg(hyNo)))
        return;
    const Outcome o = cards::setBlocked(dm(), hyNo, blocked);
    seams::inform(o.message);
    findCard(hyNo);
}

// A modal read-only list of the current card's movements. The dialog parents the layout and the
// model, so both are freed when it goes out of scope.
void CardScreen::showMovements() {
    const QString hyNo = currentCard();
    if (hyNo.isEmpty())
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("THY_xfmxFrm"));
    dialog.setWindowTitle(QStringLiteral("会员卡消费明细 ") + hyNo);
    auto* layout = new QVBoxLayout(&dialog);
    auto* model = new SqlTableModel(&dialog);
    model->setCaptions({{"sk_date", "日期"},
                        {"ck_no", "单号"},
                        {"flmc", "类别"},
                        {"bcxfe", "消费金额"},
                        {"kje", "卡支付（负数为充值）"},
                        {"zfe", "自付/充值金额"},
                        {"bcjf", "积分"},
                        {"czy", "操作员"}});
    // The movements are read once, when the dialog opens, and do not refresh while it is shown.
    model->setTable(cards::movements(dm(), hyNo));
    layout->addWidget(makeReadOnlyGrid(&dialog, model, QStringLiteral("DBGrid1")));
    dialog.resize(760, 400);
    modal::run(dialog);
}

// ---------------------------------------------------------------- dialogs

CardIssueDialog::CardIssueDialog(QWidget* parent) : FormDialog(parent) {
    setObjectName(QStringLiteral("THY_kkFrm"));
    setWindowTitle(QStringLiteral("开卡"));
    // The customer name is read-only. It is filled only through the picker button beside it, which
    // also sets m_khcode.
    addSection({.fields = {{"hy_no", "edthyh", "会员卡号：", FieldRule::Text},
                           {"hylx", "edtlx", "卡类别：", FieldRule::Text},
                           {"khmc", "edtkhmc", "客户名称：", FieldRule::ReadOnly},
                           {"hykje", "edtje", "开卡金额：", FieldRule::Money}},
                .columns = 1});
    auto* pick = new QPushButton(QStringLiteral("…"), this);
    pick->setObjectName(QStringLiteral("btnkh"));
    pick->setFixedWidth(28);
    addBeside(QStringLiteral("khmc"), pick);
    ui::on(pick, &QPushButton::clicked, this, [this] { pickCustomer(); });
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("开卡"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { issue(); });
}

// A cancelled pick or an empty record leaves the earlier customer code and name unchanged.
void CardIssueDialog::pickCustomer() {
    CustomerPicker picker(this);
    if (modal::run(picker) != QDialog::Accepted || picker.chosenRecord().isEmpty())
        return;
    // The code is kept in m_khcode, not in a field, and that member is what cards::issue receives.
    m_khcode = picker.chosenRecord().value(QStringLiteral("khcode")).toString().trimmed();
    setText(QStringLiteral("khmc"), picker.chosenRecord().value(QStringLiteral("khmc")).toString().trimmed());
}

// An empty opening amount leaves opening default-constructed. A non-empty one must parse through
// amount(); if it does not, that message is shown and nothing is written.
void CardIssueDialog::issue() {
    Decimal opening;
    if (!text(QStringLiteral("hykje")).trimmed().isEmpty()) {
        const Posted<Decimal> a = amount(QStringLiteral("hykje"));
        if (!a) {
            seams::inform(a.message);
            return;
        }
        opening = a.value;
    }
    // The card number and kind go untrimmed, and the message of cards::issue is shown on success
    // and refusal alike.
    const Outcome o = cards::issue(dm(),
                                   {.hyNo = text(QStringLiteral("hy_no")),
                                    .khcode = m_khcode,
                                    .kind = text(QStringLiteral("hylx")),
                                    .opening = opening},
                                   seams::clock().now(), operatorName());
    seams::inform(o.message);
    if (o)
        accept();
}

// The card number is fixed at construction and shown read-only. topUp uses m_hyNo, not the field.
CardTopUpDialog::CardTopUpDialog(const QString& hyNo, QWidget* parent) : FormDialog(parent), m_hyNo(hyNo) {
    setObjectName(QStringLiteral("THY_czFrm"));
    setWindowTitle(QStringLiteral("充值"));
    addSection({.fields = {{"hy_no", "edthyh", "会员卡号：", FieldRule::ReadOnly},
                           {"czje", "edtje", "充值金额：", FieldRule::Money}},
                .columns = 1});
    setText(QStringLiteral("hy_no"), hyNo);
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("充值"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { topUp(); });
}

void CardTopUpDialog::topUp() {
    // There is no empty-field shortcut here: the amount always goes through amount(), and a
    // refusal is shown with no write.
    const Posted<Decimal> a = amount(QStringLiteral("czje"));
    if (!a) {
        seams::inform(a.message);
        return;
    }
    const Outcome o = cards::topUp(dm(), m_hyNo, a.value, seams::clock().now(), operatorName());
    seams::inform(o.message);
    if (o)
        accept();
}

CardReissueDialog::CardReissueDialog(const QString& hyNo, cardreader::CardReader& reader, QWidget* parent)
    : FormDialog(parent), m_hyNo(hyNo), m_reader(reader) {
    setObjectName(QStringLiteral("THY_bkFrm"));
    setWindowTitle(QStringLiteral("补卡"));
    addSection({.fields = {{"hy_no", "edthyh", "原卡号：", FieldRule::ReadOnly},
                           {"khmc", "edtkhmc", "客户名称：", FieldRule::ReadOnly},
                           {"hykje", "edtye", "卡余额：", FieldRule::ReadOnly},
                           {"hyljjf", "edtjf", "积分：", FieldRule::ReadOnly},
                           {"xkh", "edtxkh", "新卡号：", FieldRule::Text}},
                .columns = 1});
    // The fields come from the card's first row, or stay empty when no card is found. hy_no is
    // then set from the argument, so the old number shows even then.
    const SqlTable card = cards::card(dm(), hyNo);
    for (const char* column : {"hy_no", "khmc", "hykje", "hyljjf"})
        setText(QLatin1String(column), card.isEmpty() ? QString() : card.text(0, QLatin1String(column)));
    setText(QStringLiteral("hy_no"), hyNo);
    auto* read = new QPushButton(QStringLiteral("刷卡"), this);
    read->setObjectName(QStringLiteral("btnsk"));
    read->setToolTip(QStringLiteral("读取读卡器上新卡的卡号"));
    addBeside(QStringLiteral("xkh"), read);
    ui::on(read, &QPushButton::clicked, this, [this] { readNewCard(); });
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("补卡"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { reissue(); });
}

// presentedCard already reports a failed read; any result without a card leaves xkh unchanged.
void CardReissueDialog::readNewCard() {
    if (const std::optional<QString> card = presentedCard(m_reader))
        setText(QStringLiteral("xkh"), *card);
}

// The new number is passed untrimmed, as typed or read. The dialog closes only when cards::reissue
// succeeds, and that lets the screen move to the new card.
void CardReissueDialog::reissue() {
    if (!seams::confirm(QStringLiteral("card.reissue"),
                        QStringLiteral("确定补卡吗？原卡“%1”将停用，余额和积分转入新卡。").arg(m_hyNo)))
        return;
    const Outcome o = cards::reissue(dm(), m_hyNo, text(QStringLiteral("xkh")), seams::clock().now(), operatorName());
    seams::inform(o.message);
    if (o)
        accept();
}
