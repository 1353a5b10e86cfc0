#pragma once
// The data-link screen (`TXT_dalinkFrm`, "数据连接设置"): links this
// workstation to the workshop's server database, or takes it back to its
// own embedded file. A new link is tried before it is kept; the program then
// ends so that the next start works on the chosen database only.

#include <QDialog>

class QLineEdit;

class DataLinkScreen : public QDialog {
    Q_OBJECT
public:
    explicit DataLinkScreen(QWidget* parent = nullptr);

public slots:
    void linkServer();   // "设置"
    void useEmbedded();  // "使用本机数据库"

private:
    QLineEdit* m_server;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
};
