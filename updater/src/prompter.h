#pragma once

#include <QString>

class QWidget;

namespace kqup {

// Everything the updater asks of the person in front of it or of the
// desktop: a message box and the end of the program. The window talks only to
// this interface, so tests can run it without blocking on modal boxes.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal message with the information icon.
    virtual void information(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Ends the updater with the given exit status (see exit_status.h).
    virtual void endProgram(int exitStatus) = 0;
};

// The real one: QMessageBox and the end of the application's event loop.
class MessageBoxPrompter : public Prompter {
public:
    void information(QWidget* parent, const QString& caption, const QString& text) override;
    void endProgram(int exitStatus) override;
};

}  // namespace kqup
