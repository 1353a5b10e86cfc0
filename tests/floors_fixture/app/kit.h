#pragma once
// A kit header including a subsystem: a fault.
#include "data/rows.h"
#include "stock/alarm.h"
