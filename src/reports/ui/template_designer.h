#pragma once
// The template editor that takes the report designer's place: the
// template's HTML source beside a live preview filled with sample data,
// and a list of the data sets, their fields and the named texts; a double
// click (or "插入") puts the chosen tag at the cursor. Closing it hands the
// source back to the template screen, which asks whether to save.

#include "reports/print_data.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace printing {

class TemplateDesigner : public QDialog {
    Q_OBJECT
public:
    TemplateDesigner(const QString& templateName, const QString& source, const PrintData& sample,
                     QWidget* parent = nullptr);

    QString source() const;
    // The tag a field-list item inserts ("{{frxsum.xs_no}}", "{{#frxmx}}...").
    static QString tagFor(const QTreeWidgetItem* item);
    // Re-binds the source to the sample data and shows it (also done by a
    // short timer after every edit).
    void refreshPreview();
    QString previewHtml() const { return m_previewHtml; }
    QString statusText() const;

private:
    void fillFieldList();
    void insertTag(QTreeWidgetItem* item);
    void showPrintPreview();

    QString m_name;
    PrintData m_sample;
    QString m_previewHtml;  // the last sound version, bound to the sample
    QString m_fault;        // the source's fault, empty when it is sound
    QTreeWidget* m_fields = nullptr;
    QPlainTextEdit* m_source = nullptr;
    QTextBrowser* m_preview = nullptr;
    QCheckBox* m_continuous = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace printing
