/*
 * Shows one quotation for entry: header fields, a read-only grid of its lines and, once an invoice
 * type with a rate is chosen, its totals. setDocument must come first, because showing the dialog
 * calls fill, which loads the header into the fields and lists. For a new quotation, fill shows
 * the next BJ number and stamps the date. Customer and invoice choices go straight into the
 * document header; contact, phone, salesman and remark are read back only in complete. complete
 * checks, confirms and stores the quotation, offers to print it and closes the dialog.
 */
#include "sales/ui/quotation_document_dialog.h"
#include "masterdata/lookups.h"

#include "app/document_line_model.h"
#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/seams.h"
#include "masterdata/ui/customer_screens.h"
#include "reports/ui/document_printer.h"
#include "sales/ui/quotation_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// These two command entries always sit at indexes 0 and 1 of the customer list; customerChosen
// handles those indexes as commands, never as names.
const QString QuotationDocumentDialog::newCustomerEntry = QStringLiteral("  <新增客户......>");
const QString QuotationDocumentDialog::findCustomerEntry = QStringLiteral("  <查询客户......>");

namespace {
// Any index below this is a command entry, so a findText result under it, including -1 for "not
// found", counts as no listed customer.
constexpr int firstCustomerName = 2;
}

QuotationDocumentDialog::QuotationDocumentDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXH_bjdFrm"));
    setWindowTitle(QStringLiteral("报价单"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("报 价 单"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    outer->addWidget(title);

    auto* fields = new QGridLayout;
    outer->addLayout(fields);
    auto edit = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        e->setMinimumWidth(placement::widthForCharacters(e, 9));
        return e;
    };
    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        c->setMinimumWidth(placement::widthForCharacters(c, 9));
        return c;
    };
    m_number = edit("edtbjdh", true);
    m_date = edit("edtrq", true);
    placement::showWhole(m_number, placement::Content::DocumentNumber);
    placement::showWhole(m_date, placement::Content::DateTime);
    m_customer = combo("cbkh", false);
    m_contact = edit("edtlxr", false);
    m_phone = edit("edtdh", false);
    m_invoiceType = combo("cbfp", false);
    m_taxRate = edit("edtsl", true);
    m_salesman = combo("cbywy", true);
    m_remark = edit("edtbz", false);
    // Each caption goes in its column and its entry in the next one; only the remark spans five
    // columns, across the whole grid.
    const struct {
        const char* caption;
        QWidget* entry;
        int row, column, span;
    } layout[] = {
        {"报价单号：", m_number, 0, 0, 1},  {"报价日期：", m_date, 0, 2, 1},   {"客户名称：", m_customer, 1, 0, 1},
        {"联系人：", m_contact, 1, 2, 1},   {"电  话：", m_phone, 1, 4, 1},    {"发票类型：", m_invoiceType, 2, 0, 1},
        {"税    率：", m_taxRate, 2, 2, 1}, {"业务员：", m_salesman, 2, 4, 1}, {"备注信息：", m_remark, 3, 0, 5}};
    for (const auto& f : layout) {
        auto* caption = new QLabel(QString::fromUtf8(f.caption), this);
        caption->setBuddy(f.entry);
        fields->addWidget(caption, f.row, f.column, Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(f.entry, f.row, f.column + 1, 1, f.span);
    }

    m_lines = new DocumentLineModel(this);
    m_grid = makeReadOnlyGrid(this, m_lines, QStringLiteral("dbgbj"));
    outer->addWidget(m_grid, 1);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("lbstu"));
    m_totals->setVisible(false);
    outer->addWidget(m_totals);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* done = new QPushButton(QStringLiteral("完成"), this);
    done->setObjectName(QStringLiteral("SpeedButton1"));
    // Neither button is auto-default, so Enter in a field neither completes nor cancels the
    // quotation.
    done->setAutoDefault(false);
    ui::on(done, &QPushButton::clicked, this, [this] { complete(); });
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(done);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    // activated fires only on a user's choice, not on setCurrentIndex, so fill and setCustomer do
    // not run customerChosen again.
    ui::on(m_customer, &QComboBox::activated, this, [this](int i) { customerChosen(i); });
    ui::on(m_invoiceType, &QComboBox::activated, this, [this] { invoiceTypeChosen(); });
}

void QuotationDocumentDialog::setDocument(quotation::Document* document) {
    m_doc = document;
    m_lines->bind(document, quotationLineColumns());
    // Called after bind, once the model has the quotation's columns to hide.
    hideMarkedColumns(m_grid, m_lines);
}

void QuotationDocumentDialog::fill() {
    m_filling = true;
    const quotation::Header h = m_doc->header();
    const bool isNew = h.number.isEmpty();
    // A quotation with no number is new: the next BJ number is only shown, and the header's number
    // stays empty until quotation::complete stores one.
    m_number->setText(isNew ? nextDocumentNumber(dm(), QStringLiteral("BJ")) : h.number);
    if (isNew)
        m_doc->editHeader([](quotation::Header& x) {
            x.date = seams::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        });
    m_date->setText(m_doc->header().date);

    m_customer->clear();
    m_customer->addItems({newCustomerEntry, findCustomerEntry});
    m_customer->addItems(quotation::customerNames(dm()));
    // Index -1 chooses nothing, so a command entry is never shown as the current customer.
    m_customer->setCurrentIndex(-1);
    m_invoiceType->clear();
    m_invoiceType->addItems(lookups::invoiceTypes(dm()));
    m_invoiceType->setCurrentIndex(-1);
    m_salesman->clear();
    m_salesman->addItems(lookups::employeeNames(dm()));
    // The salesman box is editable, so a stored name that is no longer an employee still shows as
    // typed text.
    m_salesman->setEditText(h.jbr);
    m_contact->setText(h.lxr1);
    m_phone->setText(h.lxphone1);
    m_remark->setText(h.remark);
    // The rate reappears only through invoiceTypeChosen below, when the stored type is still
    // listed.
    m_taxRate->clear();
    m_totals->setVisible(false);
    if (!h.khmc.isEmpty()) {
        // A stored quotation: its customer as stored, chosen by its code.
        int at = m_customer->findText(h.khmc, Qt::MatchExactly);
        // Example: the list holds the two commands, then A and B; a stored khmc "C" gives -1,
        // below 2, so C is appended at index 4 and chosen.
        if (at < firstCustomerName) {
            m_customer->addItem(h.khmc);
            at = m_customer->count() - 1;
        }
        m_customer->setCurrentIndex(at);
    }
    // A stored invoice type still listed is chosen and its rate looked up anew; a type no longer
    // listed is cleared from the header together with its rate.
    if (!h.fplx.isEmpty() && m_invoiceType->findText(h.fplx) >= 0) {
        m_invoiceType->setCurrentIndex(m_invoiceType->findText(h.fplx));
        invoiceTypeChosen();
    } else if (!h.fplx.isEmpty()) {
        m_doc->editHeader([](quotation::Header& x) {
            x.fplx.clear();
            x.taxRate.reset();
        });
    }
    m_filling = false;
}

void QuotationDocumentDialog::setVisible(bool visible) {
    // Only the change from hidden to shown refills, so a repeated setVisible(true) keeps what was
    // entered.
    if (visible && !isVisible() && m_doc) {
        // Each showing starts with no stored number from an earlier completion.
        m_stored.clear();
        fill();
        fitColumns(m_grid, placement::widthForCharacters(m_grid, 12));
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}

void QuotationDocumentDialog::setCustomer(const quotation::Customer& c) {
    m_doc->editHeader([&](quotation::Header& h) {
        h.khcode = c.khcode;
        h.khmc = c.khmc;
    });
    m_contact->setText(c.lxr1);
    m_phone->setText(c.lxphone1);
    int at = m_customer->findText(c.khmc, Qt::MatchExactly);
    // A name that matches a command entry or is not listed is appended, so the chosen index points
    // at a name entry.
    if (at < firstCustomerName) {
        m_customer->addItem(c.khmc);
        at = m_customer->count() - 1;
    }
    m_customer->setCurrentIndex(at);
}

void QuotationDocumentDialog::customerChosen(int index) {
    auto forget = [this] {
        // No customer until one is chosen: a command entry is never one.
        m_doc->editHeader([](quotation::Header& h) {
            h.khcode.clear();
            h.khmc.clear();
        });
        m_customer->setCurrentIndex(-1);
    };
    if (index == 0) {
        CustomerEditor editor(this);
        editor.setMode(CustomerEditor::Mode::QuotationNew);
        // The header is cleared before the editor opens, so cancelling leaves no customer and an
        // empty selection instead of the command text.
        forget();
        if (modal::run(editor) == QDialog::Accepted) {
            // The saved khcode is looked up again, so the header and the contact fields take the
            // stored customer's values.
            if (auto c =
                    quotation::customerByCode(dm(), editor.savedRecord().value(QStringLiteral("khcode")).toString()))
                setCustomer(*c);
        }
        return;
    }
    if (index == 1) {
        CustomerPicker picker(this);
        forget();
        if (modal::run(picker) == QDialog::Accepted) {
            if (auto c =
                    quotation::customerByCode(dm(), picker.chosenRecord().value(QStringLiteral("khcode")).toString()))
                setCustomer(*c);
        }
        return;
    }
    const auto found = quotation::customerByName(dm(), m_customer->itemText(index));
    // A failed lookup by name clears the choice and warns with the lookup's own message.
    if (!found) {
        forget();
        seams::warn(found.message);
        return;
    }
    setCustomer(found.value);
}

void QuotationDocumentDialog::invoiceTypeChosen() {
    const QString type = m_invoiceType->currentText().trimmed();
    // A type with no rate clears both fplx and taxRate here, so this method never leaves a type
    // without its rate.
    const std::optional<Decimal> rate = lookups::taxRate(dm(), type);
    m_doc->editHeader([&](quotation::Header& h) {
        h.fplx = rate ? type : QString();
        h.taxRate = rate;
    });
    m_taxRate->setText(rate ? rate->toString() : QString());
    // Totals appear only with a rate and at least one line; otherwise the label keeps whatever
    // state it had.
    if (rate && m_doc->hasLines())
        showTotals();
}

void QuotationDocumentDialog::showTotals() {
    m_totals->setText(quotation::totalsText(m_doc->totals()));
    m_totals->setVisible(true);
    if (m_lines->rowCount() > 0)
        m_grid->selectRow(0);
}

// Hidden totals read as empty, even when the label still holds earlier text.
QString QuotationDocumentDialog::totalsText() const { return m_totals->isVisible() ? m_totals->text() : QString(); }

bool QuotationDocumentDialog::complete() {
    // The free-text fields are copied in first, so the check and the stored quotation both see
    // their trimmed values.
    m_doc->editHeader([this](quotation::Header& h) {
        h.lxr1 = m_contact->text().trimmed();
        h.lxphone1 = m_phone->text().trimmed();
        h.jbr = m_salesman->currentText().trimmed();
        h.remark = m_remark->text().trimmed();
    });
    // The check runs before the confirmation, so an incomplete quotation is refused without a
    // question.
    if (const Outcome o = quotation::checkDocument(m_doc->header(), m_doc->lines()); !o) {
        seams::inform(o.message, MessageIcon::Warning);
        return false;
    }
    if (!seams::confirm(QStringLiteral("quotation.complete"), QStringLiteral("确定完成吗？")))
        return false;
    const Operator& op = session::current();
    // The operator's xh and czy go with the quotation; on success posted.value is the stored
    // number, shown in place of the provisional one.
    const auto posted = quotation::complete(dm(), m_doc->header(), m_doc->lines(), op.xh, op.czy);
    if (!posted) {
        seams::inform(posted.message, MessageIcon::Error);
        return false;
    }
    m_stored = posted.value;
    m_number->setText(posted.value);
    if (seams::confirm(QStringLiteral("quotation.print"), QStringLiteral("是否打印?"), QStringLiteral("提示"),
                       MessageIcon::Warning)) {
        const printing::PrintResult r = printing::printDocument(
            dm(), quotation::printRequest(quotation::load(dm(), posted.value)), printing::PrintAction::Print, this);
        // The quotation is stored whatever the printer did: the dialog closes
        // so it cannot be stored a second time; the query screen prints it again.
        (void)r;
    }
    // The dialog closes as Accepted only after storing; every earlier failure returns false and
    // leaves it open for correction.
    accept();
    return true;
}
