// The workshop's screens: the repair order, its dispatch, the ledger and
// the settlement bill, and customer care.
void registerRepairOrderScreens();
void registerDispatchAndLedgerScreens();
void registerSettlementScreens();
void registerCustomerCareScreens();

void registerRepairScreens() {
    registerRepairOrderScreens();
    registerDispatchAndLedgerScreens();
    registerSettlementScreens();
    registerCustomerCareScreens();
}
