#pragma once
// Key rules the screens share beyond what Qt does by itself.

#include <QList>
#include <functional>

class QAbstractButton;
class QCoreApplication;
class QKeySequence;
class QString;
class QWidget;

namespace ui {
// Enter on a focused push or tool button presses it, as Space does, on the
// workbench and in dialogs alike (Qt presses only a dialog's default button
// on Enter). Installed once on the application object.
void installEnterPressesButtons(QCoreApplication* application);
// A push or tool button whose caption is only a symbol ("…", "+", "×")
// and that has no tool tip of its own gets one saying what it does
// ("选择…": it opens a list to choose from; "增加", "删除" ...), so the
// person knows what the key or click will do. Installed once on the
// application object.
void installSymbolButtonTips(QCoreApplication* application);
// The tool tip a symbol-only caption stands for; empty for a worded caption.
QString symbolButtonTip(const QString& caption);
// Enter in the field moves the focus on to the next field (Tab's order)
// instead of going to the window (a dialog's default button).
void enterMovesOn(QWidget* field);
// Enter in one of `fields` moves on to the next of them that can be filled
// (shown, enabled, not read-only); Enter in the last such field presses
// `button` - the rule of every small dialog that adds a row or confirms a
// few typed values (确定 / 增加). The fields are given in their Tab order.
void enterAddsFromLastField(const QList<QWidget*>& fields, QAbstractButton* button);
// The same rule with what the last Enter does given as a handler (it runs
// guarded), for a dialog whose adding button changes with its state.
void enterAddsFromLastField(const QList<QWidget*>& fields, std::function<void()> add);
// True when `field` can take typed input now: shown, enabled, reachable by
// Tab and, for a text entry, not read-only.
bool isFillable(const QWidget* field);
// `key` presses the first of `buttons` that is shown and enabled, anywhere
// in the window the first button stands in; each button's tool tip names
// the key ("收款（F12）"). Several buttons share a key when only one of them
// is shown at a time (完成制单 / 完成修改).
void pressedByKey(const QKeySequence& key, const QList<QAbstractButton*>& buttons);
// `key` anywhere in `scope` (a screen or dialog and its children) runs
// `handler`, guarded.
void onKey(QWidget* scope, const QKeySequence& key, std::function<void()> handler);
// The text naming a key in captions and tool tips: "F12", "Ctrl+N".
QString keyText(const QKeySequence& key);
}  // namespace ui
