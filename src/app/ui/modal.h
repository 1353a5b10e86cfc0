#pragma once
// The seam through which every modal dialog of the program opens: the
// program runs the dialog's own event loop (exec), a test installs a runner
// that shows the dialog, fills it and presses its buttons without a nested
// event loop, so no test blocks on a modal window.

#include <functional>

class QDialog;

namespace modal {
// Runs the dialog modally, placed inside the available screen area
// (placement::keepOnScreen), and gives its result (QDialog::Accepted/Rejected).
int run(QDialog& dialog);
// Installs the runner used by run(); an empty runner restores exec().
void setRunner(std::function<int(QDialog&)> runner);
}  // namespace modal
