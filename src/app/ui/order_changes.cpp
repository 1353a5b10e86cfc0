#include "app/ui/order_changes.h"

// The notifier is created once per process; announce emits changed on it.
OrderChanges& OrderChanges::instance() {
    static OrderChanges notifier;
    return notifier;
}

void OrderChanges::announce(const QString& wxNo) { emit instance().changed(wxNo); }
