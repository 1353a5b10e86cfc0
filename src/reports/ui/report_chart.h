#pragma once
// ReportChart: the chart a report shows beside its grid - one value column
// of the grid's rows drawn against a label column (horizontal bars, or a pie
// for shares of a whole), the totals row left out. Every report draws its
// chart through this one piece; it keeps the points it drew so what the
// chart shows can be compared with the grid, and saves itself as a PNG.

#include "data/sql.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;

class ReportChart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bars, Pie };
    struct Setup {
        QString title;
        QString labelColumn;  // the grid column naming each bar or slice
        QString valueColumn;  // the grid column drawn
        Kind kind = Kind::Bars;
    };
    // The most bars or slices drawn; beyond it the largest values are shown.
    static constexpr int mostPoints = 30;

    ReportChart(QWidget* parent, const Setup& setup);

    // Draws the rows (all but a totals row, whose first column is "合计").
    void showRows(const SqlTable& rows);
    // The label and value of every bar or slice the chart holds, read back
    // from its series, in the grid's order.
    QList<QPair<QString, double>> points() const;
    const Setup& setup() const { return m_setup; }

    // The chart drawn afresh at `size` pixels as PNG bytes (for a printed report).
    QByteArray picturePng(const QSize& size) const;
    // Writes the chart as it is shown to a PNG file; false when it could not.
    bool savePng(const QString& fileName) const;
    // Asks for a file name (".png" appended when missing) and saves.
    bool saveWithDialog(const QString& suggestedName) const;

private:
    QChart* buildChart() const;
    void draw();

    Setup m_setup;
    QChartView* m_view;
    QList<QPair<QString, double>> m_points;
};
