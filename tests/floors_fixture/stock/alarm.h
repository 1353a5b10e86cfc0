#pragma once
// A subsystem's window on the kit: allowed.
#include "app/kit.h"

class AlarmWindow {};
