#pragma once
// The text-message screens of the menu 短信管理, each modal:
// SmsSettingsScreen (`TDX_dxszFrm`, "短信设置") keeps the gateway account
// (the password masked, kept in the secret store) and shows both balances;
// SmsTemplateScreen (`TDX_jhdxFrm`, "短信模板") edits the pick-up reminder;
// BulkSmsScreen (`TDX_dxqfFrm`, "短信群发") lists recipients in the screen's
// own memory (found by customer, typed, or imported through
// RecipientsImportDialog `TxxdrFrm`) and sends in batches with a progress
// bar that can be cancelled.

#include "app/ui/form_dialog.h"
#include "sms/sms_recipients.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;
class QWidget;

class SmsSettingsScreen : public FormDialog {
    Q_OBJECT
public:
    explicit SmsSettingsScreen(QWidget* parent = nullptr);
    void save();  // "保存"
    // Asks the gateway for both balances and shows them.
    void showBalances();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_status;
    bool m_asked = false;
};

class SmsTemplateScreen : public QDialog {
    Q_OBJECT
public:
    explicit SmsTemplateScreen(QWidget* parent = nullptr);
    void save();  // "保存到模板"

private:
    QLineEdit* m_current;
    QPlainTextEdit* m_edited;
    QLineEdit* m_extra;
};

class BulkSmsScreen : public QDialog {
    Q_OBJECT
public:
    explicit BulkSmsScreen(QWidget* parent = nullptr);
    void search();                                          // "查询"
    void addRecipients(const QList<sms::Recipient>& rows);  // the import's and typed rows
    void addTyped();                                        // Enter in the number field
    void removeSelected();                                  // "删除"
    void import();                                          // "导入"
    void send();                                            // "发送"
    void setAllSelected(bool on);
    QList<sms::Recipient> selected() const;
    int rowCount() const;

private:
    QStandardItemModel* m_rows;
    QTableView* m_grid;
    QLineEdit* m_customer;
    QLineEdit* m_contact;
    QLineEdit* m_number;
    QWidget* m_entryPanel;
    QPlainTextEdit* m_text;
    QLineEdit* m_signature;
    QPlainTextEdit* m_sentNumbers;
    QLabel* m_status;
    bool m_allSelected = false;
};

// 导入: a file of recipients (a spreadsheet or plain text of numbers),
// shown before it is taken.
class RecipientsImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecipientsImportDialog(QWidget* parent = nullptr);
    void chooseFile();
    QList<sms::Recipient> recipients() const { return m_read; }

private:
    QLineEdit* m_file;
    QLabel* m_found;
    QList<sms::Recipient> m_read;
};
