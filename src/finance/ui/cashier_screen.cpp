/*
 * Runs the repair cashier. CashierScreen lists the orders waiting for payment from
 * cashier::waitingOrders, filtered by four edits, and opens CashierReceiptDialog for the selected
 * row. The dialog loads the order and its card, splits the amount due between card and cash,
 * recomputes the amount owed as the cash typed changes, and writes the payment through
 * cashier::pay. Clicking the card label discards what the reader already sent and starts a
 * single-shot 500 ms timer. Its timeout reads once and can narrow the list to that card and open
 * the receipt. CardPortDialog stores the reader's port, and the screen then closes its reader.
 */
#include "finance/ui/cashier_screen.h"

#include "app/session.h"
#include "app/ui/choice_hint.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/order_changes.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "finance/card_reader.h"
#include "masterdata/code_tables.h"
#include "reports/ui/document_printer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shared because the card label shows "ESC 取消" during the wait and must be given this caption back
// afterwards.
const QString cardCaption = QStringLiteral("刷卡查询");

// Places the label at grid column column*2 and the edit at column*2+1. Example: column 3 uses grid
// columns 6 and 7, so the card label placed at column 8 follows the last pair.
QLineEdit* labelledEdit(QWidget* parent, QGridLayout* grid, int row, int column, const char* name,
                        const char* caption) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(edit);
    grid->addWidget(label, row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(edit, row, column * 2 + 1);
    return edit;
}

}  // namespace

// ---------------------------------------------------------------- cashier screen

namespace {
// The columns of the waiting list that are shown, with their captions; the
// others stay hidden (the receipt reads them from the selected row).
const QHash<QString, QString>& waitingColumns() {
    // Built once. The keys are lowercase, so runList lowercases each column name before looking it
    // up.
    static const QHash<QString, QString> columns{
        {QStringLiteral("wx_no"), QStringLiteral("维修单号")},   {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
        {QStringLiteral("khmc"), QStringLiteral("客户名称")},    {QStringLiteral("sjjine"), QStringLiteral("结算金额")},
        {QStringLiteral("wx_date"), QStringLiteral("接待日期")}, {QStringLiteral("recname"), QStringLiteral("接待员")},
        {QStringLiteral("vincode"), QStringLiteral("底盘号码")}};
    return columns;
}
}  // namespace

CashierScreen::CashierScreen(QWidget* parent) : QWidget(parent), m_reader(std::make_unique<cardreader::CardReader>()) {
    setObjectName(QStringLiteral("TCW_wxsyFrm"));
    setWindowTitle(QStringLiteral("维修收银"));
    auto* outer = new QVBoxLayout(this);

    outer->addLayout(
        makeToolRow(this, {{QStringLiteral("ToolButton3"), QStringLiteral("数据刷新"), [this] { refresh(); }},
                           {QStringLiteral("ToolButton5"), QStringLiteral("结算收银"), [this] { payOrder(); }},
                           {QStringLiteral("ToolButton6"), QStringLiteral("返回结算"), [this] { returnOrder(); }},
                           {QStringLiteral("ToolButton7"), QStringLiteral("端口设置"), [this] { choosePort(); }},
                           {QStringLiteral("ToolButton2"), QStringLiteral("退出收银"), [this] { closeScreen(); }}}));

    outer->addLayout(makeFilterRow());

    m_model = new SqlTableModel(this);
    m_model->setCaptions(waitingColumns());
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    outer->addWidget(m_grid, 1);
    // A double click does the same as 结算收银 for the row clicked.
    ui::on(m_grid, &QTableView::doubleClicked, this, [this] { payOrder(); });

    m_cardTimer = new QTimer(this);
    // Single-shot, so each click leads to at most one read. While it is active, Esc cancels it in
    // keyPressEvent and cardReadPending() returns true.
    m_cardTimer->setSingleShot(true);
    m_cardTimer->setInterval(500);
    ui::on(m_cardTimer, &QTimer::timeout, this, [this] { readCardNow(); });
}

CashierScreen::~CashierScreen() = default;

// Order number, plate, customer and card number. Typing in the first three
// lists again at once; a card read from the reader lists its orders.
QGridLayout* CashierScreen::makeFilterRow() {
    auto* filters = new QGridLayout;
    m_wxdh = labelledEdit(this, filters, 0, 0, "edtwxdh", "维修单号：");
    m_cp = labelledEdit(this, filters, 0, 1, "edtcp", "车 牌 号：");
    m_khmc = labelledEdit(this, filters, 0, 2, "edtkhmc", "客户名称：");
    m_hyk = labelledEdit(this, filters, 0, 3, "edthyk", "会员卡号：");
    m_cardLabel = new QLabel(cardCaption, this);
    m_cardLabel->setObjectName(QStringLiteral("Label5"));
    m_cardLabel->setCursor(Qt::PointingHandCursor);
    m_cardLabel->installEventFilter(this);
    filters->addWidget(m_cardLabel, 0, 8);
    // Only these three edits relist as their text changes. The card number edit is not connected,
    // so its content only takes part in the next list run.
    for (QLineEdit* e : {m_wxdh, m_cp, m_khmc})
        ui::on(e, &QLineEdit::textChanged, this, [this] {
            // refresh() sets m_filling while it clears the edits. Without it, each edit that still
            // held text would run its own query as it was cleared, and refresh would end with a
            // further one.
            if (!m_filling)
                runList();
        });
    return filters;
}

void CashierScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show lists. runList can throw SqlError, and here it runs inside ui::guarded.
    if (!m_shown) {
        m_shown = true;
        ui::guarded([this] { refresh(); });
    }
}

void CashierScreen::refresh() {
    m_filling = true;
    // Unlike typing, this also clears the card number edit, so a card filter left by an earlier
    // read is dropped.
    for (QLineEdit* e : {m_wxdh, m_cp, m_khmc, m_hyk})
        e->clear();
    m_filling = false;
    runList();
}

void CashierScreen::runList() {
    SqlTable rows;
    try {
        rows = cashier::waitingOrders(dm(), m_wxdh->text(), m_cp->text(), m_khmc->text(), m_hyk->text());
    } catch (const SqlError&) {
        // The model is emptied before the rethrow, so the grid never shows rows for filters other
        // than the ones just typed.
        m_model->setTable({});  // no list that no longer matches the filters stays on screen
        throw;
    }
    m_model->setTable(rows);
    // Columns not in waitingColumns() are hidden but stay in the model. Example: hy_no and flmc
    // are never shown, yet selectedOrder()'s row map carries them to loadCard.
    for (int c = 0; c < rows.columns.size(); ++c)
        m_grid->setColumnHidden(c, !waitingColumns().contains(rows.columns[c].toLower()));
    // The first row is selected so that 结算收银 and 返回结算 have a target without a click.
    if (!rows.isEmpty())
        m_grid->selectRow(0);
}

QVariantMap CashierScreen::selectedOrder() const {
    const QModelIndex current = m_grid->currentIndex();
    // With no current index, the first row is used if there is one. With no rows, row is -1 and an
    // empty map is returned, which payOrder and returnOrder both treat as nothing to do.
    const int row = current.isValid() ? current.row() : (m_model->rowCount() > 0 ? 0 : -1);
    if (row < 0)
        return {};
    return m_model->table().rowMap(row);
}

void CashierScreen::startCardRead() {
    // Only a card presented after the click counts: a swipe left unread
    // earlier, or noise, would otherwise be served in its place.
    m_reader->discardPending();
    // The label itself becomes the prompt during the wait, and readCardNow or Esc restores it.
    m_cardLabel->setText(QStringLiteral("ESC 取消"));
    m_cardTimer->start();
}

bool CashierScreen::cardReadPending() const { return m_cardTimer->isActive(); }

void CashierScreen::readCardNow() {
    // Also reached by a direct call, so the timer is stopped here, and cardReadPending() turns
    // false before the read that may block.
    m_cardTimer->stop();
    // One read, waiting at most m_readWait ms (300 unless setReadWait changed it).
    const cardreader::ReadResult r = m_reader->read(m_readWait);
    // The caption is restored on every outcome, before the result is looked at.
    m_cardLabel->setText(cardCaption);
    switch (r.kind) {
    // A failure only shows the reader's message and leaves the card edit as it was. Nothing read
    // clears the edit, and a card fills it with the raw text, which is normalised next.
    case cardreader::ReadResult::Kind::Failure: seams::inform(r.message, MessageIcon::Error); return;
    case cardreader::ReadResult::Kind::Nothing: m_hyk->clear(); return;
    case cardreader::ReadResult::Kind::Card: m_hyk->setText(r.card); break;
    }
    QString error;
    // A non-empty error means the text was refused. The message is shown and the raw text stays in
    // the edit.
    const QString number = cardreader::cardNumberText(m_hyk->text(), &error);
    if (!error.isEmpty()) {
        seams::inform(error, MessageIcon::Error);
        return;
    }
    m_hyk->setText(number);
    // Only a six-character number lists. Example: a normalised "12345" stays in the edit and
    // nothing is queried.
    if (number.size() != 6)
        return;
    runList();
    // Exactly one order for the card opens its receipt at once. The card edit is cleared first,
    // and since that edit is not connected, clearing it does not list again. With several orders,
    // the list stays filtered by the card for the cashier to choose from.
    if (m_model->rowCount() == 1) {
        m_hyk->clear();
        m_grid->selectRow(0);
        payOrder();
    }
}

void CashierScreen::payOrder() {
    const QVariantMap order = selectedOrder();
    if (order.isEmpty())
        return;
    // One dialog per payment, on the stack; it is read after modal::run returns.
    CashierReceiptDialog receipt(this);
    receipt.load(order);
    modal::run(receipt);
    // Only a completed payment lists again, announces the order number to the screens showing it
    // and offers printing. Cancelling changes nothing.
    if (receipt.paid()) {
        runList();
        OrderChanges::announce(order.value(QStringLiteral("wx_no")).toString());
        if (seams::confirm(QStringLiteral("cashier.print"), QStringLiteral("是否打印?"), QStringLiteral("提示"),
                           MessageIcon::Warning))
            printPaidOrder(order.value(QStringLiteral("wx_no")).toString(), this);
    }
}

void CashierScreen::returnOrder() {
    const QVariantMap order = selectedOrder();
    if (order.isEmpty())
        return;
    const QString number = order.value(QStringLiteral("wx_no")).toString();
    // Same confirmation as the query screen's 重新结算, but the order goes back to settlement through
    // cashier::returnToSettlement.
    if (confirmResettle(QStringLiteral("cashier.return"), number,
                        [&] { return cashier::returnToSettlement(dm(), number); }))
        runList();
}

bool confirmResettle(const QString& promptId, const QString& wxdh, const std::function<Outcome()>& sendBack) {
    // Declining returns false without running sendBack.
    if (!seams::confirm(promptId, QStringLiteral("确定将维修单：") + wxdh + QStringLiteral(" 重新结算吗？")))
        return false;
    const Outcome out = sendBack();
    // A failed Outcome is shown as an error and nothing is announced.
    if (!out) {
        seams::inform(out.message, MessageIcon::Error);
        return false;
    }
    OrderChanges::announce(wxdh);
    return true;
}

void CashierScreen::choosePort() {
    CardPortDialog dialog(this);
    // The reader is closed only when a port was saved; a cancelled dialog leaves it as it was.
    if (modal::run(dialog) == QDialog::Accepted)
        m_reader->close();
}

void CashierScreen::closeScreen() {
    // The pending read is stopped first, so the timer cannot read from a closed reader or a closed
    // screen.
    m_cardTimer->stop();
    m_reader->close();
    emit closeRequested();
    // The attribute is read before close(). Without WA_DeleteOnClose, close() only hides the
    // screen and deleteLater disposes of it. With the attribute, close() already deletes it.
    const bool deletes = testAttribute(Qt::WA_DeleteOnClose);
    close();
    if (!deletes)
        deleteLater();
}

void CashierScreen::keyPressEvent(QKeyEvent* event) {
    // Esc cancels only a pending card read; at any other time it goes on to QWidget's handling.
    if (event->key() == Qt::Key_Escape && m_cardTimer->isActive()) {
        m_cardTimer->stop();
        m_cardLabel->setText(cardCaption);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CashierScreen::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release on the card label starts a read and is consumed. Every other event
    // goes on unchanged.
    if (watched == m_cardLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        startCardRead();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- receipt

namespace {

FormField shown(const char* column, const char* name, const char* caption) {
    // Every field made here is read-only, so the cashier can only type into the fields
    // paymentSection declares with another rule.
    return {QLatin1String(column), QLatin1String(name), QString::fromUtf8(caption), FieldRule::ReadOnly};
}

// The order being paid and its card; all read-only.
FormSection orderSection() {
    return {QStringLiteral("维修单信息"),
            {shown("wx_no", "edtwxdh", "维修单号："), shown("cpcode", "edtcp", "车 牌 号："),
             shown("khmc", "edtkhmc", "客户名称："), shown("sjjine", "edtyse", "应收金额："),
             shown("hy_no", "edthyk", "会员卡号："), shown("hykje", "edtkye", "卡 余 额："),
             shown("hyljjf", "edtjf", "卡积分：")}};
}

// What the card pays and the cash left to collect, shown before anything is
// entered; then what the cashier enters: the cash received, invoice type,
// payment method and agent. The amount owed follows the cash received.
FormSection paymentSection() {
    return {QStringLiteral("收款编辑"),
            {shown("kje", "edtkfje", "卡付金额："),
             shown("cash", "edtysxj", "应收现金："),
             {QStringLiteral("khssk"), QStringLiteral("edtsse"), QStringLiteral("实收金额："), FieldRule::Money},
             {QStringLiteral("fplx"), QStringLiteral("cbfplx"), QStringLiteral("发票类型："), FieldRule::Choice},
             shown("khqk", "edtqke", "欠款余额："),
             {QStringLiteral("jsfs"), QStringLiteral("cbfkfs"), QStringLiteral("付款方式："), FieldRule::Choice},
             shown("qkdw", "edtqkdw", "欠款单位："),
             {QStringLiteral("khjbr"), QStringLiteral("edtjbr"), QStringLiteral("客户经办人：")}}};
}

}  // namespace

CashierReceiptDialog::CashierReceiptDialog(QWidget* parent) : FormDialog(parent) {
    setObjectName(QStringLiteral("TCW_sydFrm"));
    setWindowTitle(QStringLiteral("收银单"));
    addSection({QString(), {shown("sy_no", "edtsydh", "收银单号："), shown("sy_date", "edtsyrq", "收银日期：")}});
    QGridLayout* order = addSection(orderSection());
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("Label24"));
    m_notice->setWordWrap(true);
    // The member notice spans four columns of row 4 of the order section, beneath its fields.
    order->addWidget(m_notice, 4, 0, 1, 4);
    addSection(paymentSection());
    // Every edit of 实收金额 recomputes 欠款余额 and 欠款单位.
    ui::on(entry(QStringLiteral("khssk")), &QLineEdit::textChanged, this, [this] { updateOwed(); });

    // Hidden until pay() shows it around the blocking payment call.
    m_wait = new QLabel(QStringLiteral("正在为收银整理数据，请稍后……"), this);
    m_wait->setObjectName(QStringLiteral("Panel3"));
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->hide();
    body()->addWidget(m_wait);
    addButtons(QStringLiteral("BitBtn1"), QStringLiteral("收银"), QStringLiteral("BitBtn2"), QStringLiteral("取消"),
               [this] { pay(); });
}

// The membership card of the order as stored: its balance and rules, and
// the points it will hold after this payment. Sets m_hasCard when the order
// names a card that exists.
qint64 CashierReceiptDialog::loadCard(const QVariantMap& order) {
    // Cleared on every load, so a card from an earlier order never carries over.
    m_hasCard = false;
    // A blank or all-space card number means no card, and no query is made.
    if (order.value(QStringLiteral("hy_no")).toString().trimmed().isEmpty())
        return 0;
    const SqlTable row = cashier::orderCard(dm(), order.value(QStringLiteral("wx_no")).toString());
    if (row.isEmpty())
        return 0;
    m_hasCard = true;
    m_rules = cashier::readCardRules(dm());
    m_balance = row.decimal(0, QStringLiteral("hykje"));
    // splitCardPayment decides how much of the amount due the balance covers; load then divides
    // the rest as cash.
    m_cardPart = cashier::splitCardPayment(m_rules, m_due, m_balance).cardPart;
    // With carryRemainder set no category rule is passed (nullopt); otherwise the rule of the
    // order's flmc category is looked up.
    const cashier::Points earned = cashier::pointsFor(
        m_rules, m_due, row.decimal(0, QStringLiteral("hyye")),
        m_rules.carryRemainder ? std::nullopt
                               : cashier::categoryRule(dm(), order.value(QStringLiteral("flmc")).toString()));
    // The points shown are the card's stored points plus those this payment earns.
    return row.value(0, QStringLiteral("hyljjf")).toLongLong() + earned.points;
}

void CashierReceiptDialog::load(const QVariantMap& order) {
    m_order = order;
    m_due = Decimal::fromVariant(order.value(QStringLiteral("sjjine")));
    // Reset here because loadCard sets m_cardPart only when a card is found; an order without a
    // card pays all in cash.
    m_cardPart = Decimal();
    const qint64 points = loadCard(order);
    // Divided with nothing received, to get the card part and the cash to collect. 实收金额 starts at
    // that cash amount.
    const cashier::Division division = cashier::divide(m_due, m_cardPart, Decimal());
    // A number is drawn at load time, and pay() replaces it with the syNo the payment was written
    // under.
    setText(QStringLiteral("sy_no"), nextDocumentNumber(dm(), QStringLiteral("SY")));
    setText(QStringLiteral("sy_date"), sqltext::dateTimeText(seams::clock().now()));
    for (const char* column : {"wx_no", "cpcode", "khmc"})
        setText(QLatin1String(column), order.value(QLatin1String(column)).toString());
    setText(QStringLiteral("sjjine"), m_due.toString());
    setText(QStringLiteral("kje"), division.cardPart.toString());
    setText(QStringLiteral("cash"), division.cashToCollect.toString());
    setText(QStringLiteral("khssk"), division.cashToCollect.toString());
    setChoices(QStringLiteral("fplx"), codetables::invoiceTypes(dm()));
    setChoices(QStringLiteral("jsfs"), codetables::paymentMethods(dm()));
    ui::hintWhenEmpty(choice(QStringLiteral("fplx")), QStringLiteral("基础信息→发票类型"));
    ui::hintWhenEmpty(choice(QStringLiteral("jsfs")), QStringLiteral("基础信息→结算方式类别"));
    // A member's notice and card fields are shown; without a card they show an empty number and
    // zeros.
    if (m_hasCard) {
        m_notice->setText(QStringLiteral("此客户为会员，点击查看本次结算后，此会员可享受的增值服务。"));
        m_notice->show();
        setText(QStringLiteral("hy_no"), order.value(QStringLiteral("hy_no")).toString().trimmed());
        setText(QStringLiteral("hykje"), m_balance.toString());
        setText(QStringLiteral("hyljjf"), QString::number(points));
    } else {
        m_notice->hide();
        setText(QStringLiteral("hy_no"), QString());
        setText(QStringLiteral("hykje"), QStringLiteral("0"));
        setText(QStringLiteral("hyljjf"), QStringLiteral("0"));
    }
    // Fills 欠款余额 for the prefilled cash, before any typing.
    updateOwed();
}

void CashierReceiptDialog::updateOwed() {
    // Text that does not parse counts as zero received here, while pay() refuses it.
    const Posted<Decimal> received = cashier::receivedAmount(text(QStringLiteral("khssk")));
    const Decimal owed = cashier::divide(m_due, m_cardPart, received ? received.value : Decimal()).owed;
    setText(QStringLiteral("khqk"), owed.toString());
    // 欠款单位 names the customer only when something is owed; at zero or below it is empty.
    setText(QStringLiteral("qkdw"), owed > Decimal() ? m_order.value(QStringLiteral("khmc")).toString() : QString());
}

void CashierReceiptDialog::pay() {
    const QString wxdh = m_order.value(QStringLiteral("wx_no")).toString();
    // An order that already has a receipt is refused before anything else is asked.
    if (cashier::hasReceipt(dm(), wxdh)) {
        seams::inform(cashier::alreadyPaid);
        return;
    }
    // For a card holder who does not answer yes, the card notice from the rules, amount due and
    // balance is shown when there is one. The answer decides only whether that notice appears;
    // m_cardPart is used either way.
    if (m_hasCard && !seams::askYesNo(QStringLiteral("cashier.freeService"),
                                      QStringLiteral("客户本次是否为免费维修业务（如：首保、索赔等免费业务）。"))) {
        const QString notice = cashier::cardNotice(m_rules, m_due, m_balance);
        if (!notice.isEmpty())
            seams::inform(notice);
    }
    const Posted<Decimal> received = cashier::receivedAmount(text(QStringLiteral("khssk")));
    // Unparsable cash is warned about and the dialog stays open for a correction.
    if (!received) {
        seams::warn(received.message);
        return;
    }
    cashier::PaymentDraft d;
    d.wxdh = wxdh;
    d.received = received.value;
    d.cardPart = m_cardPart;
    d.fplx = text(QStringLiteral("fplx"));
    d.jsfs = text(QStringLiteral("jsfs"));
    d.khjbr = text(QStringLiteral("khjbr"));
    d.czy = session::current().czy;
    // checkReceipt checks the draft against the amount due; a refusal shows its message and keeps
    // the dialog open.
    if (Outcome c = cashier::checkReceipt(d, m_due); !c) {
        seams::inform(c.message);
        return;
    }
    m_wait->show();
    // The wait label is painted at once, because cashier::pay blocks the event loop until it
    // returns.
    m_wait->repaint();
    const Posted<cashier::Payment> out = cashier::pay(dm(), d);
    m_wait->hide();
    // A failed payment closes the dialog with reject, so paid() stays false and the screen neither
    // lists again nor prints.
    if (!out) {
        seams::inform(out.message, MessageIcon::Error);
        reject();
        return;
    }
    // The result and the final receipt number are kept before accept, for paid() and payment() to
    // report.
    m_paid = true;
    m_payment = out.value;
    setText(QStringLiteral("sy_no"), out.value.syNo);
    accept();
}

// ---------------------------------------------------------------- port

CardPortDialog::CardPortDialog(QWidget* parent) : FormDialog(parent) {
    setObjectName(QStringLiteral("TCW_dkszFrm"));
    setWindowTitle(QStringLiteral("读卡器端口设置"));
    addSection({.fields = {{"port", "cbdk", "读卡器端口：", FieldRule::Choice}}, .columns = 1});
    // The ports the system offers, or any name typed.
    QComboBox* port = choice(QStringLiteral("port"));
    // Editable, so a port the system does not list can still be typed.
    port->setEditable(true);
    port->addItems(cardreader::availablePorts());
    // Shows the configured port even when it is not among the listed ones.
    port->setCurrentText(cardreader::configuredPort());
    addButtons(QStringLiteral("BitBtn1"), QStringLiteral("确定"), QStringLiteral("BitBtn2"), QStringLiteral("取消"),
               [this] { save(); });
}

void CardPortDialog::save() {
    // Whatever the combo shows, chosen or typed, is stored as it stands.
    cardreader::setConfiguredPort(text(QStringLiteral("port")));
    accept();
}

// ---------------------------------------------------------------- printing

void printPaidOrder(const QString& wxdh, QWidget* parent) {
    // Prints the document that cashier::paidOrderPrint builds for the order, straight to the
    // printer.
    printing::printDocument(dm(), cashier::paidOrderPrint(dm(), wxdh), printing::PrintAction::Print, parent);
}
