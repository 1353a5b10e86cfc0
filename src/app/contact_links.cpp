/*
 * Builds the messenger's chat link for a QQ number and gives the fixed product page address.
 */
#include "app/contact_links.h"

namespace contactlinks {

QString qqChatLink(const QString& qqcode) {
    const QString qq = qqcode.trimmed();
    if (qq.isEmpty())
        return {};
    for (const QChar c : qq)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    // The trimmed digits fill the link, not the text as typed.
    return QStringLiteral("tencent://message/?uin=%1&Site=&Menu=yes").arg(qq);
}

QString productPage() { return QStringLiteral("http://www.zorvane.com/"); }

}  // namespace contactlinks
