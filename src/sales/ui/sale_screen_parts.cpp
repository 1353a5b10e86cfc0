/*
 * Holds what the sale and return screens share, plus some outgoingui helpers for their search
 * panels. customers() builds a PartyDescription whose lambdas list customer names, open the
 * picker, and look a customer up by name; in sale mode they can also create one through
 * CustomerEditor. partyOf and storeCustomer convert between sales::Customer, Party and the header.
 * HeaderFields first makes the header widgets, then bind ties each one to a Header member through
 * the DocumentScreen.
 */
#include "sales/ui/sale_screen_parts.h"
#include "app/ui/document_screen.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/modal.h"
#include "app/ui/search_panel.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "masterdata/ui/customer_screens.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/part_information_dialog.h"

namespace saleui {

// The order is code, name, contact, phone and qq, the same order storeCustomer writes back into
// the header.
Party partyOf(const sales::Customer& c) { return {c.khcode, c.khmc, c.lxr1, c.phone, c.qqcode}; }

PartyDescription customers(SaleCustomerPicker::Mode mode) {
    PartyDescription d{.listName = QStringLiteral("cbkh"),
                       .contactName = QStringLiteral("edtdw"),
                       .phoneName = QStringLiteral("edtdh"),
                       .findEntry = sales::findCustomerEntry};
    d.names = [] { return sales::customerNames(dm()); };
    // The mode reaches the picker, so a return's picker hides add and edit.
    d.find = [mode](QWidget* parent) -> std::optional<Party> {
        SaleCustomerPicker picker(parent);
        picker.setMode(mode);
        if (modal::run(picker) != QDialog::Accepted)
            return std::nullopt;
        return partyOf(picker.chosenCustomer());
    };
    d.byName = [](const QString& name) { return asParty(sales::customerByName(dm(), name), partyOf); };
    // Only a sale gets newEntry and create; for a return both keep their default values, so the
    // party can only be found, not created.
    if (mode == SaleCustomerPicker::Mode::Sale) {
        d.newEntry = sales::newCustomerEntry;
        d.create = [](QWidget* parent) -> std::optional<Party> {
            CustomerEditor editor(parent);
            editor.setMode(CustomerEditor::Mode::SaleNew);
            editor.clearFields();
            if (modal::run(editor) != QDialog::Accepted)
                return std::nullopt;
            return partyOf(sales::customerFromRow(editor.savedRecord()));
        };
    }
    return d;
}

void storeCustomer(sales::Header& h, const Party& p) {
    h.khcode = p.code;
    h.khmc = p.name;
    h.lxr1 = p.contact;
    h.phone = p.phone;
    h.qqcode = p.qq;
}

sales::Header freshHeader() {
    sales::Header header;
    // The date comes from the clock seam, and the number is drawn under "XS".
    header.date = seams::clock().now().date();
    header.number = DocumentScreen::drawNumber(QStringLiteral("XS"));
    const QStringList invoiceTypes = lookups::invoiceTypes(dm());
    // When no invoice type is listed, the header keeps an empty type and no rate.
    if (!invoiceTypes.isEmpty())
        chooseInvoiceType(header, invoiceTypes.first());
    return header;
}

void chooseInvoiceType(sales::Header& h, const QString& type) {
    h.taxRate = lookups::taxRate(dm(), type);
    // When the type has no rate, the type is cleared, so the header never names a type that has no
    // rate.
    h.fplx = h.taxRate ? type : QString();
}

// The field shows "0" when the header has no rate.
QString taxRateText(const sales::Header& h) { return h.taxRate ? h.taxRate->toString() : QStringLiteral("0"); }

HeaderFields::HeaderFields(DocumentScreen* screen, const char* numberName)
    : number(outgoingui::readOnlyField(screen, numberName)), date(outgoingui::dateField(screen, "edtrq")),
      invoiceType(new ElidedComboBox(screen, 9)), taxRate(outgoingui::readOnlyField(screen, "edtsl")),
      remark(outgoingui::remarkField(screen)), salesman(new ElidedComboBox(screen, 9)) {
    invoiceType->setObjectName(QStringLiteral("cbfp"));
    salesman->setObjectName(QStringLiteral("cbywy"));
    salesman->setEditable(true);
    salesman->lineEdit()->setMaxLength(entrylimits::standard);
    const int entryWidth = placement::widthForCharacters(screen, 9);
    // The number, date and tax-rate entries get a minimum width of nine characters.
    for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(date), static_cast<QWidget*>(taxRate)})
        w->setMinimumWidth(entryWidth);
}

void HeaderFields::bind(DocumentScreen* screen, sales::Document* doc, PartyField* customer) const {
    screen->bindNumber(doc, number, &sales::Header::number);
    screen->bindDate(doc, date, &sales::Header::date);
    screen->bindParty(doc, customer, storeCustomer);
    screen->bindChoice(
        doc, invoiceType, [] { return lookups::invoiceTypes(dm()); }, &sales::Header::fplx, chooseInvoiceType);
    // The tax rate is bound as shown text only, derived through taxRateText.
    screen->bindShown(doc, taxRate, taxRateText);
    screen->bindText(doc, remark, &sales::Header::remark);
    screen->bindEditableList(doc, salesman, &sales::Header::jbr, [] { return lookups::employeeNames(dm()); });
}

}  // namespace saleui

void outgoingui::showPartInformation(QWidget* parent, const SearchPanel& search) {
    const int row = search.currentRow();
    // With no current row, nothing is opened.
    if (row < 0)
        return;
    PartInformationDialog dialog(parent);
    // The dialog runs only when it has loaded the part's code and origin.
    if (dialog.load(search.model()->text(row, QStringLiteral("pjcode")),
                    search.model()->text(row, QStringLiteral("parea"))))
        modal::run(dialog);
}

std::optional<QVariantMap> outgoingui::returnableRow(const SearchPanel& search, const QString& qtyColumn) {
    const int current = search.chosenRow();
    if (current < 0)
        return std::nullopt;
    const QVariantMap row = search.model()->rowMap(current);
    // Rows with a quantity of zero or below give nullopt; for example, an earlier return line with
    // xsqty -2 cannot be returned again.
    if (Decimal::fromVariant(row.value(qtyColumn)) <= Decimal())
        return std::nullopt;
    return row;
}

void outgoingui::startReturnSearch(SearchPanel& search, const QDate& today) {
    search.reset();
    // Sets the derq1 range to the thirty days ending at today; for example, today 10 gives day -20
    // through day 10.
    search.setDates(QStringLiteral("derq1"), today.addDays(-30), today);
}

void outgoingui::addPartFilters(SearchPanel& search, const QList<ListFilter>& filters, std::function<void()> run) {
    // The flag addFilters passes is ignored, so every filter change runs the search.
    search.addFilters(filters, [run](bool) { run(); });
    // An empty first entry lets series or model stay unfiltered.
    search.setChoiceSource(QStringLiteral("cbcx"), [] { return QStringList{QString()} + parts::seriesValues(dm()); });
    search.setChoiceSource(QStringLiteral("cbcxing"), [] { return QStringList{QString()} + parts::modelValues(dm()); });
}
