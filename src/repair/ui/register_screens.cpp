// The workshop's screens: the repair order, its dispatch and the ledger.
void registerRepairOrderScreens();
void registerDispatchAndLedgerScreens();

void registerRepairScreens() {
    registerRepairOrderScreens();
    registerDispatchAndLedgerScreens();
}
