/*
 * Dialog that loads an operator's granted permission keys as ticks, lets them be changed in bulk
 * or one by one, and saves them back.
 */
#pragma once

#include <QDialog>
#include <QSet>

class QTreeWidget;

// The permission screen ("权限管理").
class PermissionScreen : public QDialog {
    Q_OBJECT
public:
    explicit PermissionScreen(QWidget* parent = nullptr);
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
