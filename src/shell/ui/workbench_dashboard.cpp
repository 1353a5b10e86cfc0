/*
 * A group box that gathers the shop's figures on a background run and shows them. load() starts
 * the BackgroundValue with a job that computes dashboard::figures for the given day. Its ready
 * signal either reports a failure in the state label or passes the figures to showFigures.
 * showFigures rebuilds the stacked bar chart, fills the three figure labels, stamps the time and
 * emits loaded. chartValues reads the drawn bars back out of the chart.
 */
#include "shell/ui/workbench_dashboard.h"

#include "app/background_value.h"
#include "app/ui/guard.h"
#include "data/database.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

QLabel* figureLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text, so texts that come from data, such as order state names, are never read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Two decimals with Chinese group separators, e.g. 12345.6 becomes "12,345.60".
QString money(const Decimal& d) { return QLocale(QLocale::Chinese).toString(d.toDouble(), 'f', 2); }

}  // namespace

WorkbenchDashboard::WorkbenchDashboard(QWidget* parent)
    : QGroupBox(QStringLiteral("经营概况："), parent), m_run(new BackgroundValue(this)) {
    setObjectName(QStringLiteral("dashboard"));
    m_chart = new QChartView(new QChart(), this);
    m_chart->setObjectName(QStringLiteral("dashboardChart"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setFixedHeight(190);
    m_chart->chart()->setMargins(QMargins(0, 0, 0, 0));
    m_chart->chart()->legend()->setAlignment(Qt::AlignBottom);

    m_orders = figureLabel(this, QStringLiteral("labOrders"));
    m_orders->setWordWrap(true);
    m_stock = figureLabel(this, QStringLiteral("labStock"));
    m_receivables = figureLabel(this, QStringLiteral("labReceivables"));
    m_state = figureLabel(this, QStringLiteral("labState"));
    m_state->setStyleSheet(QStringLiteral("color: #555;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(m_chart);
    layout->addWidget(m_orders);
    layout->addWidget(m_stock);
    layout->addWidget(m_receivables);
    layout->addWidget(m_state);

    ui::on(m_run, &BackgroundValue::ready, this, [this](const QVariant& value, bool ok) {
        // On failure only the state label changes; the chart and labels from the previous load
        // stay as they were.
        if (!ok || !value.canConvert<dashboard::Figures>()) {
            m_state->setText(QStringLiteral("统计失败，请稍后再试。"));
            return;
        }
        showFigures(value.value<dashboard::Figures>());
    });
}

void WorkbenchDashboard::load(const QDate& today) {
    // Without an open database the panel keeps whatever it shows, including its state label.
    if (!dm().isOpen())
        return;
    m_state->setText(QStringLiteral("正在统计……"));
    // today is captured by value; the job works on the Db the run passes to it, not on the
    // screen's own connection.
    m_run->start(dm(), [today](const Db& db) { return QVariant::fromValue(dashboard::figures(db, today)); });
}

void WorkbenchDashboard::showFigures(const dashboard::Figures& f) {
    m_figures = f;
    auto* repair = new QBarSet(QStringLiteral("维修"));
    auto* counter = new QBarSet(QStringLiteral("配件销售"));
    QStringList months;
    Decimal total;
    // Each month adds one repair bar and one counter bar, labelled by the month number alone (e.g.
    // "3" for March); total sums both parts over all months.
    for (const dashboard::MonthRevenue& m : f.months) {
        *repair << m.repair.toDouble();
        *counter << m.counter.toDouble();
        months << QString::number(m.month.month());
        total += m.repair + m.counter;
    }
    auto* series = new QStackedBarSeries;
    series->append(repair);
    series->append(counter);
    QChart* chart = m_chart->chart();
    // Old series and axes are removed before the new ones are added, so repeated loads replace the
    // chart instead of piling series on top of one another.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(months);
    QFont small = x->labelsFont();
    // Axis labels at 70% of the default size, e.g. 9 pt becomes 6.3 pt.
    small.setPointSizeF(small.pointSizeF() * 0.7);
    x->setLabelsFont(small);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setLabelsFont(small);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->setTitle(QStringLiteral("近12个月营业额：%1").arg(money(total)));

    QStringList orders;
    int inWorkshop = 0;
    for (const auto& [state, count] : f.orders) {
        // Each state becomes "state count", with an empty state shown as (无); e.g. states with 2
        // and 3 orders give a total of 5 and a second line holding both, joined by an ideographic
        // space.
        orders << QStringLiteral("%1 %2").arg(state.isEmpty() ? QStringLiteral("(无)") : state).arg(count);
        inWorkshop += count;
    }
    m_orders->setText(QStringLiteral("在厂维修单：%1 张").arg(inWorkshop) +
                      (orders.isEmpty() ? QString() : QStringLiteral("\n") + orders.join(QStringLiteral("　"))));
    m_stock->setText(QStringLiteral("低于安全库存：%1 条").arg(f.partsBelowSafetyStock));
    m_receivables->setText(QStringLiteral("客户应收款：%1 元").arg(money(f.receivables)));
    m_state->setText(
        QStringLiteral("统计至 %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("MM-dd hh:mm"))));
    emit loaded();
}

QList<QPair<double, double>> WorkbenchDashboard::chartValues() const {
    QList<QPair<double, double>> values;
    const auto series = m_chart->chart()->series();
    if (series.isEmpty())
        return values;
    const auto sets = static_cast<QStackedBarSeries*>(series.first())->barSets();
    // Reads the first series, the one showFigures adds with the repair set first and the counter
    // set second; the list is empty before any figures have been shown.
    for (int i = 0; i < sets[0]->count(); ++i)
        values << qMakePair(sets[0]->at(i), sets[1]->at(i));
    return values;
}
