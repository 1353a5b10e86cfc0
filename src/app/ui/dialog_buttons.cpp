#include "app/ui/dialog_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

DialogButtons makeDialogButtons(QWidget* parent, const QString& okName, const QString& okCaption,
                                const QString& cancelName, const QString& cancelCaption) {
    DialogButtons b;
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.ok = new QPushButton(okCaption, parent);
    b.ok->setObjectName(okName);
    b.ok->setAutoDefault(false);
    b.cancel = new QPushButton(cancelCaption, parent);
    b.cancel->setObjectName(cancelName);
    b.cancel->setAutoDefault(false);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}
