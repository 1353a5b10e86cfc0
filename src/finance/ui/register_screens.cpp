// The finance screens: the repair cashier with its queries, and the
// settlement of receivables and payables.
void registerCashierScreens();
void registerReceivableScreens();

void registerFinanceScreens() {
    registerCashierScreens();
    registerReceivableScreens();
}
