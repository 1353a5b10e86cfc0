#pragma once
// The template screen "打印模版": the stored templates by name, with
// "增加" (a new template under the typed name, designed with sample data of
// every data set), "修改" (the selected template, with sample data of the
// data sets its name implies), "删除" (not the base templates), "恢复默认"
// (a delivered template back to its delivered form) and "退出". A template
// with a syntax fault is never saved: the fault is shown with its line and
// the person goes back to the editor or drops the change.

#include "reports/print_data.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TemplateScreen : public QDialog {
    Q_OBJECT
public:
    explicit TemplateScreen(QWidget* parent = nullptr);

    // Opens the editor on a template and returns its source when the editor
    // closes. The screen shows the template designer; tests replace it.
    using Designer = std::function<QString(const QString& name, const QString& source,
                                           const printing::PrintData& sample, QWidget* parent)>;
    void setDesigner(Designer designer) { m_designer = std::move(designer); }

    // The source a new template starts from.
    static QString starterTemplate();

    void reload();
    void addTemplate();      // spbzj
    void editTemplate();     // spbxg
    void deleteTemplate();   // spbsc
    void restoreTemplate();  // spbhf

    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool currentTemplate(qint64* id, QString* name) const;
    // Runs the designer, asks the save question, and sends a source with a
    // syntax fault back to the designer or drops it. Gives the sound source
    // to save, or nothing.
    std::optional<QString> design(const QString& name, QString source, const printing::PrintData& sample,
                                  const QString& saveId, const QString& saveQuestion);
    void selectId(qint64 id);
    QStandardItemModel* m_model = nullptr;
    Designer m_designer;
    QLineEdit* m_name = nullptr;
    QTableView* m_grid = nullptr;
};
