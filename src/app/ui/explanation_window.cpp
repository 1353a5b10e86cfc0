/*
 * Builds the start-up explanation dialog, which holds a fixed text, a link that opens the help
 * document, a check box and a close button that accepts the dialog. The check box reads the stored
 * "show at start" setting when the dialog opens and writes it back on each click, so the setting
 * changes without closing the dialog.
 */
#include "app/ui/explanation_window.h"
#include "app/desktop_tools.h"
#include "app/parameters.h"
#include "app/ui/shell_helpers.h"
#include "data/seams.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace shellui;

ExplanationWindow::ExplanationWindow(QWidget* parent) : QDialog(parent, noTitleButtons) {
    setObjectName(QStringLiteral("TXT_bzbsmFrm"));
    setWindowTitle(QStringLiteral("说明"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Zorvane汽车维修（含配件零售）管理系统 （免费版）\n\n"
                                           "维修接待、派工、领料、结算收银，配件进货、销售、库存管理，\n"
                                           "以及客户回访、报表统计等功能，一套软件全部完成。\n\n"
                                           "首次使用请先在“基础信息”中建立仓库、产地、维修单分类和工时标准。"),
                            this);
    layout->addWidget(text);
    auto* link = new QLabel(QStringLiteral("<a href=\"help\">点此查看帮助</a>"), this);
    link->setObjectName(QStringLiteral("labhelp"));
    connect(link, &QLabel::linkActivated, this, [] {
        // A failed open gives back an Outcome carrying its message, which is shown to the person;
        // the dialog stays open either way.
        const Outcome opened = desktop::openProgramDocument(desktop::helpDocument);
        if (!opened)
            seams::inform(opened.message);
    });
    layout->addWidget(link);
    auto* row = new QHBoxLayout;
    auto* hide = new QCheckBox(QStringLiteral("启动时不显示"), this);
    hide->setObjectName(QStringLiteral("CheckBox1"));
    // The box shows the inverse of the stored setting: ticked means the explanation is not shown
    // at start.
    hide->setChecked(!parameters::showExplanationAtStart(dm()));
    connect(hide, &QCheckBox::clicked, this, [](bool ticked) {
        // A SqlError from saving is caught here and reported, so it never leaves the slot.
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
