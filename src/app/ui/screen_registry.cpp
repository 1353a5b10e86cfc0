/*
 * Keeps the screen entries in a hash keyed by action, the sign-in hooks in a list held in
 * registration order, and the running host in one pointer. All three live in file or
 * function-local statics shared by every caller.
 */
#include "app/ui/screen_registry.h"

#include <QHash>
#include <QList>
#include <utility>

namespace {
QHash<QString, ScreenEntry>& entries() {
    static QHash<QString, ScreenEntry> all;
    return all;
}

QList<std::pair<QString, SignInHook>>& signInHooks() {
    static QList<std::pair<QString, SignInHook>> all;
    return all;
}

ScreenHost* g_host = nullptr;
}  // namespace

namespace screens {
// Registering an action again replaces its entry.
void registerScreen(const ScreenEntry& entry) { entries().insert(entry.action, entry); }

const ScreenEntry* find(const QString& action) {
    const auto it = entries().constFind(action);
    return it == entries().constEnd() ? nullptr : &*it;
}

QStringList actions() { return entries().keys(); }

void addSignInHook(const QString& name, SignInHook hook) {
    for (auto& [existing, work] : signInHooks())
        if (existing == name) {
            work = std::move(hook);
            return;
        }
    signInHooks().append({name, std::move(hook)});
}

bool runSignInHooks(ScreenHost& host) {
    bool shown = false;
    const QList<std::pair<QString, SignInHook>> hooks = signInHooks();  // a hook may register others
    for (const auto& [name, work] : hooks)
        shown = work(host) || shown;
    return shown;
}

ScreenHost* host() { return g_host; }
void setHost(ScreenHost* host) { g_host = host; }

void clear() {
    entries().clear();
    signInHooks().clear();
}
}  // namespace screens
