/*
 * A form dialog for a transfer document composed elsewhere; setDocument must be called before it
 * is shown. Each time it goes from hidden to shown with a document set, fill draws a new number
 * and time, resets the target and remark in the document, and offers every warehouse as a target.
 * complete writes the chosen target and remark into the header, checks the document, asks for
 * confirmation, saves it and shows the saved number. It may then print the stored document, and it
 * accepts the dialog.
 */
#include "stock/ui/transfer_document_dialog.h"

#include "app/document_line_model.h"
#include "app/session.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "reports/ui/document_printer.h"
#include "stock/ui/transfer_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TransferDocumentDialog::TransferDocumentDialog(QWidget* parent) : FormDialog(parent) {
    setObjectName(QStringLiteral("TKC_dbdFrm"));
    setWindowTitle(QStringLiteral("调拨单"));
    auto* title = new QLabel(QStringLiteral("调 拨 单"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    // The title is drawn bold at 1.6 times the dialog's font size.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    body()->addWidget(title);
    addSection({.fields = {{"db_no", "edtdbdh", "调拨单号：", FieldRule::ReadOnly},
                           {"db_date", "edtrq", "调拨日期：", FieldRule::ReadOnly},
                           {"ykfname", "edtyck", "源仓库：", FieldRule::ReadOnly},
                           {"xkfname", "cbmbk", "目标库：", FieldRule::Choice},
                           {"dbremark", "edtbz", "备注信息：", FieldRule::Text}}});
    placement::showWhole(entry(QStringLiteral("db_no")), placement::Content::DocumentNumber);
    placement::showWhole(entry(QStringLiteral("db_date")), placement::Content::DateTime);

    m_lines = new DocumentLineModel(this);
    m_grid = makeReadOnlyGrid(this, m_lines, QStringLiteral("DBGrid1"));
    body()->addWidget(m_grid, 1);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("lbstr"));
    body()->addWidget(m_totals);
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("完成"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { complete(); });
}

void TransferDocumentDialog::setDocument(transfer::Document* document, const QString& sourceName) {
    m_doc = document;
    m_source = sourceName;
    // The grid shows the document's own lines through the bound model; the columns the model marks
    // are then hidden.
    m_lines->bind(document, transferLineColumns());
    hideMarkedColumns(m_grid, m_lines);
}

void TransferDocumentDialog::fill() {
    // A number drawn with the "DB" prefix, shown as a preview; complete replaces it with the
    // number the save returns.
    const QString number = nextDocumentNumber(dm(), QStringLiteral("DB"));
    const QString now = seams::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The target and remark are reset in the document too, so choices made in an earlier showing
    // do not carry over.
    m_doc->editHeader([&](transfer::Header& h) {
        h.number = number;
        h.dateTime = now;
        h.xkfcode.reset();
        h.remark.clear();
    });
    setText(QStringLiteral("db_no"), number);
    setText(QStringLiteral("db_date"), now);
    setText(QStringLiteral("ykfname"), m_source);
    setChoices(QStringLiteral("xkfname"), lookups::warehouseNames(dm()));
    setText(QStringLiteral("dbremark"), QString());
    m_totals->setText(transfer::totalsText(m_doc->totals()));
}

void TransferDocumentDialog::setVisible(bool visible) {
    // Only a change from hidden to shown, with a document set, fills the form; m_stored stays
    // empty until this showing saves.
    if (visible && !isVisible() && m_doc) {
        m_stored.clear();
        fill();
        fitColumns(m_grid, placement::widthForCharacters(m_grid, 12));
        placement::fitAndCentre(this);
    }
    FormDialog::setVisible(visible);
}

bool TransferDocumentDialog::complete() {
    const QString target = text(QStringLiteral("xkfname")).trimmed();
    m_doc->editHeader([&](transfer::Header& h) {
        // A blank target becomes none, so checkDocument sees that no target was chosen.
        h.xkfcode = target.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), target);
        h.remark = text(QStringLiteral("dbremark")).trimmed();
    });
    // The check runs before the confirmation, so the operator is never asked about a document that
    // would be refused.
    if (const Outcome o = transfer::checkDocument(m_doc->header(), m_doc->lines()); !o) {
        seams::warn(o.message);
        return false;
    }
    if (!seams::confirm(QStringLiteral("transfer.save"), QStringLiteral("确定完成吗？")))
        return false;
    // The save records the current session's operator and returns the stored number, or a message
    // if it fails.
    const auto posted = transfer::save(dm(), m_doc->header(), m_doc->lines(), session::current().czy);
    if (!posted) {
        seams::warn(posted.message);
        return false;
    }
    m_stored = posted.value;
    setText(QStringLiteral("db_no"), posted.value);
    // Marked clean once stored, so the document no longer counts as having unsaved changes.
    m_doc->markClean();
    if (seams::confirm(QStringLiteral("transfer.print"), QStringLiteral("是否打印?"), QStringLiteral("提示"),
                       MessageIcon::Warning))
        // The document is stored whatever the printer did; the query screen prints it again.
        printing::printStored(dm(), transfer::printRequest(transfer::load(dm(), posted.value)), this);
    // The dialog is accepted whether or not printing was chosen.
    accept();
    return true;
}
