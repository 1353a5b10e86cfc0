#include "app/ui/screen_registry.h"

#include <QHash>

namespace {
QHash<QString, ScreenEntry>& entries() {
    static QHash<QString, ScreenEntry> all;
    return all;
}
}  // namespace

namespace screens {
void registerScreen(const ScreenEntry& entry) { entries().insert(entry.action, entry); }

const ScreenEntry* find(const QString& action) {
    const auto it = entries().constFind(action);
    return it == entries().constEnd() ? nullptr : &*it;
}

QStringList actions() { return entries().keys(); }

void clear() { entries().clear(); }
}  // namespace screens
