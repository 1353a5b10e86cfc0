/*
 * Lists the stored print templates by name and runs add, edit, delete and restore through
 * printtemplates. Edits open a designer callable, which can be replaced with setDesigner. Add and
 * edit pass the designer's result through design(), which asks whether to save and refuses a
 * source that templateFault reports. A rejected source goes back to the designer or is dropped.
 * Each grid row carries the template's id in IdRole. reload rebuilds the model and keeps the
 * selection by id, or falls back to the first row.
 */
#include "reports/ui/template_screen.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/log.h"

#include "data/database.h"
#include "data/seams.h"
#include "reports/print_templates.h"
#include "reports/ui/template_designer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The button gets an object name so it can be found by name. autoDefault is off so Enter never
// presses it.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The designer is the default callable. It returns the editor's text however the dialog was
// closed, and leaves the save question to design().
QString runDesigner(const QString& name, const QString& source, const printing::PrintData& sample, QWidget* parent) {
    printing::TemplateDesigner designer(name, source, sample, parent);
    modal::run(designer);
    return designer.source();
}

constexpr int IdRole = Qt::UserRole + 1;

}  // namespace

// m_designer starts as runDesigner, and setDesigner can swap it.
TemplateScreen::TemplateScreen(QWidget* parent) : QDialog(parent), m_designer(runDesigner) {
    setObjectName(QStringLiteral("TXT_dyszFrm"));
    setWindowTitle(QStringLiteral("打印模版"));
    resize(420, 460);

    m_model = new QStandardItemModel(this);
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtbbmc"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("报表名称："), m_name);

    QPushButton* spbzj = namedButton(this, "spbzj", QStringLiteral("增加"));
    QPushButton* spbxg = namedButton(this, "spbxg", QStringLiteral("修改"));
    QPushButton* spbsc = namedButton(this, "spbsc", QStringLiteral("删除"));
    QPushButton* spbhf = namedButton(this, "spbhf", QStringLiteral("恢复默认"));
    QPushButton* spbtc = namedButton(this, "spbtc", QStringLiteral("退出"));
    connect(spbzj, &QPushButton::clicked, this, &TemplateScreen::addTemplate);
    connect(spbxg, &QPushButton::clicked, this, &TemplateScreen::editTemplate);
    connect(spbsc, &QPushButton::clicked, this, &TemplateScreen::deleteTemplate);
    connect(spbhf, &QPushButton::clicked, this, &TemplateScreen::restoreTemplate);
    connect(spbtc, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &QTableView::doubleClicked, this, &TemplateScreen::editTemplate);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {spbzj, spbxg, spbsc, spbhf, spbtc})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    reload();
}

// The name box is cleared and the list re-read on every show, so a reopened screen reflects
// changes made elsewhere.
void TemplateScreen::showEvent(QShowEvent* event) {
    m_name->clear();
    reload();
    QDialog::showEvent(event);
}

void TemplateScreen::reload() {
    // The current id is read before clear() drops the selection. If nothing is selected it stays
    // 0, and selectId then picks the first row.
    qint64 current = 0;
    currentTemplate(&current, nullptr);
    m_model->clear();
    m_model->setHorizontalHeaderLabels({QStringLiteral("报表名称")});
    try {
        for (const printtemplates::TemplateRow& row : printtemplates::list(dm())) {
            auto* item = new QStandardItem(row.name);
            item->setData(row.id, IdRole);
            m_model->appendRow(item);
        }
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
        seams::inform(QStringLiteral("读取打印模版失败。"), MessageIcon::Warning);
    }
    selectId(current);
}

// A row whose id matches is selected. With id 0 the first row is selected. An id that is no longer
// listed, such as a template just deleted, also falls back to row 0, and an empty model selects
// nothing.
void TemplateScreen::selectId(qint64 id) {
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->item(r)->data(IdRole).toLongLong() == id || (id == 0 && r == 0)) {
            m_grid->setCurrentIndex(m_model->index(r, 0));
            return;
        }
    }
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

// Returns false when no row is current. Either out-pointer may be null when the caller doesn't
// need that value.
bool TemplateScreen::currentTemplate(qint64* id, QString* name) const {
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid())
        return false;
    const QStandardItem* item = m_model->item(index.row());
    if (id)
        *id = item->data(IdRole).toLongLong();
    if (name)
        *name = item->text();
    return true;
}

// The starter source uses the same tag forms tagFor inserts. There is a section for a single-row
// set with qualified-free fields inside, a multi-row section repeated as table rows with "_row",
// and plain named texts.
QString TemplateScreen::starterTemplate() {
    return QStringLiteral("<html>\n<head>\n<meta charset=\"utf-8\"/>\n<style>\n"
                          "body { font-family: \"SimSun\", \"宋体\", \"Noto Serif CJK SC\", serif; font-size: 10pt; }\n"
                          ".title { font-size: 20pt; font-weight: bold; }\n"
                          ".lines { border-collapse: collapse; }\n"
                          ".lines th, .lines td { border: 1px solid #000000; padding: 3px; }\n"
                          "</style>\n</head>\n<body>\n"
                          "{{#frxgsxx}}<p align=\"center\"><b>{{qymc}}</b></p>\n"
                          "<p align=\"center\">地址：{{qydz}}　电话：{{dh}}</p>{{/frxgsxx}}\n"
                          "<p align=\"center\" class=\"title\">{{Memo1}}</p>\n"
                          "<table class=\"lines\" width=\"100%\" cellspacing=\"0\" border=\"1\">\n"
                          "<thead><tr><th>序号</th><th>配件编码</th><th>配件名称</th></tr></thead>\n"
                          "{{#frxmx}}<tr><td>{{_row}}</td><td>{{pjcode}}</td><td>{{pjname}}</td></tr>{{/frxmx}}\n"
                          "</table>\n"
                          "<p>金额大写：{{Memo28}}</p>\n"
                          "</body>\n</html>\n");
}

void TemplateScreen::addTemplate() {
    // The name is checked before the designer opens, so a rejected name costs no design work.
    const QString name = m_name->text().trimmed();
    try {
        const Outcome check = printtemplates::checkNewName(dm(), name);
        if (!check) {
            seams::inform(check.message);
            return;
        }
        // New templates get sample data for an empty name, where editTemplate passes the
        // template's name.
        const printing::PrintData sample = printing::sampleData(dm(), QString());
        const std::optional<QString> source = design(
            name, starterTemplate(), sample, QStringLiteral("template.saveNew"), QStringLiteral("是否保存报表？"));
        if (!source)
            return;
        const Outcome saved = printtemplates::add(dm(), name, source->toUtf8());
        if (!saved) {
            seams::inform(saved.message, MessageIcon::Warning);
            return;
        }
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
        seams::inform(QStringLiteral("读取样本数据失败。"), MessageIcon::Warning);
        return;
    }
    m_name->clear();
    reload();
    // The selection moves to the row that printtemplates::list returns last.
    selectId(m_model->rowCount() > 0 ? m_model->item(m_model->rowCount() - 1)->data(IdRole).toLongLong() : 0);
}

void TemplateScreen::editTemplate() {
    qint64 id = 0;
    QString name;
    if (!currentTemplate(&id, &name)) {
        seams::inform(QStringLiteral("请先选择要修改的报表。"));
        return;
    }
    try {
        const std::optional<QByteArray> stored = printtemplates::loadById(dm(), id);
        // The template may have been removed since the list was read. The grid is re-read so the
        // stale row disappears.
        if (!stored) {
            seams::inform(QStringLiteral("报表“%1”已经不存在。").arg(name), MessageIcon::Warning);
            reload();
            return;
        }
        const printing::PrintData sample = printing::sampleData(dm(), name);
        const std::optional<QString> source =
            design(name, QString::fromUtf8(*stored), sample, QStringLiteral("template.saveChanges"),
                   QStringLiteral("是否保存修改的报表？"));
        if (!source)
            return;
        const Outcome saved = printtemplates::save(dm(), id, source->toUtf8());
        // A failed save is reported, but the grid is not reloaded.
        if (!saved)
            seams::inform(saved.message, MessageIcon::Warning);
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
        seams::inform(QStringLiteral("读取样本数据失败。"), MessageIcon::Warning);
    }
}

void TemplateScreen::deleteTemplate() {
    qint64 id = 0;
    QString name;
    if (!currentTemplate(&id, &name)) {
        seams::inform(QStringLiteral("请先选择要删除的报表。"));
        return;
    }
    // checkDelete looks only at the name, so the refusal comes before the confirmation question.
    const Outcome allowed = printtemplates::checkDelete(name);
    if (!allowed) {
        seams::inform(allowed.message);
        return;
    }
    if (!seams::confirm(QStringLiteral("template.delete"), QStringLiteral("确定删除当前报表吗？")))
        return;
    const Outcome removed = printtemplates::remove(dm(), id);
    if (!removed)
        seams::inform(removed.message);
    // The grid is reloaded whether or not the removal succeeded.
    reload();
}

std::optional<QString> TemplateScreen::design(const QString& name, QString source, const printing::PrintData& sample,
                                              const QString& saveId, const QString& saveQuestion) {
    // Each round reopens the designer on the source it last returned, so edits survive a rejected
    // save. Answering no to the save question drops the change. A sound source is returned to be
    // saved. A faulty one shows its fault: OK loops back into the designer, and Cancel drops the
    // change.
    for (;;) {
        source = m_designer(name, source, sample, this);
        if (!seams::confirm(saveId, saveQuestion))
            return std::nullopt;
        const QString fault = printing::templateFault(source.toUtf8());
        if (fault.isEmpty())
            return source;
        // A template with a fault prints nothing: it is not saved as it is.
        if (!seams::confirm(QStringLiteral("template.fault"),
                            QStringLiteral("报表“%1”的模版有错误，不能保存：\r%2\r\r"
                                           "确定---返回继续修改，取消---放弃本次修改（不保存）")
                                .arg(name, fault),
                            QStringLiteral("提示"), MessageIcon::Warning))
            return std::nullopt;
    }
}

void TemplateScreen::restoreTemplate() {
    qint64 id = 0;
    QString name;
    if (!currentTemplate(&id, &name)) {
        seams::inform(QStringLiteral("请先选择要恢复的报表。"));
        return;
    }
    // Only templates that have a delivered source can be restored.
    if (!printtemplates::deliveredSource(name)) {
        seams::inform(QStringLiteral("报表“%1”不是系统提供的报表，没有默认格式可以恢复。").arg(name.trimmed()));
        return;
    }
    if (!seams::confirm(QStringLiteral("template.restore"),
                        QStringLiteral("确定将报表“%1”恢复为系统提供的默认格式吗？\r\r对此报表所做的修改将全部丢失。")
                            .arg(name.trimmed()),
                        QStringLiteral("提示"), MessageIcon::Question, true))
        return;
    const Outcome restored = printtemplates::restoreDelivered(dm(), name);
    // The outcome's message is shown either way, with the icon picked by success. The selection
    // then returns to the restored template's id.
    seams::inform(restored.message, restored ? MessageIcon::Information : MessageIcon::Warning);
    reload();
    selectId(id);
}
