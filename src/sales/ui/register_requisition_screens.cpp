#include "app/ui/screen_registry.h"
#include "repair/ui/repair_ledger_screen.h"
#include "sales/ui/requisition_screens.h"

// Registers the workshop requisition and its return. Both work on the order
// chosen in the repair ledger (which checks it is 在修 before it opens them);
// without a ledger or a chosen order there is nothing to open.
void registerRequisitionScreens() {
    auto chosenOrder = []() -> std::optional<requisition::Order> {
        RepairLedgerScreen* ledger = openRepairLedger();
        if (!ledger)
            return std::nullopt;
        const QVariantMap row = ledger->selectedOrder();
        if (row.isEmpty())
            return std::nullopt;
        return requisition::orderFromRow(row);
    };
    screens::registerScreen({QStringLiteral("pjll"), QStringLiteral("TXH_pjllFrm"), ScreenPattern::Modal,
                             [chosenOrder](QWidget* parent) -> QWidget* {
                                 const auto order = chosenOrder();
                                 return order ? new RequisitionScreen(*order, parent) : nullptr;
                             }});
    screens::registerScreen({QStringLiteral("pjtl"), QStringLiteral("TXH_pjtlFrm"), ScreenPattern::Modal,
                             [chosenOrder](QWidget* parent) -> QWidget* {
                                 const auto order = chosenOrder();
                                 return order ? new RequisitionReturnScreen(*order, parent) : nullptr;
                             }});
}
