#pragma once
// The small interfaces through which the program talks to a person and to
// the desktop: message boxes and confirmations, file dialogs, opening a file
// or starting a program through the desktop, ending the program, the clock,
// and the wait for the write lock another workstation holds. The program installs the real ones at start; tests install
// scripted ones that answer in order and record every text, so no test blocks on a modal window. Logic classes use only
// the clock; screens use the rest.

#include <QDateTime>
#include <QString>
#include <QStringList>

enum class MessageIcon { Information, Warning, Error, Question };

// One message or question to a person. A question carries a stable id
// ("customer.delete"), so a test script names the question it answers and
// fails when another one comes; a plain message may leave the id empty.
struct Prompt {
    enum class Kind { Message, Confirm, YesNo };
    Kind kind = Kind::Message;
    QString id;
    QString text;
    QString caption = QStringLiteral("提示");
    MessageIcon icon = MessageIcon::Information;
    bool defaultYes = false;  // YesNo: which button is the default
    // Confirm: Cancel is the default button, so Enter alone cannot start a
    // dangerous action.
    bool defaultCancel = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the prompt and waits: a message gives true (OK); Confirm gives
    // true for OK and false for Cancel; YesNo true for Yes.
    virtual bool ask(const Prompt& prompt) = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Each returns the empty text when the person cancels.
    virtual QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) = 0;
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString existingFolder(const QString& caption, const QString& folder) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a document or address with the desktop's default program.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    // Starts another program without waiting for it.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Ends this program (after the current event has been handled).
    virtual void endProgram() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// A posting whose write lock another workstation holds tries for it again
// every few tenths of a second, up to its lock wait. Between the tries the
// program keeps its window alive and, once the wait is noticeable, shows
// that it waits with a 取消 button; tests script the answers instead.
class LockWait {
public:
    virtual ~LockWait() = default;
    // After a try that found the lock taken, with the time waited so far:
    // false when the person gave up waiting.
    virtual bool keepWaiting(int waitedMs) = 0;
    // The wait is over: the lock was taken, refused or given up.
    virtual void finished() = 0;
};

// The seams in force. Never null: plain defaults are installed until the
// program or a test installs its own (the defaults answer Cancel/No; the
// default lock wait waits without showing anything).
namespace seams {
Prompter& prompter();
FileDialogs& fileDialogs();
Shell& shell();
Clock& clock();
LockWait& lockWait();
void install(Prompter* p);
void install(FileDialogs* f);
void install(Shell* s);
void install(Clock* c);
void install(LockWait* w);

// A message with an OK button (caption "提示" unless given).
void inform(const QString& text, MessageIcon icon = MessageIcon::Information,
            const QString& caption = QStringLiteral("提示"));
// inform() with the warning icon, the usual refusal of a check.
void warn(const QString& text);
// OK / Cancel: true for OK. defaultCancel makes Cancel the default button.
bool confirm(const QString& id, const QString& text, const QString& caption = QStringLiteral("提示"),
             MessageIcon icon = MessageIcon::Question, bool defaultCancel = false);
// Yes / No: true for Yes.
bool askYesNo(const QString& id, const QString& text, bool defaultYes = false,
              const QString& caption = QStringLiteral("提示"), MessageIcon icon = MessageIcon::Question);
}  // namespace seams

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
