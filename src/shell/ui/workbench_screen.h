#pragma once
// The workbench WorkbenchScreen ("工作台"): the first tab after sign-in, a page of
// buttons for the everyday screens. Each button mirrors a main-menu item and
// is enabled only while that item is usable; the notes panel on the right
// can be hidden for good (upred.ini). Above the notes, holders of the
// reports menu see the dashboard of the shop's figures.

#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class WorkbenchDashboard;

class WorkbenchScreen : public QWidget {
    Q_OBJECT
public:
    using ItemTest = std::function<bool(const QString& menuItem)>;
    using ItemRun = std::function<void(const QString& menuItem)>;
    WorkbenchScreen(ItemTest available, ItemRun run, QWidget* parent = nullptr);
    void refreshButtons();
    WorkbenchDashboard* dashboard() const { return m_dashboard; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr const char* defaultButton = "tobwxywcx";  // 维修台账
    void focusDefaultButton();
    ItemTest m_available;
    ItemRun m_run;
    QFrame* m_notes;
    QCheckBox* m_neverShow;
    WorkbenchDashboard* m_dashboard;
};
