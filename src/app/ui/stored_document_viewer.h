#pragma once
// StoredDocumentViewer: the read-only "单据查看" dialog of a stored parts
// document (sale, requisition, stock-in and their returns): a large title,
// the header's fields as read-only edits in a grid of captions, the lines in
// a read-only grid showing only the named columns in their order, a status
// text, a print button and a close button. A viewer subclass describes its
// dialog in a Setup and fills the fields from its stored header:
//
//   MyViewer::MyViewer(QWidget* p) : StoredDocumentViewer(setup(), p) {}
//   void MyViewer::showDocument(const Stored& s) {
//       showTitle(...); setField("edtdh", headerText(s.header, "xs_no")); ...
//       showLines(s.lines, totalsText(s));
//   }

#include "data/seams.h"
#include "data/sql.h"

#include <QDialog>
#include <QList>
#include <initializer_list>
#include <utility>

class QLabel;
class QTableView;
class SqlTableModel;

class StoredDocumentViewer : public QDialog {
    Q_OBJECT
public:
    struct Field {
        const char* name;
        const char* caption;
        int row, column;  // the remark field (edtbz) spans the rest of its row
    };
    struct Setup {
        QString objectName;
        QString title;  // before a document is shown
        QList<Field> fields;
        // The fields whose captions change between a document and its return,
        // with the object names of those captions (none when they do not).
        QString numberField, numberCaptionName, dateField, dateCaptionName;
        QString gridName;
        QList<QPair<const char*, const char*>> lineColumns;  // column, caption, in display order
        // Tool buttons above the title and the status in a status bar
        // (StatusBar1/StatusPanel0), or push buttons below the status text (lbstu).
        bool toolsOnTop = false;
        QString printButtonName = QStringLiteral("SpeedButton1"), printCaption = QStringLiteral("打印");
        QString closeButtonName = QStringLiteral("SpeedButton2"), closeCaption = QStringLiteral("取消");
        int columnCharacters = 14;  // the width, in characters, the grid's columns are fitted to
    };

    QString title() const;
    QString statusText() const;
    // The print button's action, given by each kind of document (the viewer
    // knows no printing): true when it was printed (or saved as PDF).
    virtual bool print() = 0;

    void setVisible(bool visible) override;

protected:
    StoredDocumentViewer(const Setup& setup, QWidget* parent);

    // The title and, when the setup names them, the number and date captions.
    void showTitle(const QString& title, const QString& numberCaption = {}, const QString& dateCaption = {});
    void setField(const char* name, const QString& text);
    // Each field (name) filled with the header text of its column.
    void setFields(const SqlTable& header, std::initializer_list<std::pair<const char*, const char*>> fieldColumns) {
        for (const auto& [name, column] : fieldColumns)
            setField(name, headerText(header, column));
    }
    // Shows a loaded document with show(stored); a document that is not
    // stored (no header) is reported as "<documentName>“<number>”不存在。".
    template <class Stored, class Show>
    bool showLoaded(const Stored& stored, const QString& documentName, const QString& number, Show show) {
        if (stored.header.isEmpty()) {
            seams::warn(QStringLiteral("%1“%2”不存在。").arg(documentName, number.trimmed()));
            return false;
        }
        show(stored);
        return true;
    }
    // The trimmed display text of a header column, empty without a header.
    static QString headerText(const SqlTable& header, const char* column);
    void showLines(const SqlTable& lines, const QString& status);

private:
    QList<QPair<const char*, const char*>> m_lineColumns;
    QLabel* m_title;
    QLabel* m_numberCaption = nullptr;
    QLabel* m_dateCaption = nullptr;
    QTableView* m_grid;
    SqlTableModel* m_model;
    QLabel* m_status;
    int m_columnCharacters;
    bool m_columnsFitted = false;
};
