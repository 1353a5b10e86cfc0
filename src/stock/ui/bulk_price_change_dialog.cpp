/*
 * Builds a dialog with lists for warehouse, series, model and way, above two hidden panels of four
 * factor fields each, one panel per way. Choosing a warehouse looks up its number into m_kfcode,
 * and choosing a way shows only that way's panel. On "确定" the list choices and the factor texts of
 * the chosen way go to stockmaintenance::bulkPriceDraft first. If the draft is refused, its
 * message is shown and nothing is written. Only an accepted draft is posted with
 * changePricesInBulk, and only a successful posting closes the dialog.
 */
#include "stock/ui/bulk_price_change_dialog.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/guard.h"
#include "app/ui/input_rules.h"
#include "data/database.h"
#include "data/log.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sm = stockmaintenance;

namespace {

// Object names of the factor fields: retail, wholesale, claim, requisition.
constexpr const char* costFields[4] = {"edtxs", "edtpf", "edtdl", "edtll"};
constexpr const char* referenceFields[4] = {"edtxsck", "edtpfck", "edtdlck", "edtllck"};
constexpr const char* priceNames[4] = {"零售价", "批发价", "代理价", "领料价"};

// Runs a lookup for one list. On SqlError the failure is logged and an empty list is returned, so
// the dialog still opens with that list empty instead of failing to build.
QStringList listOrNothing(const std::function<QStringList()>& values) {
    try {
        return values();
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("价格通调"), e);
        return {};
    }
}

}  // namespace

BulkPriceChangeDialog::BulkPriceChangeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TKC_jgttFrm"));
    setWindowTitle(QStringLiteral("价格通调"));
    auto* outer = new QVBoxLayout(this);
    auto* choices = new QFormLayout;
    // Each list starts with no current entry (index -1), so nothing counts as chosen until the
    // user picks one. The handlers are connected only at the end of the constructor, so filling
    // the lists fires none of them.
    auto addList = [&](const char* name, const QString& caption, const QStringList& entries) {
        auto* box = new ElidedComboBox(this, 10);
        box->setObjectName(QLatin1String(name));
        box->addItems(entries);
        box->setCurrentIndex(-1);
        choices->addRow(caption, box);
        return box;
    };
    // A warehouse must be chosen; the first, empty entry of series and
    // model takes every series or model.
    m_warehouse =
        addList("cbck", QStringLiteral("仓库："),
                listOrNothing([] { return lookups::warehouseNames(dm(), lookups::WarehouseOrder::ByNumber); }));
    m_series = addList("cbcx", QStringLiteral("车系："),
                       QStringList{QString()} + listOrNothing([] { return parts::seriesValues(dm()); }));
    m_model = addList("cbcxing", QStringLiteral("车型："),
                      QStringList{QString()} + listOrNothing([] { return parts::modelValues(dm()); }));
    m_way = addList("cbfs", QStringLiteral("价格调整方式："), sm::priceBaseEntries);
    outer->addLayout(choices);

    auto* group = new QGroupBox(QStringLiteral("价格调整"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);
    // Both panels append their edits to m_factors, cost fields first and reference fields second.
    // factorText finds a field by object name, so that order does not matter to it.
    m_costPanel = addPanel("pancb", QStringLiteral("成本价"), costFields);
    m_referencePanel = addPanel("panck", QStringLiteral("参考价"), referenceFields);
    groupLayout->addWidget(m_costPanel);
    groupLayout->addWidget(m_referencePanel);
    outer->addWidget(group);
    // With no way chosen both panels stay hidden, the same result wayChosen gives for index -1.
    m_costPanel->hide();
    m_referencePanel->hide();

    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定"),
                                                    QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    outer->addLayout(buttons.row);
    ui::on(buttons.ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::on(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { warehouseChosen(); });
    connect(m_way, &QComboBox::currentIndexChanged, this, [this] { wayChosen(); });
}

QWidget* BulkPriceChangeDialog::addPanel(const char* name, const QString& base, const char* const (&fields)[4]) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QLatin1String(name));
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(QStringLiteral("0"), panel);
        edit->setObjectName(QLatin1String(fields[i]));
        inputrules::amountEntry(edit);
        form->addRow(QString::fromUtf8(priceNames[i]) + QStringLiteral(" = ") + base + QStringLiteral(" ×"), edit);
        m_factors << edit;
    }
    return panel;
}

void BulkPriceChangeDialog::warehouseChosen() {
    // Cleared first, so that an emptied choice leaves no number from an earlier warehouse.
    m_kfcode.reset();
    if (m_warehouse->currentIndex() >= 0)
        m_kfcode = lookups::warehouseCode(dm(), m_warehouse->currentText(), lookups::WarehouseOrder::ByNumber);
}

std::optional<sm::PriceBase> BulkPriceChangeDialog::chosenWay() const {
    // Indexes 0 and 1 follow the order of sm::priceBaseEntries as added to the list; -1 (nothing
    // chosen) gives no way.
    switch (m_way->currentIndex()) {
    case 0: return sm::PriceBase::Cost;
    case 1: return sm::PriceBase::Reference;
    default: return std::nullopt;
    }
}

void BulkPriceChangeDialog::wayChosen() {
    const std::optional<sm::PriceBase> way = chosenWay();
    m_costPanel->setVisible(way == sm::PriceBase::Cost);
    m_referencePanel->setVisible(way == sm::PriceBase::Reference);
}

QString BulkPriceChangeDialog::factorText(const char* costField, const char* referenceField) const {
    // Without a chosen way the comparison is false and the cost field is read; the draft check
    // still receives the empty way.
    const char* name = chosenWay() == sm::PriceBase::Reference ? referenceField : costField;
    for (const QLineEdit* edit : m_factors)
        if (edit->objectName() == QLatin1String(name))
            return edit->text();
    return {};
}

bool BulkPriceChangeDialog::confirm() {
    const sm::FactorTexts factors{factorText("edtxs", "edtxsck"), factorText("edtpf", "edtpfck"),
                                  factorText("edtll", "edtllck"), factorText("edtdl", "edtdlck")};
    // The draft is checked before anything is written. On a refusal the message is shown and the
    // dialog keeps all its input.
    const Posted<sm::BulkPriceDraft> draft =
        sm::bulkPriceDraft(m_kfcode, chosenWay(), m_series->currentText(), m_model->currentText(), factors);
    if (!draft) {
        seams::inform(draft.message);
        return false;
    }
    const Posted<sm::BulkPriceResult> done = sm::changePricesInBulk(dm(), draft.value);
    if (!done) {
        seams::inform(done.message);
        return false;
    }
    // On success the number of skipped rows is reported, then the dialog closes.
    seams::inform(sm::msg::bulkDoneWithSkipped(done.value.skipped));
    accept();
    return true;
}
