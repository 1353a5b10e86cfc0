/*
 * A dialog holding a list of line edits that field() finds by column name, with load(), a save
 * slot and an overridden done().
 */
#pragma once

#include <QDialog>

class QLineEdit;

// The company particulars ("公司信息").
class CompanyInfoScreen : public QDialog {
    Q_OBJECT
public:
    explicit CompanyInfoScreen(QWidget* parent = nullptr);
    void load();
    void done(int result) override;

public slots:
    void save();

private:
    QLineEdit* field(const QString& column) const;
    QList<QLineEdit*> m_fields;
};
