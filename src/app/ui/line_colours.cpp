#include "app/ui/line_colours.h"

#include "app/list_model.h"
#include "app/ui/list_screen.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace {

class LineColourDelegate : public QStyledItemDelegate {
public:
    LineColourDelegate(ListModel* model, QString qtyColumn, bool colourDirect, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model), m_qty(std::move(qtyColumn)), m_direct(colourDirect) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const double qty = m_model->value(index.row(), m_qty).toDouble();
        const bool direct = m_model->value(index.row(), QStringLiteral("kfcode")).toInt() == -1;
        QColor colour;
        if (qty < 0)
            colour = direct && m_direct ? QColor(Qt::blue) : (direct ? QColor() : QColor(Qt::red));
        else if (direct && m_direct)
            colour = QColor(Qt::darkGreen);
        if (colour.isValid())
            option->palette.setColor(QPalette::Text, colour);
    }

private:
    ListModel* m_model;
    QString m_qty;
    bool m_direct;
};

}  // namespace

namespace ui {
void colourLinesByQuantity(ListScreen* screen, const QString& qtyColumn, bool colourDirect) {
    screen->grid()->setItemDelegate(new LineColourDelegate(screen->model(), qtyColumn, colourDirect, screen));
}
}  // namespace ui
