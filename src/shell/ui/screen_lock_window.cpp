/*
 * A modal lock dialog. prepare() sets the lock flag, clears and focuses the password field, then
 * loads the animated picture from the program folder; if the file is absent or unreadable it
 * returns false after showing a message. unlock() runs from either the button or Enter. It checks
 * the typed text against the current session's operator, and only on success clears the flag and
 * accepts. While the flag is set, reject() does nothing, so Esc leaves the dialog open.
 */
#include "shell/ui/screen_lock_window.h"
#include "app/session.h"
#include "app/ui/shell_helpers.h"
#include "data/database.h"
#include "data/program_folder.h"
#include "data/seams.h"
#include "shell/screen_lock.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

using namespace shellui;

ScreenLockWindow::ScreenLockWindow(QWidget* parent) : QDialog(parent, noTitleButtons) {
    setObjectName(QStringLiteral("TXT_suopingFrm"));
    setWindowTitle(QStringLiteral("请输入密码解锁……"));
    setFixedSize(380, 160);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtmm"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* unlockButton = new QPushButton(QStringLiteral("解锁"), this);
    unlockButton->setObjectName(QStringLiteral("SpeedButton1"));
    // Without this the button could act as the dialog's auto-default, so Enter in the field might
    // fire unlock twice: once through returnPressed and once through the button.
    unlockButton->setAutoDefault(false);
    connect(unlockButton, &QPushButton::clicked, this, &ScreenLockWindow::unlock);
    connect(m_password, &QLineEdit::returnPressed, this, &ScreenLockWindow::unlock);
    auto* form = new QFormLayout;
    auto* row = new QHBoxLayout;
    row->addWidget(m_password);
    row->addWidget(unlockButton);
    form->addRow(QStringLiteral("解锁密码："), row);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(form);
}

bool ScreenLockWindow::prepare() {
    // Set again on every prepare, so a dialog that was unlocked earlier is guarded against Esc
    // once more when it is reused.
    m_locked = true;
    m_password->clear();
    m_password->setFocus();
    const QString gif = programfolder::file(QStringLiteral("jdt.gif"));
    // A damaged picture counts as missing: the installation is incomplete.
    auto* movie = QFileInfo(gif).isFile() ? new QMovie(gif, QByteArray(), this) : nullptr;
    // A file that exists but is not a valid animation is treated the same as no file; deleting a
    // null pointer does nothing.
    if (!movie || !movie->isValid()) {
        delete movie;
        seams::inform(QStringLiteral("缺失文件，请重新安装后使用。"));
        return false;
    }
    movie->setScaledSize(QSize(360, 40));
    m_picture->setMovie(movie);
    movie->start();
    return true;
}

void ScreenLockWindow::unlock() {
    const Outcome result = screenlock::checkUnlock(dm(), session::current().xh, m_password->text());
    // On a wrong password the message is shown, the lock stays and the typed text is left in the
    // field.
    if (!result) {
        seams::inform(result.message);
        return;
    }
    m_locked = false;
    accept();
}

void ScreenLockWindow::reject() {
    if (!m_locked)
        QDialog::reject();
}
