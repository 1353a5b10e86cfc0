#pragma once
// The data-link screen (`TXT_dalinkFrm`, "数据连接设置"): links this
// workstation to the workshop's server database, or takes it back to its
// own embedded file. A new link is tried before it is kept; the program then
// ends so that the next start works on the chosen database only. The screen
// shows what the current connection is (local file, encrypted or not) and
// how the link is protected; an unencrypted link is kept only after the
// person confirms a warning.

#include "data/database.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class DataLinkScreen : public QDialog {
    Q_OBJECT
public:
    explicit DataLinkScreen(QWidget* parent = nullptr);

public slots:
    void linkServer();             // "设置"
    void useEmbedded();            // "使用本机数据库"
    void chooseRootCertificate();  // "选择…"

private:
    ServerLink typedLink() const;
    void securityChosen();

    QLineEdit* m_server;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QComboBox* m_security;
    QLineEdit* m_rootCertificate;
    QPushButton* m_chooseRoot;
    QLabel* m_state;
};

// Shows the data module's connection (local file, server link encrypted or
// not) in the main window's status bar, and warns once when an unencrypted
// link reaches the server over the network.
void showLinkState(QStatusBar* bar, Database& db);
