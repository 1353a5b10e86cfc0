/*
 * Builds the sign-in dialog and drives it. prepare loads the animation and the operator list and
 * starts or schedules the empty-administrator-password check; login signs in the chosen operator;
 * an administrator sign-in may then open the password change dialog. prepare must run before each
 * showing: it resets the success flag and the password field, and returns false when the picture
 * or the operator table cannot be read.
 */
#include "shell/ui/login_window.h"
#include "app/background_value.h"
#include "app/operators.h"
#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/operator_screens.h"
#include "data/program_folder.h"
#include "data/seams.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

LoginWindow::LoginWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_dlFrm"));
    setWindowTitle(QStringLiteral("准备登陆……"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter);

    m_operators = new QComboBox(this);
    m_operators->setObjectName(QStringLiteral("DBLC"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtmm"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操 作 员："), m_operators);
    form->addRow(QStringLiteral("登陆密码："), m_password);

    m_firstLoginHint = new QLabel(QStringLiteral("初始登录，操作员：管理员，密码：空 "), this);
    m_firstLoginHint->setObjectName(QStringLiteral("labdl"));
    m_firstLoginHint->setStyleSheet(QStringLiteral("color: blue;"));
    // The hint keeps its place while hidden, so the window does not move
    // when the check beside it answers.
    QSizePolicy keepPlace = m_firstLoginHint->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_firstLoginHint->setSizePolicy(keepPlace);
    m_firstLoginHint->hide();
    m_hintCheck = new BackgroundValue(this);
    // A failed check (ok false) keeps the hint hidden, so it appears only when the administrator's
    // password is known to be empty.
    ui::on(m_hintCheck, &BackgroundValue::ready, this,
           [this](const QVariant& empty, bool ok) { m_firstLoginHint->setVisible(ok && empty.toBool()); });
    // The program's version, where the sign-in window of other systems names its platform.
    auto* platform = new QLabel(QStringLiteral("版本 ") + QString::fromLatin1(GARAGE_VERSION_TEXT), this);
    platform->setObjectName(QStringLiteral("lab"));

    auto* loginButton = new QToolButton(this);
    loginButton->setObjectName(QStringLiteral("RzToolButton1"));
    loginButton->setText(QStringLiteral("登录"));
    auto* cancelButton = new QToolButton(this);
    cancelButton->setObjectName(QStringLiteral("RzToolButton2"));
    cancelButton->setText(QStringLiteral("取消"));
    connect(loginButton, &QToolButton::clicked, this, &LoginWindow::login);
    connect(cancelButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginWindow::login);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(platform);
    buttons->addStretch();
    buttons->addWidget(loginButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(form);
    layout->addWidget(m_firstLoginHint);
    layout->addLayout(buttons);
}

bool LoginWindow::prepare(HintCheck hint) {
    m_succeeded = false;
    m_password->clear();
    try {
        const QString gif = programfolder::file(QStringLiteral("jdt.gif"));
        if (!QFileInfo(gif).isFile())
            throw SqlError(gif, QStringLiteral("missing picture"));
        auto* movie = new QMovie(gif, QByteArray(), this);
        m_picture->setMovie(movie);
        movie->start();
        m_firstLoginHint->hide();
        // With OncePainted the check waits for the first paint in paintEvent; otherwise it starts
        // at once.
        m_hintOncePainted = hint == HintCheck::OncePainted;
        if (!m_hintOncePainted)
            startHintCheck();
        const SqlTable all = dm().select(QStringLiteral("select * from czytab"));
        m_operators->clear();
        for (int r = 0; r < all.rowCount(); ++r)
            m_operators->addItem(all.text(r, QStringLiteral("xh")) + QStringLiteral("  ") +
                                     all.text(r, QStringLiteral("czy")),
                                 all.text(r, QStringLiteral("xh")));
        m_operators->setFocus();
        return true;
    } catch (const SqlError&) {
        seams::inform(QStringLiteral("缺失文件，请重新安装后使用。"));
        return false;
    }
}

void LoginWindow::startHintCheck() {
    // The query runs on the background value's thread with the Db handed to it, and ready then
    // carries its bool.
    m_hintCheck->start(dm(), [](const Db& db) { return QVariant(operators::administratorHasEmptyPassword(db)); });
}

void LoginWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!m_hintOncePainted)
        return;
    // The flag is cleared before scheduling so later repaints do not start the check again.
    m_hintOncePainted = false;
    // Queued, so the check's thread starts once this first picture is on the screen.
    QTimer::singleShot(0, this, &LoginWindow::startHintCheck);
}

void LoginWindow::login() {
    // Nothing happens while the list is empty or has no selection.
    if (m_operators->currentIndex() < 0)
        return;
    const operators::SignIn result = operators::signIn(dm(), m_operators->currentData().toString(), m_password->text());
    if (!result.outcome) {
        seams::inform(result.outcome.message);
        // The wrong password stays selected: the next key types it anew.
        m_password->setFocus(Qt::OtherFocusReason);
        m_password->selectAll();
        return;
    }
    // The session takes the operator first because offerAdministratorPassword reads
    // session::current() to decide whether to ask.
    session::signIn(result.op);
    offerAdministratorPassword();
    // m_succeeded is set only here, after the session and the optional password dialog; prepare
    // resets it.
    m_succeeded = true;
    accept();
}

// While the administrator's password is empty anyone at this computer can
// sign in as the administrator: each sign-in of the administrator says so and
// offers to set one (the workshop may decline).
void LoginWindow::offerAdministratorPassword() {
    // Only the administrator is asked, and the empty password is read again from the database at
    // each sign-in rather than taken from the hint check.
    if (session::current().xh != operators::administrator || !operators::administratorHasEmptyPassword(dm()))
        return;
    if (!seams::askYesNo(QStringLiteral("login.setAdministratorPassword"),
                         QStringLiteral("管理员的密码仍为空：任何人都能以管理员身份登录，查看和修改全部数据、"
                                        "权限和系统设置。\n\n现在设置管理员密码吗？"),
                         true))
        return;
    PasswordChangeDialog dialog(this);
    // The dialog's result is not checked, so the sign-in succeeds whether or not a password was
    // set.
    modal::run(dialog);
}
