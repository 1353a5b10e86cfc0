#pragma once
// The small interfaces through which the program talks to a person and to
// the desktop: message boxes and confirmations, file dialogs, opening a file
// or starting a program through the desktop, ending the program, and the
// clock. The program installs the real ones at start; tests install scripted
// ones that answer in order and record every text, so no test blocks on a
// modal window. Logic classes use only the clock; screens use the rest.

#include <QDateTime>
#include <QString>
#include <QStringList>

enum class MessageIcon { Information, Warning, Error, Question };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message with an OK button.
    virtual void message(const QString& text, const QString& caption, MessageIcon icon) = 0;
    // OK / Cancel: true for OK.
    virtual bool confirm(const QString& text, const QString& caption, MessageIcon icon) = 0;
    // Yes / No: true for Yes.
    virtual bool askYesNo(const QString& text, const QString& caption, MessageIcon icon, bool defaultYes) = 0;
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

// The seams in force. Never null: plain defaults are installed until the
// program or a test installs its own (the defaults answer Cancel/No).
namespace seams {
Prompter& prompter();
FileDialogs& fileDialogs();
Shell& shell();
Clock& clock();
void install(Prompter* p);
void install(FileDialogs* f);
void install(Shell* s);
void install(Clock* c);

// Shorthands for the usual message: caption "提示", information icon.
void inform(const QString& text, MessageIcon icon = MessageIcon::Information,
            const QString& caption = QStringLiteral("提示"));
bool confirm(const QString& text, const QString& caption = QStringLiteral("提示"),
             MessageIcon icon = MessageIcon::Question);
}  // namespace seams

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
