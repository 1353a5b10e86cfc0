// The parts counter's screens: the sale, the return and their queries, and
// the quotations, and the workshop requisitions.
void registerSaleScreens();
void registerQuotationScreens();
void registerRequisitionScreens();

void registerSalesScreens() {
    registerSaleScreens();
    registerQuotationScreens();
    registerRequisitionScreens();
}
