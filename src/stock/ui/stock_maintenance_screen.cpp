#include "stock/ui/stock_maintenance_screen.h"
#include "app/permissions.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/log.h"
#include "data/program_folder.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "stock/stock_maintenance.h"
#include "stock/ui/bulk_price_change_dialog.h"
#include "stock/ui/price_change_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace sm = stockmaintenance;

namespace {
const QString countPrefix = QStringLiteral("查询到配件记录数：");

// The lists' first entry: no warehouse or series chosen, every one listed.
QStringList withEveryEntry(const QStringList& values) { return QStringList{QString()} + values; }
}  // namespace

StockMaintenanceScreen::StockMaintenanceScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TKC_kcwhFrm"));
    setWindowTitle(QStringLiteral("库存维护"));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("开始查询"), [this] { requery(); });
    // Changing prices needs the right T09; exporting the list, which holds
    // the costs, needs T07. An operator without them does not see the buttons.
    const bool mayChangePrices = permissions::currentHolds(QStringLiteral("T09"));
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("价格修改"), [this] {
        changePrice();
    })->setVisible(mayChangePrices);
    addButton(QStringLiteral("ToolButton5"), QStringLiteral("价格统调"), [this] {
        changePricesInBulk();
    })->setVisible(mayChangePrices);
    addButton(QStringLiteral("ToolButton6"), QStringLiteral("数据删除"), [this] { deleteRecord(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton2"), QStringLiteral("数据导出"))
        ->setVisible(permissions::currentHolds(QStringLiteral("T07")));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton4"), QStringLiteral("退出维护"));

    QList<ListColumn> columns;
    const char* const visible[][2] = {{"pjcode", "配件编号"},  {"pjname", "配件名称"}, {"parea", "产地"},
                                      {"qty", "数量"},         {"units", "单位"},      {"wdprice", "参考价"},
                                      {"costprice", "成本价"}, {"xsprice", "零售价"},  {"llprice", "领料价"},
                                      {"pfprice", "批发价"},   {"dlprice", "代理价"},  {"chexi", "车系"},
                                      {"chexing", "车型"},     {"hplace", "货位"},     {"kfname", "仓库"}};
    for (const auto& c : visible)
        columns << ListColumn{QString::fromLatin1(c[0]), QString::fromUtf8(c[1])};
    columns << ListColumn{QStringLiteral("kfcode"), {}, true};
    setGrid(QStringLiteral("DBGrid1"), columns);
    setQuery(sm::listQuery());
    setChoiceSource(QStringLiteral("cbck"),
                    [] { return withEveryEntry(lookups::warehouseNames(dm(), lookups::WarehouseOrder::ByNumber)); });
    setChoiceSource(QStringLiteral("cbcx"), [] { return withEveryEntry(parts::seriesValues(dm())); });
    setChoiceSource(QStringLiteral("cbcxing"), [] { return parts::modelValues(dm()); });
    setChoiceSource(QStringLiteral("cbcd"), [] { return parts::originValues(dm()); });
    setCountText(countPrefix, sm::statusSuffix(0.0));
    setHintText(QStringLiteral("点击标题排序"));

    auto key = [](const QVariantMap& row) {
        return sm::StockRowKey{row.value(QStringLiteral("pjcode")).toString(),
                               row.value(QStringLiteral("parea")).toString(),
                               row.value(QStringLiteral("kfcode")).toInt()};
    };
    setEditing({
        .remove = [key](const QVariantMap& row) { return sm::deleteEmptyRows(dm(), key(row)); },
        .checkDelete =
            [](const QVariantMap& row) { return sm::checkDelete(row.value(QStringLiteral("qty")).toDouble()); },
        .requeryAfterDelete = true,
        .recordKind = QStringLiteral("库存记录"),
        .recordName =
            [](const QVariantMap& row) {
                const QString name = (row.value(QStringLiteral("pjcode")).toString().trimmed() + QLatin1Char(' ') +
                                      row.value(QStringLiteral("pjname")).toString().trimmed())
                                         .trimmed();
                const QString warehouse = row.value(QStringLiteral("kfname")).toString().trimmed();
                return warehouse.isEmpty() ? name : name + QStringLiteral("（") + warehouse + QStringLiteral("）");
            },
    });

    m_introduction = new QLabel(QStringLiteral("<a href=\"demo\">库存介绍</a>"), this);
    m_introduction->setObjectName(QStringLiteral("Label7"));
    m_introduction->setAccessibleName(QStringLiteral("库存介绍"));
    m_introduction->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    filterLayout()->addWidget(m_introduction);
    ui::on(m_introduction, &QLabel::linkActivated, this, [this] { openIntroduction(); });

    // The total follows every new result (a query, a title click): the
    // model is reset before it reports its count, so the status line shows
    // the count and the total of the same query.
    m_total = new BackgroundValue(this);
    connect(m_total, &BackgroundValue::ready, this, [this](const QVariant& value, bool ok) {
        setCountText(countPrefix, sm::statusSuffix(ok ? std::optional<double>(value.isNull() ? 0.0 : value.toDouble())
                                                      : std::nullopt));
        reportCount();
    });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { updateTotal(); });
}

void StockMaintenanceScreen::updateTotal() {
    // The rows and the count show at once; the total value (every listed
    // row added up, a full pass over a large stock) follows when the engine
    // has it, worked out beside the screen.
    setCountText(countPrefix, QStringLiteral(" 条，合计金额：正在计算…"));
    m_total->start(dm(), sm::totalStatement(model()->filterValues()));
}

void StockMaintenanceScreen::changePrice() {
    if (!hasRows() || !permissions::currentHolds(QStringLiteral("T09")))
        return;
    PriceChangeDialog dialog(this);
    dialog.setRecord(currentRecord());
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // The query keeps the changed row selected (its key is the part and the warehouse).
    requery();
}

void StockMaintenanceScreen::changePricesInBulk() {
    if (!hasRows() || !permissions::currentHolds(QStringLiteral("T09")))
        return;
    BulkPriceChangeDialog dialog(this);
    if (modal::run(dialog) == QDialog::Accepted)
        requery();
}

void StockMaintenanceScreen::openIntroduction() {
    const QString program = programfolder::file(QStringLiteral("demo/库存介绍.exe"));
    if (QFileInfo(program).isFile())
        seams::shell().openDocument(program);
}
