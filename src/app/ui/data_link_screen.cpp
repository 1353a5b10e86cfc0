#include "app/ui/data_link_screen.h"
#include "app/data_link.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "data/seams.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DataLinkScreen::DataLinkScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_dalinkFrm"));
    setWindowTitle(QStringLiteral("数据连接设置"));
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
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("服务器："), m_server);
    form->addRow(QStringLiteral("数据库："), m_database);
    form->addRow(QStringLiteral("用户名："), m_user);
    form->addRow(QStringLiteral("密  码："), m_password);
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("SpeedButton1"), QStringLiteral("设置"),
                                                    QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    auto* embedded = new QPushButton(QStringLiteral("使用本机数据库"), this);
    embedded->setObjectName(QStringLiteral("SpeedButton3"));
    embedded->setAutoDefault(false);
    buttons.row->insertWidget(0, embedded);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { ui::guarded([this] { linkServer(); }); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(embedded, &QPushButton::clicked, this, [this] { ui::guarded([this] { useEmbedded(); }); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    const datalink::StoredLink stored = datalink::load();
    if (stored.link.isComplete() || !stored.link.host.isEmpty())
        m_server->setText(datalink::serverText(stored.link));
    m_database->setText(stored.link.database);
    m_user->setText(stored.link.user);
    // The kept password is never shown again: an empty field keeps it.
    m_password->setPlaceholderText(stored.link.password.isEmpty() ? QString() : QStringLiteral("（已保存）"));
}

void DataLinkScreen::linkServer() {
    ServerLink link = datalink::parseServer(m_server->text(), m_database->text(), m_user->text(), m_password->text());
    if (m_password->text().isEmpty()) {
        const datalink::StoredLink stored = datalink::load();
        if (stored.link.host == link.host && stored.link.port == link.port && stored.link.database == link.database &&
            stored.link.user == link.user)
            link.password = stored.link.password;
    }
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
    seams::inform(tried.message);
    accept();
    seams::shell().endProgram();
}

void DataLinkScreen::useEmbedded() {
    if (!seams::confirm(QStringLiteral("datalink.useEmbedded"),
                        QStringLiteral("改为使用本机数据库后，本机将不再使用服务器上的数据。确定吗？")))
        return;
    datalink::useEmbedded();
    seams::inform(QStringLiteral("已改为使用本机数据库，请重新登陆系统。"));
    accept();
    seams::shell().endProgram();
}
