/*
 * Builds the shell's small windows: a frameless splash and wait panel, the start-up explanation,
 * the screen lock, the stock alarm list, operator permission editing, system parameters and
 * company details. Most of them read their data through dm() when built or shown, write back
 * through helpers such as parameters, permissionedit, screenlock and company, and report results
 * with seams::inform. When loading raises SqlError, the stock alarm, permission, parameter and
 * company windows fall back to empty or default content. File-local copies of the button maker,
 * the press watcher and the title-only window flags serve these dialogs.
 */
#include "app/ui/shell_windows.h"
#include "app/color_text.h"
#include "app/desktop_tools.h"
#include "app/parameters.h"
#include "app/permission_editing.h"
#include "app/permissions.h"
#include "app/screen_lock.h"
#include "app/session.h"
#include "app/stock_alarm.h"
#include "app/ui/grid_export.h"
#include "app/ui/input_rules.h"
#include "data/program_folder.h"
#include "data/seams.h"
#include "data/table_model.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
// Auto-default is off, so a focused button here does not become the default button that Enter
// presses.
QPushButton* addButton(QBoxLayout* layout, QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    if (name)
        button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// Reports every mouse press on the watched widget.
class PressWatcher : public QObject {
public:
    PressWatcher(std::function<void()> onPress, QObject* parent) : QObject(parent), m_onPress(std::move(onPress)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            m_onPress();
        // Returns the base result, so the press still reaches the widget and its normal handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPress;
};

// A title with no title-bar buttons, so these dialogs close through their own buttons or keys.
constexpr Qt::WindowFlags noTitleButtons =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}  // namespace

// ---------------------------------------------------------------- splash

TXT_bzFrm::TXT_bzFrm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TXT_bzFrm"));
    setWindowTitle(QStringLiteral("启动说明"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Zorvane汽车维修（含配件零售）管理系统 （免费版）\n\n正在启动，请稍候……"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    setStyleSheet(QStringLiteral("background:#f4f7fb; border:1px solid #7a9cc6;"));
    resize(380, 140);
}

// A frameless dialog-type window with a single centered text and no buttons.
TXT_waitPanel::TXT_waitPanel(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("panwait"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("正在处理数据，请稍后……"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    resize(260, 60);
}

// ---------------------------------------------------------------- explanation

TXT_bzbsmFrm::TXT_bzbsmFrm(QWidget* parent) : QDialog(parent, noTitleButtons) {
    setObjectName(QStringLiteral("TXT_bzbsmFrm"));
    setWindowTitle(QStringLiteral("说明"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Zorvane汽车维修（含配件零售）管理系统 （免费版）\n\n"
        "维修接待、派工、领料、结算收银，配件进货、销售、库存管理，\n"
        "以及客户回访、报表统计等功能，一套软件全部完成。\n\n"
        "首次使用请先在“基础信息”中建立仓库、产地、维修单分类和工时标准。"), this);
    layout->addWidget(text);
    auto* link = new QLabel(QStringLiteral("<a href=\"help\">点此查看帮助</a>"), this);
    link->setObjectName(QStringLiteral("labhelp"));
    // A failed open shows the outcome's message; a successful one shows nothing.
    connect(link, &QLabel::linkActivated, this, [] {
        const Outcome opened = desktop::openProgramDocument(desktop::helpDocument);
        if (!opened)
            seams::inform(opened.message);
    });
    layout->addWidget(link);
    auto* row = new QHBoxLayout;
    auto* hide = new QCheckBox(QStringLiteral("启动时不显示"), this);
    hide->setObjectName(QStringLiteral("CheckBox1"));
    // The box is the inverse of the parameter: ticked means the explanation is not shown at start.
    hide->setChecked(!parameters::showExplanationAtStart(dm()));
    // Connected to clicked, which only a user action emits, so the setChecked above does not write
    // back. Each click saves at once; a failed save only informs, and the box keeps its new state.
    connect(hide, &QCheckBox::clicked, this, [](bool ticked) {
        try {
            parameters::setShowExplanationAtStart(dm(), !ticked);
        } catch (const SqlError&) {
            seams::inform(QStringLiteral("设置保存失败。"), MessageIcon::Error);
        }
    });
    row->addWidget(hide);
    row->addStretch();
    auto* close = addButton(row, this, "SpeedButton1", QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(row);
}

// ---------------------------------------------------------------- lock

TXT_suopingFrm::TXT_suopingFrm(QWidget* parent) : QDialog(parent, noTitleButtons) {
    setObjectName(QStringLiteral("TXT_suopingFrm"));
    setWindowTitle(QStringLiteral("请输入密码解锁……"));
    setFixedSize(380, 160);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtmm"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* unlockButton = new QPushButton(QStringLiteral("解锁"), this);
    unlockButton->setObjectName(QStringLiteral("SpeedButton1"));
    unlockButton->setAutoDefault(false);
    // The button and Enter in the password field both try to unlock.
    connect(unlockButton, &QPushButton::clicked, this, &TXT_suopingFrm::unlock);
    connect(m_password, &QLineEdit::returnPressed, this, &TXT_suopingFrm::unlock);
    auto* form = new QFormLayout;
    auto* row = new QHBoxLayout;
    row->addWidget(m_password);
    row->addWidget(unlockButton);
    form->addRow(QStringLiteral("解锁密码："), row);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(form);
}

// m_locked is set before anything else, so the dialog refuses to be rejected from here on, even
// when false is returned because the picture is missing.
bool TXT_suopingFrm::prepare() {
    m_locked = true;
    m_password->clear();
    m_password->setFocus();
    const QString gif = programfolder::file(QStringLiteral("jdt.gif"));
    // A damaged picture counts as missing: the installation is incomplete.
    auto* movie = QFileInfo(gif).isFile() ? new QMovie(gif, QByteArray(), this) : nullptr;
    if (!movie || !movie->isValid()) {
        // Deleted here because the movie is parented to the dialog and would otherwise stay until
        // the dialog is destroyed.
        delete movie;
        seams::inform(QStringLiteral("缺失文件，请重新安装后使用。"));
        return false;
    }
    movie->setScaledSize(QSize(360, 40));
    m_picture->setMovie(movie);
    movie->start();
    return true;
}

void TXT_suopingFrm::unlock() {
    // Checks the typed password for the current session's operator; on failure the message is
    // shown and the dialog stays locked.
    const Outcome result = screenlock::checkUnlock(dm(), session::current().xh, m_password->text());
    if (!result) {
        seams::inform(result.message);
        return;
    }
    // Cleared so that later rejects of this dialog close it normally.
    m_locked = false;
    accept();
}

// QDialog routes Esc and window closing through reject; while locked they are ignored, so only a
// correct password leaves.
void TXT_suopingFrm::reject() {
    if (!m_locked)
        QDialog::reject();
}

// ---------------------------------------------------------------- stock alarm

TKC_kcbjFrm::TKC_kcbjFrm(QWidget* parent) : QDialog(parent, noTitleButtons) {
    setObjectName(QStringLiteral("TKC_kcbjFrm"));
    setWindowTitle(QStringLiteral("库存报警"));
    // Modeless, so the main window stays usable while the alarm list is open.
    setModal(false);
    setFixedSize(760, 420);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("库 存 报 警"), this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAlignment(Qt::AlignCenter);
    // The header font is six points larger than the default and bold.
    QFont big = header->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    header->setFont(big);
    layout->addWidget(header);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSortingEnabled(true);
    m_model = new SqlTableModel(this);
    m_model->setCaptions({{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                          {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                          {QStringLiteral("parea"), QStringLiteral("产地")},
                          {QStringLiteral("qty"), QStringLiteral("当前数量")},
                          {QStringLiteral("chexing"), QStringLiteral("车型")},
                          {QStringLiteral("chexi"), QStringLiteral("车系")},
                          {QStringLiteral("kfname"), QStringLiteral("仓库")}});
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    auto* exportButton = addButton(bottom, this, "spbqjbj", QStringLiteral("导出"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lbqjbj"));
    bottom->addWidget(m_summary, 1);
    auto* quit = addButton(bottom, this, "SpeedButton1", QStringLiteral("退出"));
    layout->addLayout(bottom);
    // Export only runs when the list has rows; on an empty list the button does nothing.
    connect(exportButton, &QPushButton::clicked, this, [this] {
        if (m_model->rowCount() > 0)
            exportGridWithDialog(m_grid);
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
}

void TKC_kcbjFrm::reload() {
    SqlTable rows;
    try {
        // A failed query gives an empty table, so the grid empties and the summary is built from
        // zero rows.
        rows = stockalarm::rows(dm());
    } catch (const SqlError&) {
        rows = SqlTable();
    }
    // Column order of the list: code, name, origin, quantity, model, series, warehouse.
    SqlTable shown;
    shown.columns = {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("parea"), QStringLiteral("qty"),
                     QStringLiteral("chexing"), QStringLiteral("chexi"), QStringLiteral("kfname")};
    // Copies just the seven listed columns, in that order, from each result row into the table the
    // grid shows.
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        for (const QString& column : shown.columns)
            row << rows.value(r, column);
        shown.rows << row;
    }
    m_model->setTable(shown);
    m_grid->resizeColumnsToContents();
    m_summary->setText(stockalarm::summary(shown.rowCount()));
}

int TKC_kcbjFrm::rowCount() const { return m_model->rowCount(); }

// Reloaded on every show, so each opening reflects the current stock.
void TKC_kcbjFrm::showEvent(QShowEvent* event) {
    reload();
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------- permissions

TXT_qxFrm::TXT_qxFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_qxFrm"));
    setWindowTitle(QStringLiteral("权限管理"));
    resize(760, 560);
    auto* tools = new QHBoxLayout;
    // Captures the toolbar row by reference and adds each tool button to it in order of creation.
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
    // One checkable item per permission key. Column 0 shows the key followed by its group, while
    // UserRole holds the bare key, so checkedKeys and setChecked compare keys only. A key "A1" in
    // group "X" shows "A1 X" but is stored as "A1".
    for (const PermissionKey& key : permissionKeys()) {
        auto* item = new QTreeWidgetItem(m_keys);
        item->setText(0, key.group.isEmpty() ? key.key : key.key + QStringLiteral(" ") + key.group);
        item->setText(1, key.name);
        item->setText(2, key.description);
        item->setData(0, Qt::UserRole, key.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_keys->header()->resizeSections(QHeaderView::ResizeToContents);
    // Hidden until an operator is current and their grants have loaded.
    m_keys->hide();

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_operators);
    lists->addWidget(m_keys, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(lists, 1);

    // Switching operator reloads the ticks from the database, so unsaved ticks for the previous
    // operator are lost.
    connect(m_operators, &QTreeWidget::currentItemChanged, this, [this] { loadChecks(); });
    // A click anywhere on the row toggles its check once: the check box itself
    // toggles on its own (the item changes before the click is reported),
    // every other spot of the row (also the key's text) here.
    auto changedByClick = std::make_shared<QTreeWidgetItem*>(nullptr);
    // Each press clears the recorded item, so a check change made earlier by code (setChecked,
    // loadChecks) is never taken for a click on the check box.
    m_keys->viewport()->installEventFilter(new PressWatcher([changedByClick] { *changedByClick = nullptr; }, m_keys));
    // Only column 0 carries the check state, so changes to other columns are not recorded.
    connect(m_keys, &QTreeWidget::itemChanged, this, [changedByClick](QTreeWidgetItem* item, int column) {
        if (column == 0)
            *changedByClick = item;
    });
    connect(m_keys, &QTreeWidget::itemClicked, this, [changedByClick](QTreeWidgetItem* item, int) {
        const bool toggledByBox = *changedByClick == item;
        *changedByClick = nullptr;
        if (!toggledByBox)
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(all, &QToolButton::clicked, this, [this] {
        QSet<QString> keys;
        for (const PermissionKey& key : permissionKeys())
            keys.insert(key.key);
        setChecked(keys);
    });
    connect(none, &QToolButton::clicked, this, [this] { setChecked({}); });
    // The preset is worked out from the keys ticked at the moment.
    connect(preset, &QToolButton::clicked, this, [this] { setChecked(permissionedit::partsPreset(checkedKeys())); });
    connect(saveButton, &QToolButton::clicked, this, &TXT_qxFrm::save);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    // The operator list is filled without a current item, so the key list stays hidden until one
    // is chosen.
    loadOperators();
}

void TXT_qxFrm::loadOperators() {
    m_operators->clear();
    try {
        // Each operator row shows xh and czy; on SqlError the list is left empty.
        const SqlTable rows = dm().select(QStringLiteral("select * from czytab"));
        for (int r = 0; r < rows.rowCount(); ++r) {
            auto* item = new QTreeWidgetItem(m_operators);
            item->setText(0, rows.text(r, QStringLiteral("xh")));
            item->setText(1, rows.text(r, QStringLiteral("czy")));
        }
    } catch (const SqlError&) {
        m_operators->clear();
    }
}

// A matching xh becomes the current item, which fires currentItemChanged and so loadChecks. With
// no match nothing changes, and when several rows match the last one wins.
void TXT_qxFrm::selectOperator(const QString& xh) {
    for (int i = 0; i < m_operators->topLevelItemCount(); ++i)
        if (m_operators->topLevelItem(i)->text(0) == xh)
            m_operators->setCurrentItem(m_operators->topLevelItem(i));
}

void TXT_qxFrm::loadChecks() {
    QTreeWidgetItem* current = m_operators->currentItem();
    if (!current) {
        m_keys->hide();
        return;
    }
    try {
        // Grants that match no listed key are simply left out; a failed query hides the key list
        // instead of showing stale ticks.
        setChecked(permissions::granted(dm(), current->text(0)));
        m_keys->show();
    } catch (const SqlError&) {
        m_keys->hide();
    }
}

// Gathers the bare key (UserRole) of each ticked item.
QSet<QString> TXT_qxFrm::checkedKeys() const {
    QSet<QString> keys;
    for (int i = 0; i < m_keys->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_keys->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            keys.insert(item->data(0, Qt::UserRole).toString());
    }
    return keys;
}

// Every item is set, so any listed key absent from the set ends up unticked.
void TXT_qxFrm::setChecked(const QSet<QString>& keys) {
    for (int i = 0; i < m_keys->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_keys->topLevelItem(i);
        item->setCheckState(0, keys.contains(item->data(0, Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

// With no current operator an empty xh goes to the save helper, which decides the outcome.
void TXT_qxFrm::save() {
    QTreeWidgetItem* current = m_operators->currentItem();
    const QString xh = current ? current->text(0) : QString();
    const Outcome saved = permissionedit::save(dm(), xh, checkedKeys());
    // After a successful save the ticks are replaced by permissionedit::withGroups of the saved
    // keys, which can differ from what was ticked. The message is shown either way.
    if (saved) {
        const QStringList stored = permissionedit::withGroups(checkedKeys());
        setChecked(QSet<QString>(stored.begin(), stored.end()));
    }
    seams::inform(saved.message, MessageIcon::Information, permissionedit::caption);
}

// ---------------------------------------------------------------- parameters

TXT_csszFrm::TXT_csszFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_csszFrm"));
    setWindowTitle(QStringLiteral("参数设置"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("   基本信息设置   "));
    auto* pageLayout = new QVBoxLayout(page);

    m_stockAlarm = new QCheckBox(QStringLiteral("软件启动是否显示库存报警（选定为显示）"), page);
    m_stockAlarm->setObjectName(QStringLiteral("CheckBox1"));
    pageLayout->addWidget(m_stockAlarm);

    auto* dayRow = new QHBoxLayout;
    auto* dayLabel = new QLabel(QStringLiteral("设置每月"), page);
    m_closingDay = new QComboBox(page);
    m_closingDay->setObjectName(QStringLiteral("cbjzrq"));
    // Items 0 to 28, so each item's index equals its day; 0 means the calendar month end, as the
    // label says.
    for (int day = 0; day <= 28; ++day)
        m_closingDay->addItem(QString::number(day));
    dayLabel->setBuddy(m_closingDay);
    dayRow->addWidget(dayLabel);
    dayRow->addWidget(m_closingDay);
    dayRow->addWidget(new QLabel(QStringLiteral("号为数据结转日。（0 为自然月末）"), page));
    dayRow->addStretch();
    pageLayout->addLayout(dayRow);

    m_printAndStop = new QCheckBox(QStringLiteral("单据打印使用即打即停方式"), page);
    m_printAndStop->setObjectName(QStringLiteral("chcjdjt"));
    pageLayout->addWidget(m_printAndStop);
    m_backup = new QCheckBox(QStringLiteral("退出系统时自动备份"), page);
    m_backup->setObjectName(QStringLiteral("chcbfts"));
    pageLayout->addWidget(m_backup);

    m_backupPanel = new QWidget(page);
    m_backupPanel->setObjectName(QStringLiteral("panbflj"));
    auto* backupForm = new QFormLayout(m_backupPanel);
    backupForm->setContentsMargins(0, 0, 0, 0);
    auto* folderRow = new QHBoxLayout;
    m_backupFolder = new QLineEdit(m_backupPanel);
    m_backupFolder->setObjectName(QStringLiteral("edtbflj"));
    folderRow->addWidget(m_backupFolder);
    auto* choose = addButton(folderRow, m_backupPanel, "SpeedButton3", QStringLiteral("选择"));
    backupForm->addRow(QStringLiteral("备份路径："), folderRow);
    // addRow with a caption builds a QLabel, and making the edit its buddy lets the label's
    // shortcut focus the path.
    static_cast<QLabel*>(backupForm->labelForField(folderRow))->setBuddy(m_backupFolder);
    pageLayout->addWidget(m_backupPanel);
    connect(choose, &QPushButton::clicked, this, &TXT_csszFrm::chooseFolder);
    // Ticking the switch shows the path, so the folder can be chosen at once.
    connect(m_backup, &QCheckBox::toggled, m_backupPanel, &QWidget::setVisible);

    auto* colourForm = new QFormLayout;
    // Three combos, in-repair, settled and void, each with the same named colours; an item's data
    // is the colour name, which is what save stores.
    const char* colourNames[3] = {"colzx", "colyj", "colzf"};
    const QString colourLabels[3] = {QStringLiteral("在修："), QStringLiteral("已结："), QStringLiteral("作废：")};
    for (int i = 0; i < 3; ++i) {
        m_colours[i] = new QComboBox(page);
        m_colours[i]->setObjectName(QString::fromLatin1(colourNames[i]));
        for (const colortext::NamedColour& c : colortext::namedColours()) {
            QPixmap swatch(16, 12);
            swatch.fill(QColor::fromRgb(c.rgb));
            m_colours[i]->addItem(QIcon(swatch), c.name, c.name);
        }
        colourForm->addRow(colourLabels[i], m_colours[i]);
    }
    pageLayout->addLayout(colourForm);

    auto* daysRow = new QHBoxLayout;
    auto* daysLabel = new QLabel(QStringLiteral("设置维修台帐默认显示近"), page);
    m_ledgerDays = new QLineEdit(page);
    m_ledgerDays->setObjectName(QStringLiteral("edttzts"));
    m_ledgerDays->setMaximumWidth(60);
    daysLabel->setBuddy(m_ledgerDays);
    daysRow->addWidget(daysLabel);
    daysRow->addWidget(m_ledgerDays);
    daysRow->addWidget(new QLabel(QStringLiteral("天数据。"), page));
    daysRow->addStretch();
    pageLayout->addLayout(daysRow);
    pageLayout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = addButton(buttons, this, "SpeedButton1", QStringLiteral("确定"));
    auto* cancel = addButton(buttons, this, "SpeedButton2", QStringLiteral("取消"));
    connect(ok, &QPushButton::clicked, this, &TXT_csszFrm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    load();
}

void TXT_csszFrm::load() {
    SystemParameters p;
    try {
        p = parameters::load(dm());
    } catch (const SqlError&) {
        p = SystemParameters();
    }
    m_stockAlarm->setChecked(p.stockAlarmAtStart);
    // A stored day outside 0 to 28 is not found and leaves no selection, which save then refuses.
    m_closingDay->setCurrentIndex(m_closingDay->findText(QString::number(p.closingDay)));
    m_printAndStop->setChecked(p.printAndStop);
    m_backup->setChecked(p.backupOnExit);
    m_backupFolder->setText(p.backupOnExit ? p.backupFolder : QString());
    // Set explicitly because setChecked emits toggled only on a change: an unticked box that stays
    // unticked would otherwise leave the panel shown.
    m_backupPanel->setVisible(p.backupOnExit);
    const QString stored[3] = {p.colourInRepair, p.colourSettled, p.colourVoid};
    for (int i = 0; i < 3; ++i) {
        // A stored RGB value is turned into its colour name; anything else is matched as trimmed
        // text. A non-empty value not in the list is appended with its own swatch (transparent
        // when it has no RGB), so it survives a save; an empty one selects nothing and saves as
        // empty.
        const std::optional<unsigned> rgb = colortext::toRgb(stored[i]);
        const QString text = rgb ? colortext::fromRgb(*rgb) : stored[i].trimmed();
        int index = m_colours[i]->findData(text);
        if (index < 0 && !text.isEmpty()) {
            QPixmap swatch(16, 12);
            swatch.fill(rgb ? QColor::fromRgb(*rgb) : QColor(Qt::transparent));
            m_colours[i]->addItem(QIcon(swatch), text, text);
            index = m_colours[i]->count() - 1;
        }
        m_colours[i]->setCurrentIndex(index);
    }
    m_ledgerDays->setText(p.ledgerDays);
}

void TXT_csszFrm::chooseFolder() {
    const QString folder =
        seams::fileDialogs().existingFolder(QStringLiteral("请选择维修资料保存路径："), m_backupFolder->text().trimmed());
    // A cancelled dialog returns an empty name and leaves the path as it was. A trailing slash is
    // added, so "/data/bak" becomes "/data/bak/".
    if (folder.trimmed().isEmpty())
        return;
    QString text = folder.trimmed();
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    m_backupFolder->setText(text);
}

void TXT_csszFrm::save() {
    // A stored day outside the list selects nothing: the operator picks
    // one rather than have 0 stored in its place.
    if (m_closingDay->currentIndex() < 0) {
        seams::inform(QStringLiteral("请选择数据结转日。"), MessageIcon::Information);
        m_closingDay->setFocus();
        return;
    }
    SystemParameters p;
    p.stockAlarmAtStart = m_stockAlarm->isChecked();
    // The item text, which equals its index, is stored as the day.
    p.closingDay = m_closingDay->currentText().toInt();
    p.printAndStop = m_printAndStop->isChecked();
    p.backupOnExit = m_backup->isChecked();
    // The folder is saved as typed even when backup is off; after a successful save it is then
    // cleared from the field.
    p.backupFolder = m_backupFolder->text();
    p.colourInRepair = m_colours[0]->currentData().toString();
    p.colourSettled = m_colours[1]->currentData().toString();
    p.colourVoid = m_colours[2]->currentData().toString();
    p.ledgerDays = m_ledgerDays->text();
    const Outcome saved = parameters::save(dm(), p);
    seams::inform(saved.message, saved ? MessageIcon::Information : MessageIcon::Error);
    if (saved && !p.backupOnExit)
        m_backupFolder->clear();
}

// ---------------------------------------------------------------- company

TXT_qyxxFrm::TXT_qyxxFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_qyxxFrm"));
    setWindowTitle(QStringLiteral("公司信息"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("提示：单据打印（如销售单、结算单）时，会\n用到以下信息，请认真填写。"), this);
    hint->setStyleSheet(QStringLiteral("color: #b00000;"));
    layout->addWidget(hint);
    auto* form = new QFormLayout;
    // Ten company columns. Each edit is named "edt" plus its column, which is how field() finds
    // it.
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("xingh"), QStringLiteral("公司编码：")}, {QStringLiteral("qymc"), QStringLiteral("公司名称：")},
        {QStringLiteral("qydz"), QStringLiteral("公司地址：")},  {QStringLiteral("dh"), QStringLiteral("联系电话：")},
        {QStringLiteral("chz"), QStringLiteral("传真号码：")},   {QStringLiteral("ybian"), QStringLiteral("邮政编码：")},
        {QStringLiteral("lxr"), QStringLiteral("联 系 人：")},   {QStringLiteral("khh"), QStringLiteral("开 户 行：")},
        {QStringLiteral("yhzh"), QStringLiteral("银行帐号：")},  {QStringLiteral("shh"), QStringLiteral("纳 税 号：")}};
    for (const auto& [column, label] : columns) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + column);
        edit->setMinimumWidth(280);
        form->addRow(label, edit);
        m_fields << edit;
    }
    // The company code can be seen but not edited.
    field(QStringLiteral("xingh"))->setReadOnly(true);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = addButton(buttons, this, "SpeedButton1", QStringLiteral("确定"));
    connect(ok, &QPushButton::clicked, this, &TXT_qyxxFrm::save);
    layout->addLayout(buttons);
    load();
}

// Searches by object name; returns nullptr for a column not in the list, and every caller here
// passes a listed one.
QLineEdit* TXT_qyxxFrm::field(const QString& column) const {
    for (QLineEdit* edit : m_fields)
        if (edit->objectName() == QStringLiteral("edt") + column)
            return edit;
    return nullptr;
}

void TXT_qyxxFrm::load() {
    CompanyInfo info;
    try {
        info = company::load(dm());
    } catch (const SqlError&) {
        // When the load fails, every field is empty except the code, which gets this fixed value.
        info.xingh = QStringLiteral("1001");
    }
    field(QStringLiteral("xingh"))->setText(info.xingh);
    field(QStringLiteral("qymc"))->setText(info.qymc);
    field(QStringLiteral("qydz"))->setText(info.qydz);
    field(QStringLiteral("dh"))->setText(info.dh);
    field(QStringLiteral("chz"))->setText(info.chz);
    field(QStringLiteral("ybian"))->setText(info.ybian);
    field(QStringLiteral("lxr"))->setText(info.lxr);
    field(QStringLiteral("khh"))->setText(info.khh);
    field(QStringLiteral("yhzh"))->setText(info.yhzh);
    field(QStringLiteral("shh"))->setText(info.shh);
}

void TXT_qyxxFrm::save() {
    CompanyInfo info;
    info.xingh = field(QStringLiteral("xingh"))->text();
    info.qymc = field(QStringLiteral("qymc"))->text();
    info.qydz = field(QStringLiteral("qydz"))->text();
    info.dh = field(QStringLiteral("dh"))->text();
    info.chz = field(QStringLiteral("chz"))->text();
    info.ybian = field(QStringLiteral("ybian"))->text();
    info.lxr = field(QStringLiteral("lxr"))->text();
    info.khh = field(QStringLiteral("khh"))->text();
    info.yhzh = field(QStringLiteral("yhzh"))->text();
    info.shh = field(QStringLiteral("shh"))->text();
    const Outcome saved = company::save(dm(), info);
    // The empty-name message counts as information rather than an error; on any failure the dialog
    // stays open so the fields can be corrected.
    seams::inform(saved.message, saved || saved.message == QStringLiteral("公司名称不能为空。")
                                     ? MessageIcon::Information : MessageIcon::Error);
    if (saved)
        accept();
}

// accept, reject and closing the window all end here. Once the dialog has closed, the program ends
// unless company details are stored, so leaving without a first successful save ends it.
void TXT_qyxxFrm::done(int result) {
    QDialog::done(result);
    // Every printed document needs the company particulars: without them the
    // program does not go on.
    if (!company::isStored(dm()))
        seams::shell().endProgram();
}
