#include "app/ui/modal.h"
#include "app/ui/window_placement.h"

#include <QDialog>

namespace {
std::function<int(QDialog&)>& runner() {
    static std::function<int(QDialog&)> r;
    return r;
}
}  // namespace

namespace modal {
int run(QDialog& dialog) {
    // Whatever its size and wherever its parent stands, the dialog opens inside the screen.
    placement::keepOnScreen(&dialog);
    return runner() ? runner()(dialog) : dialog.exec();
}
void setRunner(std::function<int(QDialog&)> r) { runner() = std::move(r); }
}  // namespace modal
