/*
 * Installs event filters and shortcuts that give Enter and chosen keys their meaning on the
 * screens. isEnter decides what counts as Enter for every filter. Application-wide filters press a
 * focused button on Enter and give symbol-only buttons tool tips. Per-field filters move the focus
 * or run a dialog's action through guarded(), as every onKey handler does.
 */
#include "app/ui/key_rules.h"
#include "app/ui/guard.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QWidget>

namespace {

bool isEnter(const QKeyEvent* key) {
    // Return or the keypad's Enter counts, with no modifier but the keypad flag, so Shift+Enter or
    // Ctrl+Enter passes through untouched.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier);
}

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (!isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const bool pressable = qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched);
        // Only a focused, enabled push or tool button is pressed. The Enter is then consumed so it
        // never reaches a dialog's default button, and any other Enter goes on as usual.
        if (!button || !pressable || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

class EnterMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QWidget*>(watched);
        if (!field || event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        if (QWidget* next = field->nextInFocusChain(); next) {
            // The next widget in Tab's order that takes the focus from a key,
            // past the field's own parts (an editable list's text entry).
            while (next != field && (field->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) ||
                                     !next->isEnabled() || !next->isVisibleTo(field->window())))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
};

// Gives a symbol-only button its tool tip before it is first shown.
class SymbolButtonTips : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Polish arrives before a widget is first shown, so the tip is in place before any hover.
        // This takes any QAbstractButton, and a tip already set is kept.
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->toolTip().isEmpty())
            if (const QString tip = ui::symbolButtonTip(button->text()); !tip.isEmpty())
                button->setToolTip(tip);
        return false;
    }
};

// Enter in a field of a small dialog: on to the next field that can be
// filled, or, from the last one, the dialog's button.
class EnterAdds : public QObject {
public:
    EnterAdds(const QList<QWidget*>& fields, std::function<void()> add, QObject* owner)
        : QObject(owner), m_add(std::move(add)) {
        // Fields are held as QPointer, so a destroyed one reads as null and is skipped.
        for (QWidget* f : fields)
            m_fields << f;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        const auto at = std::find(m_fields.cbegin(), m_fields.cend(), watched);
        if (at == m_fields.cend())
            return false;
        for (auto next = at + 1; next != m_fields.cend(); ++next)
            if (*next && ui::isFillable(*next)) {
                (*next)->setFocus(Qt::TabFocusReason);
                return true;
            }
        // No later field is fillable, so the watched one is the last that can take input and the
        // add action runs, guarded. Enter is consumed either way.
        ui::guarded(m_add);
        return true;
    }

private:
    QList<QPointer<QWidget>> m_fields;
    std::function<void()> m_add;
};

}  // namespace

QString ui::symbolButtonTip(const QString& caption) {
    static const QList<std::pair<QString, QString>> tips{
        {QStringLiteral("…"), QStringLiteral("选择…")},     {QStringLiteral("..."), QStringLiteral("选择…")},
        {QStringLiteral("+"), QStringLiteral("增加")},      {QStringLiteral("-"), QStringLiteral("删除")},
        {QStringLiteral("×"), QStringLiteral("删除")},      {QStringLiteral(">"), QStringLiteral("移入")},
        {QStringLiteral("<"), QStringLiteral("移出")},      {QStringLiteral(">>"), QStringLiteral("全部移入")},
        {QStringLiteral("<<"), QStringLiteral("全部移出")}, {QStringLiteral("↑"), QStringLiteral("上移")},
        {QStringLiteral("↓"), QStringLiteral("下移")},      {QStringLiteral("?"), QStringLiteral("说明")}};
    const QString text = caption.trimmed();
    // The match is exact after trimming, so " + " gives "增加" while "+1" or ">>>" gives an empty
    // tip.
    for (const auto& [symbol, tip] : tips)
        if (text == symbol)
            return tip;
    return {};
}

void ui::installSymbolButtonTips(QCoreApplication* application) {
    application->installEventFilter(new SymbolButtonTips(application));
}

bool ui::isFillable(const QWidget* field) {
    if (!field->isEnabled() || !field->isVisibleTo(field->window()) || !(field->focusPolicy() & Qt::TabFocus))
        return false;
    // A QLineEdit must also be writable; any other widget that passes the checks above counts as
    // fillable.
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return !edit->isReadOnly();
    return true;
}

void ui::enterAddsFromLastField(const QList<QWidget*>& fields, std::function<void()> add) {
    if (fields.isEmpty())
        return;
    // One filter serves every field. It is parented to the last field, so it is deleted with that
    // field.
    auto* filter = new EnterAdds(fields, std::move(add), fields.last());
    for (QWidget* f : fields)
        f->installEventFilter(filter);
}

void ui::enterAddsFromLastField(const QList<QWidget*>& fields, QAbstractButton* button) {
    const QPointer<QAbstractButton> held(button);
    // The QPointer makes the action do nothing once the button is gone; a disabled or hidden
    // button is not clicked either.
    enterAddsFromLastField(fields, [held] {
        if (held && held->isEnabled() && held->isVisibleTo(held->window()))
            held->click();
    });
}

QString ui::keyText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

void ui::onKey(QWidget* scope, const QKeySequence& key, std::function<void()> handler) {
    auto* shortcut = new QShortcut(key, scope);
    // The shortcut is owned by scope and fires only while the focus is in scope or its children,
    // so separate screens can bind the same key.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut,
                     [handler = std::move(handler)] { ui::guarded(handler); });
}

void ui::pressedByKey(const QKeySequence& key, const QList<QAbstractButton*>& buttons) {
    if (buttons.isEmpty())
        return;
    QList<QPointer<QAbstractButton>> held;
    for (QAbstractButton* b : buttons) {
        held << b;
        // The tool tip, or the caption when there is no tip, gets the key added: caption "收款" with
        // F12 becomes "收款（F12）".
        const QString caption = b->toolTip().isEmpty() ? b->text() : b->toolTip();
        b->setToolTip(QStringLiteral("%1（%2）").arg(caption, keyText(key)));
    }
    onKey(buttons.first()->window(), key, [held] {
        for (const QPointer<QAbstractButton>& b : held)
            if (b && b->isEnabled() && b->isVisibleTo(b->window())) {
                b->click();
                // Only the first usable button is clicked, so buttons sharing a key never fire
                // together.
                return;
            }
    });
}

void ui::enterMovesOn(QWidget* field) { field->installEventFilter(new EnterMovesOn(field)); }

void ui::installEnterPressesButtons(QCoreApplication* application) {
    application->installEventFilter(new EnterPressesButtons(application));
}
