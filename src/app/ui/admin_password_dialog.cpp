/*
 * Builds a modal dialog that shows the purpose as a wrapped hint, with a masked password field and
 * OK and Cancel buttons. OK or Enter in the field accepts it and Cancel rejects it. After exec the
 * caller reads password() and checks it.
 */
#include "app/ui/admin_password_dialog.h"
#include "app/ui/dialog_buttons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AdminPasswordDialog::AdminPasswordDialog(const QString& purpose, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AdminPasswordDialog"));
    setWindowTitle(QStringLiteral("管理员确认"));
    auto* hint = new QLabel(purpose, this);
    hint->setObjectName(QStringLiteral("labts"));
    hint->setWordWrap(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtmm"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("管理员密码："), m_password);
    // The object names given here are the names the buttons get.
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定"),
                                                    QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    // Typing the password and pressing Enter is a deliberate answer.
    connect(m_password, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    // Focus starts in the password field, so the administrator can type at once.
    m_password->setFocus();
}

// Returns the text exactly as typed, which may be empty when OK is pressed with nothing entered.
QString AdminPasswordDialog::password() const { return m_password->text(); }
