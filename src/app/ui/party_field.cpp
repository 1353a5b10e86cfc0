#include "app/ui/party_field.h"
#include "app/contact_links.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/guard.h"
#include "app/ui/window_placement.h"
#include "data/seams.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

QLineEdit* shownField(QWidget* owner, const QString& name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMinimumWidth(placement::widthForCharacters(owner, 9));
    return edit;
}

}  // namespace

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
}

QToolButton* PartyField::makeContactButton() {
    auto* qq = new QToolButton(m_owner);
    qq->setObjectName(QStringLiteral("RzMenuToolbarButton1"));
    qq->setText(QStringLiteral("QQ联系"));
    qq->setPopupMode(QToolButton::MenuButtonPopup);
    ui::on(qq, &QToolButton::clicked, this, [this] {
        const QString link = contactlinks::qqChatLink(m_party ? m_party->qq : QString());
        if (link.isEmpty())
            seams::warn(QStringLiteral("QQ号不存在。"));
        else
            seams::shell().openDocument(link);
    });
    auto* contacts = new QMenu(qq);
    contacts->setObjectName(QStringLiteral("PopupMenu1"));
    for (const auto& [name, caption] : {std::pair{"N1", "打电话"}, std::pair{"N2", "发短信"}}) {
        QAction* action = contacts->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        ui::on(action, &QAction::triggered, this, [] { contactdevice::offer(); });
    }
    qq->setMenu(contacts);
    return qq;
}

int PartyField::firstName() const {
    return int(!m_description.newEntry.isEmpty()) + int(!m_description.findEntry.isEmpty());
}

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

void PartyField::activated(int index) {
    const QString text = m_list->itemText(index);
    if (index < firstName()) {
        const bool create = !m_description.newEntry.isEmpty() && text == m_description.newEntry;
        const auto& open = create ? m_description.create : m_description.find;
        choose(open ? open(m_owner) : std::nullopt);
        return;
    }
    const Posted<Party> found = m_description.byName(text);
    if (!found) {
        choose(std::nullopt);
        seams::inform(found.message);
        return;
    }
    choose(found.value);
}
