#include "stock/ui/transfer_document_dialog.h"

#include "app/document_line_model.h"
#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "reports/ui/document_printer.h"
#include "stock/ui/transfer_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TransferDocumentDialog::TransferDocumentDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TKC_dbdFrm"));
    setWindowTitle(QStringLiteral("调拨单"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("调 拨 单"), this);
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
    m_number = edit("edtdbdh", true);
    m_date = edit("edtrq", true);
    placement::showWhole(m_number, placement::Content::DocumentNumber);
    placement::showWhole(m_date, placement::Content::DateTime);
    m_sourceField = edit("edtyck", true);
    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("cbmbk"));
    m_target->setMinimumWidth(placement::widthForCharacters(m_target, 9));
    m_remark = edit("edtbz", false);
    const struct {
        const char* caption;
        QWidget* entry;
        int row, column, span;
    } layout[] = {{"调拨单号：", m_number, 0, 0, 1},
                  {"调拨日期：", m_date, 0, 2, 1},
                  {"源仓库：", m_sourceField, 1, 0, 1},
                  {"目标库：", m_target, 1, 2, 1},
                  {"备注信息：", m_remark, 2, 0, 3}};
    for (const auto& f : layout) {
        auto* caption = new QLabel(QString::fromUtf8(f.caption), this);
        caption->setBuddy(f.entry);
        fields->addWidget(caption, f.row, f.column, Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(f.entry, f.row, f.column + 1, 1, f.span);
    }

    m_lines = new DocumentLineModel(this);
    m_grid = makeReadOnlyGrid(this, m_lines, QStringLiteral("DBGrid1"));
    outer->addWidget(m_grid, 1);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("lbstr"));
    outer->addWidget(m_totals);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* done = new QPushButton(QStringLiteral("完成"), this);
    done->setObjectName(QStringLiteral("SpeedButton1"));
    done->setAutoDefault(false);
    ui::on(done, &QPushButton::clicked, this, [this] { complete(); });
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(done);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
}

void TransferDocumentDialog::setDocument(transfer::Document* document, const QString& sourceName) {
    m_doc = document;
    m_source = sourceName;
    m_lines->bind(document, transferLineColumns());
    hideMarkedColumns(m_grid, m_lines);
}

void TransferDocumentDialog::fill() {
    m_number->setText(nextDocumentNumber(dm(), QStringLiteral("DB")));
    const QString now = seams::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_doc->editHeader([&](transfer::Header& h) {
        h.number = m_number->text();
        h.dateTime = now;
        h.xkfcode.reset();
        h.remark.clear();
    });
    m_date->setText(now);
    m_sourceField->setText(m_source);
    m_target->clear();
    m_target->addItems(lookups::warehouseNames(dm()));
    m_target->setCurrentIndex(-1);
    m_remark->clear();
    m_totals->setText(transfer::totalsText(m_doc->totals()));
}

void TransferDocumentDialog::setVisible(bool visible) {
    if (visible && !isVisible() && m_doc) {
        m_stored.clear();
        fill();
        fitColumns(m_grid, placement::widthForCharacters(m_grid, 12));
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}

bool TransferDocumentDialog::complete() {
    const QString target = m_target->currentText().trimmed();
    m_doc->editHeader([&](transfer::Header& h) {
        h.xkfcode = target.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), target);
        h.remark = m_remark->text().trimmed();
    });
    if (const Outcome o = transfer::checkDocument(m_doc->header(), m_doc->lines()); !o) {
        seams::warn(o.message);
        return false;
    }
    if (!seams::confirm(QStringLiteral("transfer.save"), QStringLiteral("确定完成吗？")))
        return false;
    const auto posted = transfer::save(dm(), m_doc->header(), m_doc->lines(), session::current().czy);
    if (!posted) {
        seams::warn(posted.message);
        return false;
    }
    m_stored = posted.value;
    m_number->setText(posted.value);
    m_doc->markClean();
    if (seams::confirm(QStringLiteral("transfer.print"), QStringLiteral("是否打印?"), QStringLiteral("提示"),
                       MessageIcon::Warning))
        // The document is stored whatever the printer did; the query screen prints it again.
        printing::printStored(dm(), transfer::printRequest(transfer::load(dm(), posted.value)), this);
    accept();
    return true;
}
