#pragma once
// The exit procedure: confirmation, then the database backup when the
// parameters ask for one.

#include <QWidget>
#include <functional>

enum class ExitDecision { Stay, End };

// Asks "确定退出吗？"; with the backup switch on, backs the database up into
// the backup folder first. A missing folder offers to set it (opening the
// parameters screen through `openParameters`) or to leave without a backup;
// a failed backup offers to leave without one or to stay. `fromClose`: the
// main window is being closed (the program then ends after the parameters
// screen).
ExitDecision runExitProcedure(QWidget* parent, bool fromClose, const std::function<void()>& openParameters);
