#pragma once
// Qt's own texts in Chinese: the file dialogs ("查找范围", "文件类型"), the
// standard buttons, the print and page dialogs and the edit fields' context
// menus come from Qt's Chinese translation catalogue (Debian
// qt6-translations-l10n), and the calendars and number fields follow the
// Chinese locale. The program's own texts are Chinese, so this holds
// whatever the machine's locale is.

// Installs the catalogue and the locale on the running application; false
// when the catalogue is not installed (Qt's texts then stay English).
bool installQtChinese();
