/*
 * Draws one grid column as horizontal bars or a pie, and keeps the drawn points so they can be
 * compared and exported. showRows filters the rows into m_points through pointsOf, then draw
 * builds a whole new QChart from those points, swaps it into the view and deletes the old one.
 * picturePng builds another chart from the same points in a private view, while savePng grabs the
 * view as it is on screen. points() reads the live series back rather than m_points.
 */
#include "reports/ui/report_chart.h"

#include "app/totals_row.h"
#include "data/seams.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <numeric>

namespace {

// The points to draw: every row but the totals row (a pie only the rows
// with a share above zero); beyond `most` the largest values, in the grid's
// order.
QList<QPair<QString, double>> pointsOf(const SqlTable& rows, const ReportChart::Setup& setup, int most) {
    QList<QPair<QString, double>> all;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (totalsrow::is(rows, r))
            continue;
        const double value = rows.number(r, setup.valueColumn);
        // A pie cannot draw a zero or negative share, so such rows are dropped for pies only; bars
        // keep them.
        if (setup.kind == ReportChart::Kind::Pie && value <= 0)
            continue;
        all << qMakePair(rows.text(r, setup.labelColumn), value);
    }
    if (all.size() <= most)
        return all;
    // Beyond `most`, indices are ranked by absolute value, with a stable sort so ties keep grid
    // order. The list is cut to `most`, then sorted back ascending to restore grid order. Example
    // with values 5, -9, 1 and most 2: ranking gives indices 1, 0, 2, the cut keeps 1 and 0, and
    // the result is 5 then -9.
    QList<int> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return std::abs(all[a].second) > std::abs(all[b].second); });
    order.resize(most);
    std::sort(order.begin(), order.end());
    QList<QPair<QString, double>> kept;
    for (int i : order)
        kept << all[i];
    return kept;
}

}  // namespace

ReportChart::ReportChart(QWidget* parent, const Setup& setup) : QWidget(parent), m_setup(setup) {
    setObjectName(QStringLiteral("ReportChart"));
    m_view = new QChartView(new QChart(), this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The chart is drawn once here, so the view holds a chart before any rows come; with no points
    // it is an empty bar chart on a 0 to 1 axis.
    draw();
}

void ReportChart::showRows(const SqlTable& rows) {
    m_points = pointsOf(rows, m_setup, mostPoints);
    draw();
}

QChart* ReportChart::buildChart() const {
    auto* chart = new QChart();
    chart->setTitle(m_setup.title);
    chart->legend()->setVisible(m_setup.kind == Kind::Pie);
    if (m_setup.kind == Kind::Pie) {
        auto* series = new QPieSeries(chart);
        for (const auto& [label, value] : m_points)
            series->append(label, value);
        chart->addSeries(series);
    } else {
        auto* set = new QBarSet(m_setup.title);
        QStringList labels;
        // Bars run top to bottom in the grid's order.
        for (auto it = m_points.crbegin(); it != m_points.crend(); ++it) {
            *set << it->second;
            labels << it->first;
        }
        auto* series = new QHorizontalBarSeries(chart);
        series->append(set);
        series->setLabelsVisible(m_points.size() <= 12);
        chart->addSeries(series);
        auto* names = new QBarCategoryAxis(chart);
        names->append(labels);
        chart->addAxis(names, Qt::AlignLeft);
        series->attachAxis(names);
        // The axis always shows zero; an empty chart gets a unit range.
        double low = 0, high = 0;
        for (const auto& point : std::as_const(m_points)) {
            low = std::min(low, point.second);
            high = std::max(high, point.second);
        }
        auto* values = new QValueAxis(chart);
        values->setRange(low, high > low ? high : low + 1);
        values->applyNiceNumbers();
        chart->addAxis(values, Qt::AlignBottom);
        series->attachAxis(values);
    }
    return chart;
}

void ReportChart::draw() {
    QChart* old = m_view->chart();
    m_view->setChart(buildChart());
    // QChartView::setChart releases the previous chart without deleting it, so it is deleted here
    // once the new one is in place.
    delete old;
}

QByteArray ReportChart::picturePng(const QSize& size) const {
    // A view of its own at the asked size, off screen, so the picture does
    // not depend on how large the chart is shown (or whether it is).
    QChartView view(buildChart());
    // The view owns the chart it was built with, and both are destroyed when this function
    // returns. The chart is resized as well as the view so its layout fills the asked size.
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    view.chart()->resize(size);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    view.grab().save(&buffer, "PNG");
    return png;
}

QList<QPair<QString, double>> ReportChart::points() const {
    QList<QPair<QString, double>> out;
    const QList<QAbstractSeries*> series = m_view->chart()->series();
    if (series.isEmpty())
        return out;
    // The first series decides the kind; a pie is read slice by slice, in the order the slices
    // were appended.
    if (auto* pie = qobject_cast<QPieSeries*>(series.first())) {
        for (const QPieSlice* slice : pie->slices())
            out << qMakePair(slice->label(), slice->value());
        return out;
    }
    auto* bars = qobject_cast<QHorizontalBarSeries*>(series.first());
    const QList<QAbstractAxis*> axes = bars ? bars->attachedAxes() : QList<QAbstractAxis*>();
    const auto axis = std::find_if(axes.cbegin(), axes.cend(),
                                   [](QAbstractAxis* a) { return qobject_cast<QBarCategoryAxis*>(a) != nullptr; });
    // An empty list comes back when the series is not a horizontal bar series, has no bar set or
    // has no category axis. labels.value gives an empty label if the axis has fewer categories
    // than bars.
    if (!bars || bars->barSets().isEmpty() || axis == axes.cend())
        return out;
    const QStringList labels = static_cast<QBarCategoryAxis*>(*axis)->categories();
    const QBarSet* set = bars->barSets().first();
    // The bars are drawn bottom-up; the grid reads top-down.
    for (int i = int(set->count()) - 1; i >= 0; --i)
        out << qMakePair(labels.value(i), set->at(i));
    return out;
}

bool ReportChart::savePng(const QString& fileName) const {
    if (fileName.isEmpty())
        return false;
    // Unlike picturePng, this grabs the view at its current on-screen size.
    return m_view->grab().save(fileName, "PNG");
}

bool ReportChart::saveWithDialog(const QString& suggestedName) const {
    QString name =
        seams::fileDialogs().saveFileName(QStringLiteral("导出图表"), suggestedName, QStringLiteral("PNG(*.png)"));
    if (name.isEmpty())
        return false;
    // The check ignores case, so a name already ending in .PNG is kept as it is.
    if (!name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        name += QStringLiteral(".png");
    if (!savePng(name)) {
        seams::warn(QStringLiteral("图表保存失败。"));
        return false;
    }
    return true;
}
