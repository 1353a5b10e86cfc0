#pragma once
// PartyField: the other side of a document - the customer of a sale, the
// supplier of a stock-in - in the header: the list of names with its command
// entries ("new", "find") before them, the contact and the phone shown
// beside it, and the "QQ联系" button with the telephone and text-message
// devices in its menu. What is particular to the kind of party (its names,
// the editor that makes a new one, the picker, the lookup by name) comes in
// a PartyDescription, so the field knows no subsystem.
//
// A name chosen from the list stands for the one party of exactly that name:
// a name nobody has, or several have, is refused with the lookup's message
// and nobody is chosen. A command entry is never taken as a name. A party
// made in the editor or found in the picker is chosen with its code, and a
// cancelled editor or picker leaves nobody chosen.
//
// By keys: Down and Up on the closed list go through the names only (never
// into a command entry); F2 opens the "new" editor and Ctrl+F the picker
// (said in the list's tool tip); typed letters go to the first name that
// starts with them, holds them, or whose pinyin initials start with them.
//
// DocumentScreen::bindParty binds the field to the part of the header that
// holds the party; every reset lists the names again with nobody chosen.

#include "data/outcome.h"

#include <QObject>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

struct Party {
    QString code, name, contact, phone, qq;
};

struct PartyDescription {
    QString listName;     // object name of the list of names
    QString contactName;  // of the contact shown
    QString phoneName;    // of the phone shown
    QString newEntry{};   // the list's "new" entry; empty: none
    QString findEntry{};  // the list's "find" entry; empty: none
    std::function<QStringList()> names{};
    // The editor of a new party / the picker, opened over `parent`;
    // nothing when cancelled.
    std::function<std::optional<Party>(QWidget* parent)> create{};
    std::function<std::optional<Party>(QWidget* parent)> find{};
    // The one party of exactly this name, or the refusal to show.
    std::function<Posted<Party>(const QString& name)> byName{};
};

// A lookup's answer (a customer, a supplier) as a party.
template <class T, class ToParty>
Posted<Party> asParty(const Posted<T>& found, ToParty toParty) {
    return found ? Posted<Party>::success(toParty(found.value)) : Posted<Party>::failure(found.message);
}

class PartyField : public QObject {
    Q_OBJECT
public:
    PartyField(QWidget* owner, PartyDescription description);

    QComboBox* list() const { return m_list; }
    QLineEdit* contact() const { return m_contact; }
    QLineEdit* phone() const { return m_phone; }
    // "QQ联系" (RzMenuToolbarButton1): the chosen party's QQ chat; its menu
    // (PopupMenu1) offers 打电话 (N1) and 发短信 (N2).
    QToolButton* makeContactButton();

    // The names listed again, nobody chosen (no signal).
    void refill();
    // Shows the party (or nobody) and says so through chosen().
    void choose(const std::optional<Party>& party);
    const std::optional<Party>& party() const { return m_party; }

signals:
    // A party was chosen or the choice was cleared.
    void chosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(int index);
    void openCommand(bool create);
    void stepThroughNames(int step);
    void typeToFind(const QString& text);
    void show(const std::optional<Party>& party);
    int firstName() const;

    QWidget* m_owner;
    PartyDescription m_description;
    QComboBox* m_list;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    std::optional<Party> m_party;
    QString m_typed;
    qint64 m_typedAt = 0;
};

namespace contactdevice {
// The telephone and text-message devices are sold by the maker: the
// question "contact.externalDevice"; OK shows its product page.
void offer();
}  // namespace contactdevice
