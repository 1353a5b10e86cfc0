#include "app/ui/operator_screens.h"
#include "app/ui/modal.h"
#include "app/operators.h"
#include "app/ui/input_rules.h"
#include "data/seams.h"
#include "data/table_model.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit* namedEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    bar->addWidget(b);
    return b;
}

}  // namespace

TXT_czyxzFrm::TXT_czyxzFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_czyxzFrm"));
    setWindowTitle(QStringLiteral("新增操作员"));
    edtbh = namedEdit(this, "edtbh");
    edtbh->setMaxLength(3);
    inputrules::digitsOnly(edtbh);
    edtmc = namedEdit(this, "edtmc");
    edtbm = namedEdit(this, "edtbm");
    edtzw = namedEdit(this, "edtzw");
    edtfd = namedEdit(this, "edtfd");
    inputrules::decimalOnly(edtfd);
    edtfd->setToolTip(QStringLiteral("价格浮动指在成本价基础上，上浮一定百分比，0不浮动。"));
    edtfd->setStatusTip(edtfd->toolTip());
    connect(edtfd, &QLineEdit::editingFinished, this, [this] {
        if (edtfd->text().trimmed().isEmpty())
            edtfd->setText(QStringLiteral("0"));
    });
    edtbz = namedEdit(this, "edtbz");

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(edtbh);
    numberRow->addWidget(new QLabel(QStringLiteral("操作员号在999以内"), this));
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(edtfd);
    rateRow->addWidget(new QLabel(QStringLiteral("%"), this));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员号："), numberRow);
    qobject_cast<QLabel*>(form->labelForField(numberRow))->setBuddy(edtbh);
    form->addRow(QStringLiteral("操作员名："), edtmc);
    form->addRow(QStringLiteral("部门名称："), edtbm);
    form->addRow(QStringLiteral("职务名称："), edtzw);
    form->addRow(QStringLiteral("价格浮动："), rateRow);
    qobject_cast<QLabel*>(form->labelForField(rateRow))->setBuddy(edtfd);
    form->addRow(QStringLiteral("备注信息："), edtbz);

    auto* ok = namedButton(this, "SpeedButton2", QStringLiteral("确定"));
    auto* cancel = namedButton(this, "SpeedButton3", QStringLiteral("取消"));
    connect(ok, &QPushButton::clicked, this, &TXT_czyxzFrm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    clearEdits();
}

void TXT_czyxzFrm::clearEdits() {
    for (QLineEdit* e : {edtbh, edtmc, edtbm, edtzw, edtbz})
        e->clear();
    edtfd->setText(QStringLiteral("0"));
}

void TXT_czyxzFrm::save() {
    const operators::Draft draft{edtbh->text(), edtmc->text(), edtbm->text(), edtzw->text(), edtbz->text(),
                                 edtfd->text()};
    if (mode == QLatin1String("XZ")) {
        const Outcome outcome = operators::add(dm(), draft);
        if (!outcome) {
            seams::inform(outcome.message);
            return;
        }
        emit saved();
        clearEdits();
        edtbh->setFocus();
        return;
    }
    const Outcome outcome = operators::edit(dm(), draft);
    if (!outcome) {
        seams::inform(outcome.message);
        return;
    }
    emit saved();
    accept();
}

TXT_czyFrm::TXT_czyFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_czyFrm"));
    setWindowTitle(QStringLiteral("操作员信息"));
    resize(760, 420);
    auto* bar = new QToolBar(this);
    connect(toolButton(bar, "ToolButton3", QStringLiteral("新增")), &QToolButton::clicked, this, &TXT_czyFrm::addOperator);
    connect(toolButton(bar, "ToolButton6", QStringLiteral("修改")), &QToolButton::clicked, this, &TXT_czyFrm::editOperator);
    connect(toolButton(bar, "ToolButton2", QStringLiteral("删除")), &QToolButton::clicked, this, &TXT_czyFrm::deleteOperator);
    connect(toolButton(bar, "ToolButton1", QStringLiteral("退出")), &QToolButton::clicked, this, &QDialog::accept);

    m_model = new SqlTableModel(this);
    m_model->setCaptions({{"xh", "编号"}, {"czy", "姓名"}, {"gsmc", "隶属公司"}, {"bmmc", "部门"},
                          {"zwmc", "职务"}, {"pjfd", "价格浮动"}, {"czyremark", "备注信息"}});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid, &QTableView::doubleClicked, this, &TXT_czyFrm::editOperator);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid);
    reload();
}

void TXT_czyFrm::reload() {
    try {
        m_model->setTable(dm().select(QStringLiteral("select xh,czy,gsmc,bmmc,zwmc,pjfd,czyremark,gsdm from czytab order by xh")));
    } catch (const SqlError&) {
        m_model->setTable({});
    }
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

QString TXT_czyFrm::currentNumber() const {
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? m_model->text(index.row(), QStringLiteral("xh")) : QString();
}

void TXT_czyFrm::addOperator() {
    TXT_czyxzFrm editor(this);
    editor.mode = QStringLiteral("XZ");
    connect(&editor, &TXT_czyxzFrm::saved, this, &TXT_czyFrm::reload);
    modal::run(editor);
}

void TXT_czyFrm::editOperator() {
    if (m_model->rowCount() == 0 || !m_grid->currentIndex().isValid())
        return;
    const int row = m_grid->currentIndex().row();
    if (m_model->text(row, QStringLiteral("xh")) == operators::administrator) {
        seams::inform(QStringLiteral("不能修改管理员。"));
        return;
    }
    TXT_czyxzFrm editor(this);
    editor.mode = QStringLiteral("XG");
    editor.edtbh->setText(m_model->text(row, QStringLiteral("xh")));
    editor.edtbh->setReadOnly(true);
    editor.edtmc->setText(m_model->text(row, QStringLiteral("czy")));
    editor.edtbm->setText(m_model->text(row, QStringLiteral("bmmc")));
    editor.edtzw->setText(m_model->text(row, QStringLiteral("zwmc")));
    editor.edtbz->setText(m_model->text(row, QStringLiteral("czyremark")));
    editor.edtfd->setText(QString::number(m_model->value(row, QStringLiteral("pjfd")).toInt()));
    connect(&editor, &TXT_czyxzFrm::saved, this, &TXT_czyFrm::reload);
    modal::run(editor);
}

void TXT_czyFrm::deleteOperator() {
    const QString number = currentNumber();
    if (m_model->rowCount() == 0 || number.isEmpty() || number == operators::administrator) {
        seams::inform(QStringLiteral("管理员不能删除。"));
        return;
    }
    if (!seams::confirm(QStringLiteral("operator.delete"), QStringLiteral("确定删除此用户吗？")))
        return;
    const Outcome outcome = operators::remove(dm(), number);
    if (!outcome)
        seams::inform(outcome.message, MessageIcon::Error);
    reload();
}

TXT_xgmmFrm::TXT_xgmmFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_xgmmFrm"));
    setWindowTitle(QStringLiteral("修改密码"));
    edtbh = namedEdit(this, "edtbh");
    edtmc = namedEdit(this, "edtmc");
    edtbh->setReadOnly(true);
    edtmc->setReadOnly(true);
    edtjmm = namedEdit(this, "edtjmm");
    edtxmm = namedEdit(this, "edtxmm");
    edtqrmm = namedEdit(this, "edtqrmm");
    for (QLineEdit* e : {edtjmm, edtxmm, edtqrmm})
        e->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户编号："), edtbh);
    form->addRow(QStringLiteral("用户名称："), edtmc);
    form->addRow(QStringLiteral("旧 密 码："), edtjmm);
    form->addRow(QStringLiteral("新 密 码："), edtxmm);
    form->addRow(QStringLiteral("确认密码："), edtqrmm);
    auto* ok = namedButton(this, "SpeedButton1", QStringLiteral("确定"));
    auto* cancel = namedButton(this, "SpeedButton2", QStringLiteral("取消"));
    connect(ok, &QPushButton::clicked, this, &TXT_xgmmFrm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    edtbh->setText(session::current().xh);
    edtmc->setText(session::current().czy);
}

void TXT_xgmmFrm::save() {
    const Outcome outcome =
        operators::changePassword(dm(), edtbh->text(), edtjmm->text(), edtxmm->text(), edtqrmm->text());
    seams::inform(outcome.message);
    if (outcome)
        accept();
}
