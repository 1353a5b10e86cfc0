#pragma once
// Addresses the contact menus of the lists open through the desktop: the
// messenger's chat with a QQ number and the maker's product page for the
// telephone and text-message devices.

#include <QString>

namespace contactlinks {
// The chat link for a QQ number, or an empty text when the trimmed number is
// empty or holds anything but digits (so no typed text can change the link).
QString qqChatLink(const QString& qqcode);
QString productPage();
}  // namespace contactlinks
