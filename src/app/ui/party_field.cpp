/*
 * PartyField puts a list of names, led by optional command entries, beside two read-only fields
 * that show the chosen party's contact and phone. Mouse choice, arrow keys and typed letters all
 * end in activated. For a command entry, activated opens the create or find callback; for a name,
 * it looks the name up through byName. Each path ends in choose, which shows the party and emits
 * chosen. show blocks the list's signals while it changes the selection, so it never re-enters
 * activated. firstName counts the command entries and so gives the index of the first real name.
 */
#include "app/ui/party_field.h"
#include "app/contact_links.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/guard.h"
#include "app/ui/window_placement.h"
#include "data/seams.h"
#include "data/text_helpers.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QShortcut>

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

QLineEdit* shownField(QWidget* owner, const QString& name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);  // shown, not filled: Tab passes over it
    // The minimum width fits nine characters of the owner's font.
    edit->setMinimumWidth(placement::widthForCharacters(owner, 9));
    return edit;
}

}  // namespace

// Asks under the key contact.externalDevice; only a yes opens the product page.
void contactdevice::offer() {
    if (seams::confirm(QStringLiteral("contact.externalDevice"),
                       QStringLiteral("此功能需外部设备支持，\r\r确定-查看购买方式\r\r取消-返回系统")))
        seams::shell().openDocument(contactlinks::productPage());
}

PartyField::PartyField(QWidget* owner, PartyDescription description)
    : QObject(owner), m_owner(owner), m_description(std::move(description)) {
    m_list = new ElidedComboBox(owner, 9);
    m_list->setObjectName(m_description.listName);
    m_contact = shownField(owner, m_description.contactName);
    m_phone = shownField(owner, m_description.phoneName);
    ui::on(m_list, &QComboBox::activated, this, [this](int index) { activated(index); });
    m_list->installEventFilter(this);
    QStringList keys;
    auto addKey = [&](const QString& entry, const QKeySequence& key, bool create) {
        if (entry.isEmpty())
            return;
        auto* shortcut = new QShortcut(key, m_list);
        shortcut->setContext(Qt::WidgetShortcut);
        ui::on(shortcut, &QShortcut::activated, this, [this, create] { openCommand(create); });
        keys << QStringLiteral("%1：%2").arg(entry, key.toString(QKeySequence::NativeText));
    };
    addKey(m_description.newEntry, QKeySequence(Qt::Key_F2), true);
    addKey(m_description.findEntry, QKeySequence(Qt::CTRL | Qt::Key_F), false);
    m_list->setToolTip(keys.join(QStringLiteral("；")));
}

// A missing callback is treated like a cancel, and the choice is cleared.
void PartyField::openCommand(bool create) {
    const auto& open = create ? m_description.create : m_description.find;
    choose(open ? open(m_owner) : std::nullopt);
}

// Only key presses on the list are handled. Up and Down, and printable characters that are not
// spaces, are consumed when typed without Alt or Ctrl, so the combo's own handling of them never
// runs. Keys held with Alt or Ctrl pass through.
bool PartyField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
        ui::guarded([&] { stepThroughNames(key->key() == Qt::Key_Down ? 1 : -1); });
        return true;
    }
    if (plain && !key->text().isEmpty() && key->text().at(0).isPrint() && !key->text().at(0).isSpace()) {
        ui::guarded([&] { typeToFind(key->text()); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Does nothing when there are no names. From no selection, or from a command entry, the first name
// is taken in either direction. Otherwise the move is clamped to the names: with firstName 2, five
// items, current 4 and step +1, clamp(5, 2, 4) gives 4, so nothing is activated.
void PartyField::stepThroughNames(int step) {
    const int first = firstName();
    if (m_list->count() <= first)
        return;
    const int current = m_list->currentIndex();
    const int next = current < first ? first : std::clamp(current + step, first, m_list->count() - 1);
    if (next != current) {
        m_list->setCurrentIndex(next);
        activated(next);
    }
}

void PartyField::typeToFind(const QString& text) {
    // Letters typed within a second of each other make one search text.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // For example, "z" and then "h" typed 300 ms apart search for "zh". A gap of 1000 ms or more
    // starts a new search, and m_typedAt starting at 0 makes the first key always start one.
    m_typed = now - m_typedAt < 1000 ? m_typed + text : text;
    m_typedAt = now;
    // The first name that holds the text anywhere, or whose pinyin initials begin with it, is
    // chosen. Command entries are never searched, and a name that is already current is not
    // activated again.
    for (int i = firstName(); i < m_list->count(); ++i) {
        const QString name = m_list->itemText(i);
        if (name.contains(m_typed, Qt::CaseInsensitive) ||
            pinyinInitials(name).startsWith(m_typed, Qt::CaseInsensitive)) {
            if (i != m_list->currentIndex()) {
                m_list->setCurrentIndex(i);
                activated(i);
            }
            return;
        }
    }
    // nothing matches: the choice stays
}

QToolButton* PartyField::makeContactButton() {
    auto* qq = new QToolButton(m_owner);
    qq->setObjectName(QStringLiteral("RzMenuToolbarButton1"));
    qq->setText(QStringLiteral("QQ联系"));
    qq->setPopupMode(QToolButton::MenuButtonPopup);
    ui::on(qq, &QToolButton::clicked, this, [this] {
        // The link is built at click time from the chosen party's QQ number. With nobody chosen,
        // an empty number is passed, and an empty link gives the 不存在 warning.
        const QString link = contactlinks::qqChatLink(m_party ? m_party->qq : QString());
        if (link.isEmpty())
            seams::warn(QStringLiteral("QQ号不存在。"));
        else
            seams::shell().openDocument(link);
    });
    auto* contacts = new QMenu(qq);
    contacts->setObjectName(QStringLiteral("PopupMenu1"));
    // Both menu actions lead to the same device offer.
    for (const auto& [name, caption] : {std::pair{"N1", "打电话"}, std::pair{"N2", "发短信"}}) {
        QAction* action = contacts->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        ui::on(action, &QAction::triggered, this, [] { contactdevice::offer(); });
    }
    qq->setMenu(contacts);
    return qq;
}

// Gives 0, 1 or 2: one for each non-empty command entry.
int PartyField::firstName() const {
    return int(!m_description.newEntry.isEmpty()) + int(!m_description.findEntry.isEmpty());
}

// The list's signals are blocked while it is cleared and refilled, so no activated fires.
// show(nullopt) then leaves nobody chosen without emitting chosen.
void PartyField::refill() {
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const QString& entry : {m_description.newEntry, m_description.findEntry})
        if (!entry.isEmpty())
            m_list->addItem(entry);
    m_list->addItems(m_description.names());
    show(std::nullopt);
}

void PartyField::choose(const std::optional<Party>& party) {
    show(party);
    emit chosen();
}

// m_party is set before the widgets change. Only the first listed name equal to the party's name
// is reused; command entries are skipped, so a party named like an entry is still added as a name.
void PartyField::show(const std::optional<Party>& party) {
    m_party = party;
    const QSignalBlocker block(m_list);
    m_contact->setText(party ? party->contact : QString());
    m_phone->setText(party ? party->phone : QString());
    if (!party) {
        m_list->setCurrentIndex(-1);
        return;
    }
    // A party not in the list (a new one, one beyond the listed names) is added to it.
    int index = -1;
    for (int i = firstName(); i < m_list->count() && index < 0; ++i)
        if (m_list->itemText(i) == party->name)
            index = i;
    if (index < 0) {
        m_list->addItem(party->name);
        index = m_list->count() - 1;
    }
    m_list->setCurrentIndex(index);
}

// For a command entry, create is chosen only when a new entry exists and the text equals it; with
// only a find entry, index 0 therefore opens the picker.
void PartyField::activated(int index) {
    const QString text = m_list->itemText(index);
    if (index < firstName()) {
        openCommand(!m_description.newEntry.isEmpty() && text == m_description.newEntry);
        return;
    }
    const Posted<Party> found = m_description.byName(text);
    // A failed lookup first clears the choice, which emits chosen, and only then shows the
    // lookup's message.
    if (!found) {
        choose(std::nullopt);
        seams::inform(found.message);
        return;
    }
    choose(found.value);
}
