#pragma once
// The start-up splash ("启动说明") and the "please wait" panel shown while a
// long step runs.

#include <QWidget>

// Splash shown while the program starts ("启动说明").
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
};
// "正在处理数据，请稍后……" while a long step runs.
class WaitPanel : public QWidget {
    Q_OBJECT
public:
    explicit WaitPanel(QWidget* parent = nullptr);
};
