// The workshop's screens: the repair order, its dispatch, the ledger and
// the settlement bill.
void registerRepairOrderScreens();
void registerDispatchAndLedgerScreens();
void registerSettlementScreens();

void registerRepairScreens() {
    registerRepairOrderScreens();
    registerDispatchAndLedgerScreens();
    registerSettlementScreens();
}
