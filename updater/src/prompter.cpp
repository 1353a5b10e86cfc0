/*
 * Shows a blocking information box with a single OK button, and ends the program by leaving the Qt
 * event loop with the status.
 */
#include "prompter.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace kqup {

void MessageBoxPrompter::information(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void MessageBoxPrompter::endProgram(int exitStatus) { QCoreApplication::exit(exitStatus); }

}  // namespace kqup
