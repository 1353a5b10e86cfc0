/*
 * Provides the dialogs for gateway settings, the pick-up reminder template, bulk sending, and
 * recipient import. The bulk screen keeps its recipients in a five-column item model whose first
 * column holds check boxes. Search, typed numbers and the import dialog append rows to that model.
 * Sending takes the checked rows, turns them into distinct numbers, checks the marketing product's
 * balance, then sends in batches of 100 behind a progress dialog that can cancel the running call.
 * Each screen reads settings and the template from disk when it needs them, not from another open
 * screen.
 */
#include "sms/ui/sms_screens.h"

#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString notice =
    QStringLiteral("重要说明：禁止发送欺诈、虚假及违反国家法律、法规的内容，一经发现永久封停账户，余额不返还。\n"
                   "单条短信字符限制70字符，超出后自动分为多条发送，短信内容请保持在450字符以内。");

// Names the button so code can find it by object name later, as the import dialog does. The click
// handler is tied to the parent as its context.
QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                    std::function<void()> handler) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Enter belongs to the fields (a typed number is added with it), never
    // to a button of the dialog.
    b->setAutoDefault(false);
    layout->addWidget(b);
    ui::on(b, &QPushButton::clicked, parent, std::move(handler));
    return b;
}

// A length of 0 or less leaves the field's default maximum.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel* noticeLabel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

}  // namespace

// ------------------------------------------------------------ settings

SmsSettingsScreen::SmsSettingsScreen(QWidget* parent) : FormDialog(parent) {
    setObjectName(QStringLiteral("TDX_dxszFrm"));
    setWindowTitle(QStringLiteral("短信设置"));
    addSection({.fields = {{"yhdm", "edtyhdm", "用户编码：", FieldRule::ReadOnly},
                           {"gsmc", "edtgsmc", "公司名称：", FieldRule::Text},
                           {"yhmc", "edtyhmc", "短信账号：", FieldRule::Text},
                           {"yhmm", "edtyhmm", "短信密码：", FieldRule::Text},
                           {"gsjc", "edtgsjc", "公司简称：", FieldRule::Text},
                           {"tzid", "edttzid", "通知代码：", FieldRule::Text},
                           {"yxid", "edtyxid", "营销代码：", FieldRule::Text},
                           {"wgdz", "edtwgdz", "网关地址：", FieldRule::Text}}});
    addSection({.caption = QStringLiteral("短信余额"),
                .fields = {{"tzye", "edttzye", "通知：", FieldRule::ReadOnly},
                           {"yxye", "edtyxye", "营销：", FieldRule::ReadOnly}}});
    entry(QStringLiteral("yhmm"))->setEchoMode(QLineEdit::Password);
    entry(QStringLiteral("gsjc"))->setMaxLength(8);
    entry(QStringLiteral("gsjc"))->setPlaceholderText(QStringLiteral("附加在短信的公司名称（必填，限制8字符内）"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbzt"));
    body()->addWidget(m_status);
    body()->addWidget(noticeLabel(this, notice));
    addButtons(QStringLiteral("btnbc"), QStringLiteral("保存"), QStringLiteral("btnqx"), QStringLiteral("取消"),
               [this] { save(); });
    const sms::Settings s = sms::loadSettings();
    setText(QStringLiteral("yhdm"), QStringLiteral("1001"));
    setText(QStringLiteral("gsmc"), s.gsmc);
    setText(QStringLiteral("yhmc"), s.yhmc);
    setText(QStringLiteral("yhmm"), s.yhmm);
    setText(QStringLiteral("gsjc"), s.gsjc);
    setText(QStringLiteral("tzid"), s.tzid);
    setText(QStringLiteral("yxid"), s.yxid);
    setText(QStringLiteral("wgdz"), s.baseUrl);
    setText(QStringLiteral("tzye"), QStringLiteral("0"));
}

// The balance query runs after the base show, so the dialog is already up while the gateway
// answers. m_asked limits the query to the first showing; the dialog is not asked again when shown
// again.
void SmsSettingsScreen::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (m_asked)
        return;
    m_asked = true;
    ui::guarded([this] { showBalances(); });
}

// Reads the saved settings, not the fields, so unsaved edits are not used. Without account or
// password nothing is asked. Each product is queried separately; a failure leaves its field as it
// was and its message replaces the status. If both fail, the marketing product's message is the
// one shown.
void SmsSettingsScreen::showBalances() {
    const sms::Settings s = sms::loadSettings();
    if (s.yhmc.isEmpty() || s.yhmm.isEmpty())
        return;
    sms::Gateway gateway(s);
    QString status = QStringLiteral("正常获取");
    for (const auto& [product, column] :
         {std::pair{s.tzid, QStringLiteral("tzye")}, {s.yxid, QStringLiteral("yxye")}}) {
        const sms::Answer a = gateway.balance(product);
        if (a.ok)
            setText(column, QString::number(a.number));
        else
            status = a.message;
    }
    m_status->setText(status);
}

// The user code and both balance fields are not saved. saveSettings refuses while any of the six
// fields or the address is empty, and its message is shown in either case.
void SmsSettingsScreen::save() {
    sms::Settings s;
    s.gsmc = text(QStringLiteral("gsmc"));
    s.yhmc = text(QStringLiteral("yhmc"));
    s.yhmm = text(QStringLiteral("yhmm"));
    s.gsjc = text(QStringLiteral("gsjc"));
    s.tzid = text(QStringLiteral("tzid"));
    s.yxid = text(QStringLiteral("yxid"));
    s.baseUrl = text(QStringLiteral("wgdz"));
    const Outcome o = sms::saveSettings(s);
    seams::inform(o.message);
}

// ------------------------------------------------------------ template

SmsTemplateScreen::SmsTemplateScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TDX_jhdxFrm"));
    setWindowTitle(QStringLiteral("短信模板"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("   客户提车提醒设置   "), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("当前模板："), this), 1, 0);
    m_current = lineEdit(this, "edtdqmb");
    m_current->setReadOnly(true);
    // Shows the template exactly as saved, which may be empty. The edit box below starts empty and
    // is read-only, so it changes only through the buttons.
    m_current->setText(sms::loadTemplate());
    layout->addWidget(m_current, 1, 1);
    m_edited = new QPlainTextEdit(this);
    m_edited->setObjectName(QStringLiteral("memmb"));
    m_edited->setReadOnly(true);
    layout->addWidget(m_edited, 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("补充内容："), this), 3, 0);
    m_extra = lineEdit(this, "edtbc", 300);
    layout->addWidget(m_extra, 3, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons, 4, 0, 1, 2);
    button(this, buttons, "btnxt", "恢复为系统模版", [this] { m_edited->setPlainText(sms::systemTemplate()); });
    button(this, buttons, "btntj", "添加到模板", [this] {
        // Appends the trimmed extra text directly, with no separator, then cuts the result to 300
        // characters. For example, 290 characters plus 20 keeps the first 300.
        m_edited->setPlainText((m_edited->toPlainText().trimmed() + m_extra->text().trimmed()).left(300));
    });
    button(this, buttons, "btnqk", "清空", [this] { m_edited->clear(); });
    button(this, buttons, "btnbc", "保存到模板", [this] { save(); });
    button(this, buttons, "btntc", "退出", [this] { reject(); });
}

// Saves the edit box as it stands, including an empty text after clearing. The current-template
// field is not refreshed after saving.
void SmsTemplateScreen::save() {
    if (!seams::confirm(QStringLiteral("sms.saveTemplate"), QStringLiteral("确定保存模板吗？"), QStringLiteral("警告")))
        return;
    const Outcome o = sms::saveTemplate(m_edited->toPlainText());
    seams::inform(o.message, MessageIcon::Warning);
}

// ------------------------------------------------------------ bulk sending

namespace {
// Indexes match the header labels and the item order used by addRecipients.
enum Column { Selected, Name, Contact, Phone, Handset };
}

BulkSmsScreen::BulkSmsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TDX_dxqfFrm"));
    setWindowTitle(QStringLiteral("短信群发"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    layout->addLayout(filters);
    filters->addWidget(new QLabel(QStringLiteral("客户名称："), this));
    filters->addWidget(m_customer = lineEdit(this, "edtkhmc"));
    filters->addWidget(new QLabel(QStringLiteral("联系人："), this));
    filters->addWidget(m_contact = lineEdit(this, "edtlxr"));
    button(this, filters, "btncx", "查询", [this] { search(); });
    button(this, filters, "btnlr", "录入", [this] {
        m_number->clear();
        m_entryPanel->show();
        m_number->setFocus();
    });
    button(this, filters, "btnsc", "删除", [this] { removeSelected(); });
    button(this, filters, "btndr", "导入", [this] { import(); });
    button(this, filters, "btndc", "导出", [this] {
        if (rowCount() > 0)
            exportGridWithDialog(m_grid, QStringLiteral("短信客户"));
    });

    m_entryPanel = new QWidget(this);
    auto* entry = new QHBoxLayout(m_entryPanel);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("电话号码："), m_entryPanel));
    entry->addWidget(m_number = lineEdit(m_entryPanel, "edtdhhm", 11));
    entry->addWidget(new QLabel(QStringLiteral("录入号码回车，添加到列表"), m_entryPanel));
    button(m_entryPanel, entry, "btngb", "关闭", [this] { m_entryPanel->hide(); });
    ui::on(m_number, &QLineEdit::returnPressed, this, [this] { addTyped(); });
    m_entryPanel->hide();
    layout->addWidget(m_entryPanel);

    m_rows = new QStandardItemModel(0, 5, this);
    m_rows->setHorizontalHeaderLabels({QStringLiteral("全选"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
                                       QStringLiteral("联系电话"), QStringLiteral("联系手机")});
    m_grid = makeReadOnlyGrid(this, m_rows, QStringLiteral("DBGrid1"));
    layout->addWidget(m_grid, 1);
    // Clicking the check column's header toggles all rows. The header caption then flips between
    // select all and clear all.
    ui::on(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == Selected)
            setAllSelected(!m_allSelected);
    });
    // A click anywhere in the check cell flips its state, not only a click on the box itself.
    ui::on(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != Selected)
            return;
        QStandardItem* item = m_rows->item(index.row(), Selected);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    auto* message = new QGridLayout;
    layout->addLayout(message);
    message->addWidget(new QLabel(QStringLiteral("短信内容："), this), 0, 0);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memnr"));
    m_text->setMaximumHeight(70);
    message->addWidget(m_text, 0, 1);
    m_sentNumbers = new QPlainTextEdit(this);
    m_sentNumbers->setObjectName(QStringLiteral("memhm"));
    m_sentNumbers->setReadOnly(true);
    m_sentNumbers->setMaximumHeight(70);
    message->addWidget(m_sentNumbers, 0, 2);
    message->addWidget(new QLabel(QStringLiteral("短信签名："), this), 1, 0);
    m_signature = lineEdit(this, "edtqm", 8);
    // Filled with the saved signature from the settings and held to the same 8 characters; edits
    // here are used for this send only.
    m_signature->setText(sms::loadSettings().gsjc);
    message->addWidget(m_signature, 1, 1);
    message->addWidget(new QLabel(QStringLiteral("签名8个汉字内，英文算一个字符"), this), 1, 2);
    layout->addWidget(noticeLabel(this, notice));

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbzt"));
    bottom->addWidget(m_status, 1);
    bottom->addWidget(new QLabel(QStringLiteral("发送时自动过滤重复手机号"), this));
    button(this, bottom, "btnfs", "发送", [this] { send(); });
    button(this, bottom, "btntc", "退出", [this] { reject(); });
    resize(900, 600);
}

int BulkSmsScreen::rowCount() const { return m_rows->rowCount(); }

void BulkSmsScreen::search() {
    // Clears every row first, including typed and imported ones, before adding the search result.
    m_rows->removeRows(0, m_rows->rowCount());
    addRecipients(sms::findRecipients(dm(), m_customer->text(), m_contact->text()));
    m_status->setText(QStringLiteral("查询到客户记录数：%1 条。").arg(rowCount()));
}

void BulkSmsScreen::addRecipients(const QList<sms::Recipient>& rows) {
    for (const sms::Recipient& r : rows) {
        auto* check = new QStandardItem;
        check->setCheckable(true);
        // New rows follow the select-all state, so rows added after selecting all arrive checked.
        check->setCheckState(m_allSelected ? Qt::Checked : Qt::Unchecked);
        m_rows->appendRow({check, new QStandardItem(r.khmc), new QStandardItem(r.lxr1), new QStandardItem(r.lxphone1),
                           new QStandardItem(r.handset1)});
    }
}

void BulkSmsScreen::addTyped() {
    const QString number = m_number->text().trimmed();
    // Only exactly 11 characters after trimming are accepted; digits are not checked. If rejected,
    // the text stays in the field for correction.
    if (number.size() != 11)
        return;
    // Only the phone column is compared, so a number already listed as a handset is still added.
    // numbersOf removes the duplicate at send time.
    for (int r = 0; r < rowCount(); ++r)
        if (m_rows->item(r, Phone)->text().trimmed() == number)
            return;
    addRecipients({sms::Recipient{{}, {}, number, {}}});
    m_number->clear();
    m_number->setFocus();
}

void BulkSmsScreen::setAllSelected(bool on) {
    m_allSelected = on;
    for (int r = 0; r < rowCount(); ++r)
        m_rows->item(r, Selected)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_rows->setHeaderData(Selected, Qt::Horizontal, on ? QStringLiteral("全消") : QStringLiteral("全选"));
    // Moves the current cell to the first row's name, off the check column.
    if (rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, Name));
}

// Rebuilt from the cell text, so rows that were typed or imported carry empty name fields.
QList<sms::Recipient> BulkSmsScreen::selected() const {
    QList<sms::Recipient> out;
    for (int r = 0; r < rowCount(); ++r)
        if (m_rows->item(r, Selected)->checkState() == Qt::Checked)
            out << sms::Recipient{m_rows->item(r, Name)->text(), m_rows->item(r, Contact)->text(),
                                  m_rows->item(r, Phone)->text(), m_rows->item(r, Handset)->text()};
    return out;
}

void BulkSmsScreen::removeSelected() {
    if (selected().isEmpty()) {
        seams::inform(QStringLiteral("请选择要删除的客户。"));
        return;
    }
    // Walks from the bottom so removing a row does not shift rows still to be visited.
    for (int r = rowCount() - 1; r >= 0; --r)
        if (m_rows->item(r, Selected)->checkState() == Qt::Checked)
            m_rows->removeRow(r);
}

void BulkSmsScreen::import() {
    RecipientsImportDialog dialog(this);
    // Imported rows are appended to the rows already listed, not put in their place.
    if (modal::run(dialog) == QDialog::Accepted)
        addRecipients(dialog.recipients());
}

// Order of steps: recipients and text must exist, the marketing product must have credit, and only
// then are numbers built and sent. A failed check returns before any number is shown.
void BulkSmsScreen::send() {
    const QList<sms::Recipient> to = selected();
    if (to.isEmpty()) {
        seams::inform(sms::msg::noRecipients());
        return;
    }
    if (m_text->toPlainText().trimmed().isEmpty()) {
        seams::inform(sms::msg::noText());
        return;
    }
    const sms::Settings settings = sms::loadSettings();
    sms::Gateway gateway(settings);
    if (const Outcome c = sms::checkCredit(gateway.balance(settings.yxid)); !c) {
        // When the failure is something other than no credit, the no-credit hint is appended below
        // its message.
        seams::inform(c.message == sms::msg::noCredit() ? c.message
                                                        : c.message + QStringLiteral("\n") + sms::msg::noCredit());
        return;
    }
    const QStringList numbers = sms::numbersOf(to);
    // Shows the distinct numbers actually sent to, so a checked number listed twice appears once.
    m_sentNumbers->setPlainText(numbers.join(QLatin1Char(',')));
    QProgressDialog progress(QStringLiteral("正在发送短信……"), QStringLiteral("取消"), 0, int(numbers.size()), this);
    progress.setObjectName(QStringLiteral("pbfs"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Ends the gateway call already running. The progress callback also returns false once
    // canceled, so no further batch starts.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&gateway] { gateway.cancel(); });
    const sms::BulkResult r =
        sms::sendInBatches(gateway, settings.yxid, numbers, sms::signedText(m_text->toPlainText(), m_signature->text()),
                           100, [&progress](int done, int) {
                               progress.setValue(done);
                               // Sending runs on this thread, so events must be processed here for
                               // the cancel click to register between batches.
                               QApplication::processEvents();
                               return !progress.wasCanceled();
                           });
    progress.reset();
    // For example, 250 numbers where two batches are accepted and the third refused gives 200 sent
    // and 50 not sent, followed by the last refusal or the cancelled message.
    if (r.failed == 0 && !r.cancelled)
        seams::inform(sms::msg::sent());
    else
        seams::inform(QStringLiteral("已发送 %1 个号码，未发送 %2 个号码。%3")
                          .arg(r.sent)
                          .arg(int(numbers.size()) - r.sent)
                          .arg(r.cancelled ? sms::msg::cancelled() : r.message));
}

// ------------------------------------------------------------ import

RecipientsImportDialog::RecipientsImportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TxxdrFrm"));
    setWindowTitle(QStringLiteral("导入短信客户"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(QStringLiteral("文件："), this));
    row->addWidget(m_file = lineEdit(this, "edtwj"));
    m_file->setReadOnly(true);
    button(this, row, "btnxz", "选择文件", [this] { chooseFile(); });
    m_found = new QLabel(
        QStringLiteral("Excel 表首行为“客户名称、联系人、联系电话、联系手机”，或每行一个手机号码的文本文件。"), this);
    m_found->setObjectName(QStringLiteral("lbsl"));
    m_found->setWordWrap(true);
    layout->addWidget(m_found);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    QPushButton* take = button(this, buttons, "btndr", "导入", [this] { accept(); });
    // Stays disabled until a file has been read successfully.
    take->setEnabled(false);
    button(this, buttons, "btnqx", "取消", [this] { reject(); });
}

// An empty path means the file dialog was cancelled. A failed read keeps the previously chosen
// file and its rows, and leaves the import button as it was.
void RecipientsImportDialog::chooseFile() {
    const QString path = seams::fileDialogs().openFileName(QStringLiteral("导入短信客户"), QString(),
                                                           QStringLiteral("Excel 或文本 (*.xls *.xlsx *.txt *.csv)"));
    if (path.isEmpty())
        return;
    const Posted<QList<sms::Recipient>> read = sms::readRecipients(path);
    if (!read) {
        seams::inform(read.message);
        return;
    }
    m_file->setText(path);
    m_read = read.value;
    m_found->setText(QStringLiteral("找到号码：%1 个。").arg(m_read.size()));
    // Found by the object name given in the constructor.
    findChild<QPushButton*>(QStringLiteral("btndr"))->setEnabled(true);
}
