#include "app/ui/modal.h"

#include <QDialog>

namespace {
std::function<int(QDialog&)>& runner() {
    static std::function<int(QDialog&)> r;
    return r;
}
}  // namespace

namespace modal {
int run(QDialog& dialog) { return runner() ? runner()(dialog) : dialog.exec(); }
void setRunner(std::function<int(QDialog&)> r) { runner() = std::move(r); }
}  // namespace modal
