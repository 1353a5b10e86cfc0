#pragma once
// A data-layer header that knows a subsystem's window: a fault.
class AlarmWindow;
