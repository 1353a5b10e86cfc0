// The parts counter's screens: the sale, the return and their queries, and
// the quotations.
void registerSaleScreens();
void registerQuotationScreens();

void registerSalesScreens() {
    registerSaleScreens();
    registerQuotationScreens();
}
