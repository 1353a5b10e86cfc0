/*
 * Keeps one pointer per seam in file-level variables, each starting at a built-in default that
 * shows nothing. install() replaces a pointer, and null puts the default back, so the accessors
 * never dereference null. inform, warn, confirm and askYesNo only build a Prompt and hand it to
 * whichever prompter is installed.
 */
#include "data/seams.h"

namespace {

// Before the program installs its windows: messages vanish, questions get
// the careful answer (Cancel / No).
class SilentPrompter : public Prompter {
public:
    // True only for a plain message, so every Confirm or YesNo is answered Cancel or No.
    bool ask(const Prompt& prompt) override { return prompt.kind == Prompt::Kind::Message; }
};

class NoFileDialogs : public FileDialogs {
public:
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
};

class NoShell : public Shell {
public:
    // Reports failure, so callers see that no document opened and no program started.
    bool openDocument(const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    void endProgram() override {}
};

class QuietLockWait : public LockWait {
public:
    // Never gives up, so only the lock being taken or the posting's own wait limit ends the wait.
    bool keepWaiting(int) override { return true; }
    void finished() override {}
};

SilentPrompter g_silentPrompter;
NoFileDialogs g_noFileDialogs;
NoShell g_noShell;
SystemClock g_systemClock;
QuietLockWait g_quietLockWait;

Prompter* g_prompter = &g_silentPrompter;
FileDialogs* g_fileDialogs = &g_noFileDialogs;
Shell* g_shell = &g_noShell;
Clock* g_clock = &g_systemClock;
LockWait* g_lockWait = &g_quietLockWait;

}  // namespace

namespace seams {
Prompter& prompter() { return *g_prompter; }
FileDialogs& fileDialogs() { return *g_fileDialogs; }
Shell& shell() { return *g_shell; }
Clock& clock() { return *g_clock; }
LockWait& lockWait() { return *g_lockWait; }
void install(Prompter* p) { g_prompter = p ? p : &g_silentPrompter; }
void install(FileDialogs* f) { g_fileDialogs = f ? f : &g_noFileDialogs; }
void install(Shell* s) { g_shell = s ? s : &g_noShell; }
void install(Clock* c) { g_clock = c ? c : &g_systemClock; }
void install(LockWait* w) { g_lockWait = w ? w : &g_quietLockWait; }

void inform(const QString& text, MessageIcon icon, const QString& caption) {
    Prompt p;
    p.text = text;
    p.caption = caption;
    p.icon = icon;
    prompter().ask(p);
}

void warn(const QString& text) { inform(text, MessageIcon::Warning); }

bool confirm(const QString& id, const QString& text, const QString& caption, MessageIcon icon, bool defaultCancel) {
    // The fields follow Prompt's order: kind, id, text, caption, icon, defaultYes (unused by
    // Confirm), defaultCancel.
    return prompter().ask({Prompt::Kind::Confirm, id, text, caption, icon, false, defaultCancel});
}

bool askYesNo(const QString& id, const QString& text, bool defaultYes, const QString& caption, MessageIcon icon) {
    // defaultCancel keeps its false default; it applies only to Confirm.
    return prompter().ask({Prompt::Kind::YesNo, id, text, caption, icon, defaultYes});
}
}  // namespace seams
