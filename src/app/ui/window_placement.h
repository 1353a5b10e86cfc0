#pragma once
// Where the program's dialogs open and how large: sized to their content but
// never beyond the screen's available area (the program is laid out for
// screens from 1280x720 up), and centred on the main window - the window the
// person works in - kept inside that area, however wide that window is. Every
// shared dialog family (record editors, pickers, code tables) places itself
// with fitAndCentre() each time it is shown; every other modal dialog and
// window is kept on the screen by keepOnScreen().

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

// Keeps a window at its own size (its size hint when it set none) but within
// the available area, and centres it on its anchor inside that area: every
// modal dialog and every window the main window opens is placed so.
void keepOnScreen(QWidget* window);

// Texts a field or grid column must always show whole, by their widest form.
enum class Content {
    DocumentNumber,  // two letters, year, month and a four-digit serial: "WX2026120001"
    Vin,             // the 17 characters of a vehicle identification number
    DateTime,        // "yyyy-MM-dd HH:mm:ss"
};
// The width a line edit (or the like) needs to show the content whole in its
// font, its frame and text margins included.
int widthFor(const QWidget* field, Content content);
// Makes the field at least that wide.
void showWhole(QWidget* field, Content content);

// The width that shows `characters` Chinese characters in the widget's font,
// for fields whose width should not follow their content.
int widthForCharacters(const QWidget* widget, int characters);

}  // namespace placement
