/*
 * Builds the 参数设置 dialog with one tab of controls, fills them from parameters::load and writes
 * them back through parameters::save. load runs from the constructor, so the dialog opens on the
 * stored values, or on the SystemParameters defaults when the read throws SqlError. The
 * backup-folder panel is visible only while 退出系统时自动备份 is ticked. chooseFolder accepts only a
 * folder that exists and stores it with a trailing slash. Each of the three colour lists holds the
 * named colours, and the data of each item is the colour name that gets saved.
 */
#include "app/ui/parameters_screen.h"
#include "app/color_text.h"
#include "app/exit_backup.h"
#include "app/parameters.h"
#include "app/ui/shell_helpers.h"
#include "data/seams.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace shellui;

ParametersScreen::ParametersScreen(QWidget* parent) : QDialog(parent) {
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
    // Items 0 through 28 make each item's index equal to its day; 0 stands for the natural month
    // end, as the label says.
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
    // labelForField returns the label that QFormLayout made for the row's text as a QWidget, so it
    // is cast to QLabel before its buddy is set.
    static_cast<QLabel*>(backupForm->labelForField(folderRow))->setBuddy(m_backupFolder);
    pageLayout->addWidget(m_backupPanel);
    connect(choose, &QPushButton::clicked, this, &ParametersScreen::chooseFolder);
    // Ticking the switch shows the path, so the folder can be chosen at once.
    connect(m_backup, &QCheckBox::toggled, m_backupPanel, &QWidget::setVisible);

    auto* colourForm = new QFormLayout;
    const char* colourNames[3] = {"colzx", "colyj", "colzf"};
    const QString colourLabels[3] = {QStringLiteral("在修："), QStringLiteral("已结："), QStringLiteral("作废：")};
    for (int i = 0; i < 3; ++i) {
        m_colours[i] = new QComboBox(page);
        m_colours[i]->setObjectName(QString::fromLatin1(colourNames[i]));
        // Each item shows a 16×12 swatch, the colour's label as its text and the colour's name as
        // its data. load matches stored values with findData, and save reads them with
        // currentData.
        for (const colortext::NamedColour& c : colortext::namedColours()) {
            QPixmap swatch(16, 12);
            swatch.fill(QColor::fromRgb(c.rgb));
            m_colours[i]->addItem(QIcon(swatch), c.label, c.name);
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
    connect(ok, &QPushButton::clicked, this, &ParametersScreen::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    load();
}

void ParametersScreen::load() {
    SystemParameters p;
    try {
        // If the read throws SqlError, the controls show the default parameters instead.
        p = parameters::load(dm());
    } catch (const SqlError&) {
        p = SystemParameters();
    }
    m_stockAlarm->setChecked(p.stockAlarmAtStart);
    // findText gives -1 for a stored day outside 0–28; for example, a stored 30 leaves nothing
    // selected, and save then asks for a day.
    m_closingDay->setCurrentIndex(m_closingDay->findText(QString::number(p.closingDay)));
    m_printAndStop->setChecked(p.printAndStop);
    m_backup->setChecked(p.backupOnExit);
    // The folder is shown only when backup on exit is on; otherwise the field starts empty.
    m_backupFolder->setText(p.backupOnExit ? p.backupFolder : QString());
    m_backupPanel->setVisible(p.backupOnExit);
    const QString stored[3] = {p.colourInRepair, p.colourSettled, p.colourVoid};
    for (int i = 0; i < 3; ++i) {
        // A stored colour that parses as RGB is compared in its fromRgb form, and anything else is
        // compared trimmed. A value that matches no item is appended with its own swatch,
        // transparent when it has no RGB, so it stays selectable and saves back in the same form.
        // An empty value leaves the list with nothing selected.
        const std::optional<unsigned> rgb = colortext::toRgb(stored[i]);
        const QString text = rgb ? colortext::fromRgb(*rgb) : stored[i].trimmed();
        int index = m_colours[i]->findData(text);
        if (index < 0 && !text.isEmpty()) {
            QPixmap swatch(16, 12);
            swatch.fill(rgb ? QColor::fromRgb(*rgb) : QColor(Qt::transparent));
            m_colours[i]->addItem(QIcon(swatch), colortext::displayName(text), text);
            index = m_colours[i]->count() - 1;
        }
        m_colours[i]->setCurrentIndex(index);
    }
    m_ledgerDays->setText(p.ledgerDays);
}

// Opens the folder picker at the current path. A blank answer keeps the field as it is, and a
// folder that does not exist is refused with a warning.
void ParametersScreen::chooseFolder() {
    const QString folder = seams::fileDialogs().existingFolder(QStringLiteral("请选择维修资料保存路径："),
                                                               m_backupFolder->text().trimmed());
    if (folder.trimmed().isEmpty())
        return;
    if (!exitbackup::folderExists(folder)) {
        seams::warn(QStringLiteral("备份路径“%1”不存在，请选择一个已有的文件夹。").arg(folder.trimmed()));
        return;
    }
    // The stored path always ends in a slash: "D:/bak" becomes "D:/bak/", and "D:/bak/" is left
    // unchanged.
    QString text = folder.trimmed();
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    m_backupFolder->setText(text);
}

void ParametersScreen::save() {
    // A stored day outside the list selects nothing: the operator picks
    // one rather than have 0 stored in its place.
    if (m_closingDay->currentIndex() < 0) {
        seams::inform(QStringLiteral("请选择数据结转日。"), MessageIcon::Information);
        m_closingDay->setFocus();
        return;
    }
    SystemParameters p;
    p.stockAlarmAtStart = m_stockAlarm->isChecked();
    // The day is taken from the item's text, which equals its index.
    p.closingDay = m_closingDay->currentText().toInt();
    p.printAndStop = m_printAndStop->isChecked();
    p.backupOnExit = m_backup->isChecked();
    // The folder is saved as shown, even when backup on exit is off.
    p.backupFolder = m_backupFolder->text();
    p.colourInRepair = m_colours[0]->currentData().toString();
    p.colourSettled = m_colours[1]->currentData().toString();
    p.colourVoid = m_colours[2]->currentData().toString();
    p.ledgerDays = m_ledgerDays->text();
    const Outcome saved = parameters::save(dm(), p);
    // A refused value is a warning; a database failure an error.
    seams::inform(saved.message, saved                                               ? MessageIcon::Information
                                 : saved.message == QStringLiteral("设置保存失败。") ? MessageIcon::Error
                                                                                     : MessageIcon::Warning);
    // After a successful save with backup off, the folder field is cleared, which matches what
    // load would show.
    if (saved && !p.backupOnExit)
        m_backupFolder->clear();
}
