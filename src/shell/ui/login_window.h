#pragma once
// The sign-in window: pick an operator, type the password, "登录".

#include <QDialog>

class BackgroundValue;
class QComboBox;
class QLineEdit;
class QLabel;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr);
    // When the check behind the first-login hint starts: at once, or once
    // the window has been painted, so that its thread (a deliberately slow
    // password check that takes memory and a core) does not hold up the
    // window's first picture.
    enum class HintCheck { Now, OncePainted };
    // Loads the operators and the picture; false (after the message) when a
    // file is missing, and the program must end.
    bool prepare(HintCheck hint = HintCheck::Now);
    bool loginSucceeded() const { return m_succeeded; }

public slots:
    void login();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startHintCheck();
    void offerAdministratorPassword();
    QComboBox* m_operators;
    QLineEdit* m_password;
    QLabel* m_firstLoginHint;
    QLabel* m_picture;
    // Whether the administrator's password is empty is a deliberately slow
    // password check: it runs beside the window, which shows at once.
    BackgroundValue* m_hintCheck;
    bool m_hintOncePainted = false;
    bool m_succeeded = false;
};
