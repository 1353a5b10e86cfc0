#pragma once
// Tells the screens that show repair orders that a posting changed one, so
// an open list shows the order as it now stands without the operator
// searching again. A screen calls announce() after a successful posting on
// an order (the settlement bill, the cashier, a reversal); a screen showing
// orders connects to changed().
//
//   connect(&OrderChanges::instance(), &OrderChanges::changed, this, [this] { ... });
//   OrderChanges::announce(wxNo);

#include <QObject>
#include <QString>

class OrderChanges : public QObject {
    Q_OBJECT
public:
    static OrderChanges& instance();
    // A posting changed repair order `wxNo`.
    static void announce(const QString& wxNo);

signals:
    void changed(const QString& wxNo);
};
