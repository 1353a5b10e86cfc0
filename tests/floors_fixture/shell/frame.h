#pragma once
// The shell may include every floor.
#include "sales/sale.h"

class Frame {};
