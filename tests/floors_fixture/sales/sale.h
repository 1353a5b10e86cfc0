#pragma once
// A subsystem reaching up to the shell: a fault; another subsystem: allowed.
#include "shell/frame.h"
#include "stock/alarm.h"

class Frame;
