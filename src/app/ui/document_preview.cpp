/*
 * Turns a PreviewDescription into the StoredDocumentViewer setup, then sizes the number and date
 * fields. It finds those fields by the object names the description gives.
 */
#include "app/ui/document_preview.h"

#include "app/ui/window_placement.h"

#include <QLineEdit>

namespace {

StoredDocumentViewer::Setup setupOf(const PreviewDescription& d) {
    StoredDocumentViewer::Setup s;
    s.objectName = QLatin1String(d.objectName);
    s.title = QString::fromUtf8(d.title);
    s.fields = d.fields;
    s.gridName = QStringLiteral("DBGrid1");
    s.lineColumns = d.lineColumns;
    // The same lines grid name and a columnCharacters of 12 hold for every preview.
    s.columnCharacters = 12;
    return s;
}

}  // namespace

DocumentPreview::DocumentPreview(const PreviewDescription& description, QWidget* parent)
    : StoredDocumentViewer(setupOf(description), parent) {
    setWindowTitle(QString::fromUtf8(description.windowTitle));
    // The fields are looked up after the base constructor has built them from the description's
    // fields, by numberField and dateField.
    placement::showWhole(findChild<QLineEdit*>(QLatin1String(description.numberField)),
                         placement::Content::DocumentNumber);
    placement::showWhole(findChild<QLineEdit*>(QLatin1String(description.dateField)), placement::Content::DateTime);
}

bool DocumentPreview::showFound(bool found, const QString& missing, const std::function<void()>& show) {
    if (!found) {
        seams::warn(missing);
        return false;
    }
    show();
    return true;
}
