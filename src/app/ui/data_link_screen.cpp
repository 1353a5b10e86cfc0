/*
 * Builds the data-link dialog and fills it from the stored link. On 设置 it turns the typed fields
 * into a ServerLink, tries it, keeps it and ends the program. On 使用本机数据库 it switches back to the
 * embedded database after a question and also ends the program. The security list and
 * securityChoices share one order, so a list index maps straight to a LinkSecurity. showLinkState
 * puts the current connection into a status bar pane and leaves any plain-link warning to
 * datalink::warnIfPlain.
 */
#include "app/ui/data_link_screen.h"
#include "app/data_link.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "data/seams.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// The choices of 连接方式, in the order of the list.
constexpr LinkSecurity securityChoices[] = {LinkSecurity::Verify, LinkSecurity::Require, LinkSecurity::Plain};

// Empty when there is no data module or it is not open, so the label stays blank instead of asking
// a closed database for its state.
QString currentStateText() {
    if (!hasDm() || !dm().isOpen())
        return {};
    return QStringLiteral("当前连接：") + datalink::state(dm()).text;
}
}  // namespace

DataLinkScreen::DataLinkScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_dalinkFrm"));
    setWindowTitle(QStringLiteral("数据连接设置"));
    // Makes a line edit owned by the dialog, so Qt deletes it with the dialog, and gives it its
    // object name.
    auto named = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    m_server = named("edtfwq");
    m_server->setPlaceholderText(QStringLiteral("服务器名或服务器IP地址"));
    m_server->setToolTip(QStringLiteral("服务器名或服务器IP地址，端口不是 5432 时写作“地址:端口”"));
    m_database = named("edtsjk");
    m_user = named("edtyh");
    m_password = named("edtmm");
    m_password->setEchoMode(QLineEdit::Password);
    m_security = new QComboBox(this);
    m_security->setObjectName(QStringLiteral("cbljfs"));
    m_security->addItems({QStringLiteral("加密，并验证服务器证书（推荐）"), QStringLiteral("加密"),
                          QStringLiteral("不加密（仅限封闭的内部网络）")});
    m_rootCertificate = named("edtgzs");
    m_rootCertificate->setPlaceholderText(QStringLiteral("工作站信任的根证书文件"));
    m_chooseRoot = new QPushButton(QStringLiteral("选择…"), this);
    m_chooseRoot->setObjectName(QStringLiteral("btngzs"));
    // Kept from becoming the dialog's default button, so Enter in a field does not open the file
    // chooser.
    m_chooseRoot->setAutoDefault(false);
    auto* rootRow = new QHBoxLayout;
    rootRow->addWidget(m_rootCertificate, 1);
    rootRow->addWidget(m_chooseRoot);
    m_state = new QLabel(currentStateText(), this);
    m_state->setObjectName(QStringLiteral("lblljzt"));
    // Plain text, so the state text from the data module is never read as rich text markup.
    m_state->setTextFormat(Qt::PlainText);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("服务器："), m_server);
    form->addRow(QStringLiteral("数据库："), m_database);
    form->addRow(QStringLiteral("用户名："), m_user);
    form->addRow(QStringLiteral("密  码："), m_password);
    form->addRow(QStringLiteral("连接方式："), m_security);
    form->addRow(QStringLiteral("根证书："), rootRow);
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("SpeedButton1"), QStringLiteral("设置"),
                                                    QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    auto* embedded = new QPushButton(QStringLiteral("使用本机数据库"), this);
    embedded->setObjectName(QStringLiteral("SpeedButton3"));
    embedded->setAutoDefault(false);
    // Index 0 puts this button before the stretch that makeDialogButtons adds first, so it stands
    // at the left while 设置 and 取消 stay at the right.
    buttons.row->insertWidget(0, embedded);
    ui::on(buttons.ok, &QPushButton::clicked, this, [this] { linkServer(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::on(embedded, &QPushButton::clicked, this, [this] { useEmbedded(); });
    ui::on(m_chooseRoot, &QPushButton::clicked, this, [this] { chooseRootCertificate(); });
    ui::on(m_security, &QComboBox::currentIndexChanged, this, [this] { securityChosen(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_state);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    const datalink::StoredLink stored = datalink::load();
    // The server field is filled for a complete link or one that has a host; otherwise it stays
    // empty and its placeholder shows.
    if (stored.link.isComplete() || !stored.link.host.isEmpty())
        m_server->setText(datalink::serverText(stored.link));
    m_database->setText(stored.link.database);
    m_user->setText(stored.link.user);
    m_rootCertificate->setText(stored.link.rootCertificate);
    // The list index is the stored security's place in securityChoices; for example, Require gives
    // 1 and the second entry shows.
    m_security->setCurrentIndex(
        int(std::find(std::begin(securityChoices), std::end(securityChoices), stored.link.security) -
            std::begin(securityChoices)));
    // Called directly because setting the index the list already has emits no change signal, so
    // the root certificate fields get their enabled state here for every stored choice.
    securityChosen();
    // The kept password is never shown again: an empty field keeps it.
    m_password->setPlaceholderText(stored.link.password.isEmpty() ? QString() : QStringLiteral("（已保存）"));
}

void DataLinkScreen::securityChosen() {
    // qBound maps an index of -1 (nothing chosen) to 0, the Verify entry; only Verify uses the
    // root certificate, so the field and its button are disabled for the other choices.
    const bool verify = securityChoices[qBound(0, m_security->currentIndex(), 2)] == LinkSecurity::Verify;
    m_rootCertificate->setEnabled(verify);
    m_chooseRoot->setEnabled(verify);
}

void DataLinkScreen::chooseRootCertificate() {
    const QString file =
        seams::fileDialogs().openFileName(QStringLiteral("选择根证书"), m_rootCertificate->text(),
                                          QStringLiteral("证书文件 (*.crt *.pem *.cer);;所有文件 (*)"));
    // A cancelled file dialog gives an empty name, and the field keeps its text.
    if (!file.isEmpty())
        m_rootCertificate->setText(file);
}

ServerLink DataLinkScreen::typedLink() const {
    // parseServer takes the server text (an address, or address:port) with the other fields; the
    // security comes from the list and the certificate path is trimmed.
    ServerLink link = datalink::parseServer(m_server->text(), m_database->text(), m_user->text(), m_password->text());
    link.security = securityChoices[qBound(0, m_security->currentIndex(), 2)];
    link.rootCertificate = m_rootCertificate->text().trimmed();
    // An empty password field stands for the kept password, but only for the same host, port,
    // database and user; for example, changing only the database name sends an empty password
    // instead of the old one.
    if (m_password->text().isEmpty()) {
        const datalink::StoredLink stored = datalink::load();
        if (stored.link.host == link.host && stored.link.port == link.port && stored.link.database == link.database &&
            stored.link.user == link.user)
            link.password = stored.link.password;
    }
    return link;
}

void DataLinkScreen::linkServer() {
    const ServerLink link = typedLink();
    // A plain link asks first; declining leaves the dialog open with the fields as typed.
    if (link.security == LinkSecurity::Plain &&
        !seams::confirm(QStringLiteral("datalink.plain"),
                        QStringLiteral("不加密的连接以明文在网络上传送业务数据，服务器要求时密码也以明文发送："
                                       "同一网络中的其他电脑能看到这些数据，冒充服务器的电脑能拿到密码。\n"
                                       "只在工作站和服务器处于封闭的内部网络中时才这样设置。确定不加密吗？"),
                        QStringLiteral("警告"), MessageIcon::Warning, true))
        return;
    // The link is tried before it is stored, so a link that fails is never kept; either failure
    // shows its message and leaves the dialog open.
    const Outcome tried = datalink::test(link);
    if (!tried) {
        seams::inform(tried.message, MessageIcon::Error);
        return;
    }
    const Outcome kept = datalink::store(link);
    if (!kept) {
        seams::inform(kept.message, MessageIcon::Error);
        return;
    }
    // On success the test's own message is shown, then the dialog closes and the program ends, so
    // the next start opens only the chosen database.
    seams::inform(tried.message);
    accept();
    seams::shell().endProgram();
}

void DataLinkScreen::useEmbedded() {
    if (!seams::confirm(QStringLiteral("datalink.useEmbedded"),
                        QStringLiteral("改为使用本机数据库后，本机将不再使用服务器上的数据。确定吗？")))
        return;
    // Same ending as linkServer: the dialog is accepted, then the program ends, so the next login
    // uses the embedded database.
    datalink::useEmbedded();
    seams::inform(QStringLiteral("已改为使用本机数据库，请重新登陆系统。"));
    accept();
    seams::shell().endProgram();
}

void showLinkState(QStatusBar* bar, Database& db) {
    const datalink::LinkState state = datalink::state(db);
    // The pane is parented to the bar and added at its permanent side; it shows plain text between
    // full-width brackets.
    auto* pane = new QLabel(QStringLiteral("【") + state.text + QStringLiteral("】"), bar);
    pane->setObjectName(QStringLiteral("rzlj"));
    pane->setTextFormat(Qt::PlainText);
    bar->addPermanentWidget(pane);
    // The warning about an unencrypted link is left to datalink::warnIfPlain, which is given the
    // same state.
    datalink::warnIfPlain(db, state);
}
