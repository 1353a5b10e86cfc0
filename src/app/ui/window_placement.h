#pragma once
// Where the program's dialogs open and how large: sized to their content but
// never beyond the screen's available area (a 1366x900 screen is the
// smallest the program is laid out for), and centred on the main window -
// the window the person works in - kept inside that area. Every shared
// dialog family (record editors, pickers, code tables) places itself with
// fitAndCentre() each time it is shown.

class QRect;
class QWidget;

namespace placement {

// The window a dialog of `widget` is centred on: the outermost window of its
// parents, or, for a dialog without a parent, the program's visible main
// window; null when there is none.
QWidget* anchorWindow(const QWidget* widget);

// The available area (without task bars) of the screen the anchor is on.
QRect availableArea(const QWidget* widget);

// Sizes a window to its content within the available area, its frame
// included, and centres it on its anchor (on the area without one).
void fitAndCentre(QWidget* window);

// The width that shows `characters` Chinese characters in the widget's font,
// for fields whose width should not follow their content.
int widthForCharacters(const QWidget* widget, int characters);

}  // namespace placement
