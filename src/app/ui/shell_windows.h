#pragma once
// The small windows of the application shell: the start-up splash, the
// explanation window, the screen lock, the "please wait" panel, the stock
// alarm, the permission screen, the parameters screen and the company screen.

#include <QDialog>
#include <QSet>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class SqlTableModel;

// Splash shown while the program starts ("启动说明").
class TXT_bzFrm : public QWidget {
    Q_OBJECT
public:
    explicit TXT_bzFrm(QWidget* parent = nullptr);
};

// "正在处理数据，请稍后……" while a long step runs.
class TXT_waitPanel : public QWidget {
    Q_OBJECT
public:
    explicit TXT_waitPanel(QWidget* parent = nullptr);
};

// The explanation window ("说明"): link to the help document and the switch
// "启动时不显示" (softsetup.rjsm).
class TXT_bzbsmFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_bzbsmFrm(QWidget* parent = nullptr);
};

// The screen lock: hides the program behind the signed-in operator's password.
class TXT_suopingFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_suopingFrm(QWidget* parent = nullptr);
    // Loads the picture; false after the message when it is missing.
    bool prepare();
    bool isLocked() const { return m_locked; }

public slots:
    void unlock();
    void reject() override;   // Esc does not close the lock

private:
    QLineEdit* m_password;
    QLabel* m_picture;
    bool m_locked = true;
};

// The stock alarm list ("库存报警").
class TKC_kcbjFrm : public QDialog {
    Q_OBJECT
public:
    explicit TKC_kcbjFrm(QWidget* parent = nullptr);
    void reload();
    int rowCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableView* m_grid;
    SqlTableModel* m_model;
    QLabel* m_summary;
};

// The permission screen ("权限管理").
class TXT_qxFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_qxFrm(QWidget* parent = nullptr);
    void selectOperator(const QString& xh);
    QSet<QString> checkedKeys() const;
    void setChecked(const QSet<QString>& keys);

public slots:
    void save();

private:
    void loadOperators();
    void loadChecks();
    QTreeWidget* m_operators;
    QTreeWidget* m_keys;
};

// The system parameters ("参数设置").
class TXT_csszFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_csszFrm(QWidget* parent = nullptr);
    void load();

public slots:
    void save();
    void chooseFolder();

private:
    QCheckBox* m_stockAlarm;
    QComboBox* m_closingDay;
    QCheckBox* m_printAndStop;
    QCheckBox* m_backup;
    QWidget* m_backupPanel;
    QLineEdit* m_backupFolder;
    QComboBox* m_colours[3];
    QLineEdit* m_ledgerDays;
};

// The company particulars ("公司信息").
class TXT_qyxxFrm : public QDialog {
    Q_OBJECT
public:
    explicit TXT_qyxxFrm(QWidget* parent = nullptr);
    void load();
    void done(int result) override;

public slots:
    void save();

private:
    QLineEdit* field(const QString& column) const;
    QList<QLineEdit*> m_fields;
};
