#pragma once
// The program's side of a posting's wait for the write lock another
// workstation holds: between the tries the window goes on painting (input
// waits), and once the wait is noticeable a small window says why and lets
// the person give up (取消, or closing it). Only the program's own thread
// shows it; a connection of a background thread waits quietly.

#include "data/seams.h"

#include <QPointer>

class QDialog;

class LockWaitWindow : public LockWait {
public:
    // How long a wait goes unannounced.
    static constexpr int showAfterMs = 500;

    bool keepWaiting(int waitedMs) override;
    void finished() override;

private:
    void show();

    QPointer<QDialog> m_window;
    bool m_givenUp = false;
};
