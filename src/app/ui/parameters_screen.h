/*
 * Declares the parameters dialog: load fills its controls from storage, and the save and
 * chooseFolder slots are wired to its buttons.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The system parameters ("参数设置").
class ParametersScreen : public QDialog {
    Q_OBJECT
public:
    explicit ParametersScreen(QWidget* parent = nullptr);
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
