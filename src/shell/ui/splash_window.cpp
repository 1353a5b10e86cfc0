/*
 * Two frameless dialog-style windows, each with one centred line of text: a start-up splash naming
 * the program and a smaller "please wait" panel. Neither does anything beyond being built.
 */
#include "shell/ui/splash_window.h"

#include <QLabel>
#include <QVBoxLayout>

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TXT_bzFrm"));
    setWindowTitle(QStringLiteral("启动说明"));
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(QStringLiteral("Zorvane汽车维修（含配件零售）管理系统 （免费版）\n\n正在启动，请稍候……"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    // A style sheet without a selector also reaches the label, so the label gets the same
    // background and border.
    setStyleSheet(QStringLiteral("background:#f4f7fb; border:1px solid #7a9cc6;"));
    resize(380, 140);
}

WaitPanel::WaitPanel(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("panwait"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("正在处理数据，请稍后……"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    resize(260, 60);
}
