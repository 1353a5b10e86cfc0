#pragma once
// Qt's own texts of the updater in Chinese: the standard buttons of its
// message boxes ("确定" rather than "OK") come from Qt's Chinese catalogue
// (Debian qt6-translations-l10n). The updater's own texts are Chinese, so
// this holds whatever the machine's locale is.

namespace kqup {
// Installs the catalogue on the running application; false when it is not
// installed (Qt's texts then stay English).
bool installQtChinese();
}  // namespace kqup
