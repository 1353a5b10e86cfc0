/*
 * Dialog that edits which permission keys one operator holds. The left tree lists operators read
 * from czytab; the right tree lists every key from permissionKeys() as a checkable row, with the
 * bare key stored in column 0's UserRole data. Making an operator current runs loadChecks, which
 * ticks exactly the keys permissions::granted returns for that operator's code. The tool buttons
 * replace the tick set through setChecked, and save passes checkedKeys() to permissionedit::save.
 * The key tree stays hidden until an operator is current and that operator's grants load without
 * an SQL error.
 */
#include "app/ui/permission_screen.h"
#include "app/permission_editing.h"
#include "app/permissions.h"
#include "app/ui/shell_helpers.h"
#include "data/seams.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace shellui;

PermissionScreen::PermissionScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_qxFrm"));
    setWindowTitle(QStringLiteral("权限管理"));
    resize(760, 560);
    auto* tools = new QHBoxLayout;
    // Each button is parented to the dialog and appended to the toolbar row in call order, so the
    // calls below set the buttons' left-to-right order.
    auto tool = [&](const char* name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        tools->addWidget(b);
        return b;
    };
    auto* all = tool("ToolButton2", QStringLiteral("全部选中"));
    auto* none = tool("ToolButton3", QStringLiteral("全部取消"));
    auto* preset = tool("ToolButton5", QStringLiteral("配件权限"));
    auto* saveButton = tool("ToolButton1", QStringLiteral("确定修改"));
    auto* quit = tool("ToolButton4", QStringLiteral("退出设置"));
    tools->addStretch();

    m_operators = new QTreeWidget(this);
    m_operators->setObjectName(QStringLiteral("ListView1"));
    m_operators->setHeaderLabels({QStringLiteral("代码"), QStringLiteral("姓名")});
    m_operators->setRootIsDecorated(false);
    m_operators->setMaximumWidth(220);
    m_keys = new QTreeWidget(this);
    m_keys->setObjectName(QStringLiteral("ListView2"));
    m_keys->setHeaderLabels({QStringLiteral("权限分类"), QStringLiteral("权限名称"), QStringLiteral("权限说明")});
    m_keys->setRootIsDecorated(false);
    for (const PermissionKey& key : permissionKeys()) {
        auto* item = new QTreeWidgetItem(m_keys);
        // The first column shows the key, followed by its group when it has one; for example, key
        // "A" with group "B" reads "A B". The bare key is kept in UserRole, so checkedKeys and
        // setChecked never parse the shown text.
        item->setText(0, key.group.isEmpty() ? key.key : key.key + QStringLiteral(" ") + key.group);
        item->setText(1, key.name);
        item->setText(2, key.description);
        item->setData(0, Qt::UserRole, key.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_keys->header()->resizeSections(QHeaderView::ResizeToContents);
    // The key tree starts hidden and loadChecks shows it only once an operator's ticks are loaded,
    // so no key can be ticked without an operator to save it for.
    m_keys->hide();

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_operators);
    lists->addWidget(m_keys, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(lists, 1);

    // Any change of current operator reloads the ticks from the database, so unsaved ticks made
    // for the previous operator are dropped.
    connect(m_operators, &QTreeWidget::currentItemChanged, this, [this] { loadChecks(); });
    // A click anywhere on the row toggles its check once: the check box itself
    // toggles on its own (the item changes before the click is reported),
    // every other spot of the row (also the key's text) here.
    auto changedByClick = std::make_shared<QTreeWidgetItem*>(nullptr);
    // The three handlers share the marker through the shared_ptr. The callback given to
    // PressWatcher clears it, so a marker left by setChecked or by the keyboard is not taken for
    // this click's own box toggle.
    m_keys->viewport()->installEventFilter(new PressWatcher([changedByClick] { *changedByClick = nullptr; }, m_keys));
    // Records the item whose column 0 check just changed. setChecked also passes through here,
    // which is why the marker must be cleared before a click is judged.
    connect(m_keys, &QTreeWidget::itemChanged, this, [changedByClick](QTreeWidgetItem* item, int column) {
        if (column == 0)
            *changedByClick = item;
    });
    connect(m_keys, &QTreeWidget::itemClicked, this, [changedByClick](QTreeWidgetItem* item, int) {
        // If the box itself already toggled this item, it is left alone. Otherwise the tick is
        // flipped here; for example, a click on the name column of an unticked row ticks it.
        const bool toggledByBox = *changedByClick == item;
        *changedByClick = nullptr;
        if (!toggledByBox)
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // Ticks every defined key, built from the same list that filled the tree.
    connect(all, &QToolButton::clicked, this, [this] {
        QSet<QString> keys;
        for (const PermissionKey& key : permissionKeys())
            keys.insert(key.key);
        setChecked(keys);
    });
    connect(none, &QToolButton::clicked, this, [this] { setChecked({}); });
    // The preset comes from permissionedit::partsPreset given the keys ticked now, and its result
    // replaces the whole tick set.
    connect(preset, &QToolButton::clicked, this, [this] { setChecked(permissionedit::partsPreset(checkedKeys())); });
    connect(saveButton, &QToolButton::clicked, this, &PermissionScreen::save);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    loadOperators();
}

void PermissionScreen::loadOperators() {
    // Column 0 holds xh, the operator code that selectOperator, loadChecks and save rely on;
    // column 1 shows czy.
    m_operators->clear();
    try {
        const SqlTable rows = dm().select(QStringLiteral("select * from czytab"));
        for (int r = 0; r < rows.rowCount(); ++r) {
            auto* item = new QTreeWidgetItem(m_operators);
            item->setText(0, rows.text(r, QStringLiteral("xh")));
            item->setText(1, rows.text(r, QStringLiteral("czy")));
        }
    } catch (const SqlError&) {
        // A failed select leaves the list empty rather than partly filled, and no message is
        // shown.
        m_operators->clear();
    }
}

// A matching code becomes current, which runs loadChecks through currentItemChanged. With no match
// the current operator is unchanged; with duplicate codes the last match wins.
void PermissionScreen::selectOperator(const QString& xh) {
    for (int i = 0; i < m_operators->topLevelItemCount(); ++i)
        if (m_operators->topLevelItem(i)->text(0) == xh)
            m_operators->setCurrentItem(m_operators->topLevelItem(i));
}

void PermissionScreen::loadChecks() {
    QTreeWidgetItem* current = m_operators->currentItem();
    if (!current) {
        // With no current operator the keys are only hidden; their ticks are not cleared.
        m_keys->hide();
        return;
    }
    try {
        // The ticks are set before the tree is shown, so the tree never appears with another
        // operator's ticks. If granted throws, the tree is hidden instead.
        setChecked(permissions::granted(dm(), current->text(0)));
        m_keys->show();
    } catch (const SqlError&) {
        m_keys->hide();
    }
}

// Collects the UserRole key of every ticked row, as an unordered set without duplicates.
QSet<QString> PermissionScreen::checkedKeys() const {
    QSet<QString> keys;
    for (int i = 0; i < m_keys->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_keys->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            keys.insert(item->data(0, Qt::UserRole).toString());
    }
    return keys;
}

void PermissionScreen::setChecked(const QSet<QString>& keys) {
    for (int i = 0; i < m_keys->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_keys->topLevelItem(i);
        // Rows whose key is in the set are ticked and all others unticked. Keys with no row are
        // ignored, so an empty set unticks every row.
        item->setCheckState(0, keys.contains(item->data(0, Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

void PermissionScreen::save() {
    QTreeWidgetItem* current = m_operators->currentItem();
    // With no current operator an empty code is passed to permissionedit::save, and its message is
    // shown either way.
    const QString xh = current ? current->text(0) : QString();
    const Outcome saved = permissionedit::save(dm(), xh, checkedKeys());
    if (saved) {
        // After a successful save the ticks are reset to the keys permissionedit::withGroups
        // returns for the saved set.
        const QStringList stored = permissionedit::withGroups(checkedKeys());
        setChecked(QSet<QString>(stored.begin(), stored.end()));
    }
    seams::inform(saved.message, MessageIcon::Information, permissionedit::caption);
}
