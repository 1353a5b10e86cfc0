#include "masterdata/ui/customer_screens.h"

#include "data/seams.h"
#include "data/table_model.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

void warn(const QString& text) { seams::inform(text, MessageIcon::Warning); }

const QStringList creatingModes{QStringLiteral("JB"), QStringLiteral("XS"), QStringLiteral("BJ"), QStringLiteral("CL")};

}  // namespace

// ---------------------------------------------------------------- editor

TGX_khbjFrm::TGX_khbjFrm(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TGX_khbjFrm"));
    setWindowTitle(QStringLiteral("客户信息编辑"));
    addText(QStringLiteral("edtbh"), QStringLiteral("客户编号："), QStringLiteral("khcode"))->setReadOnly(true);
    addText(QStringLiteral("edtmc"), QStringLiteral("客户名称："), QStringLiteral("khmc"));
    addText(QStringLiteral("edtsj1"), QStringLiteral("客户手机："), QStringLiteral("handset1"));
    addText(QStringLiteral("edtdz"), QStringLiteral("客户地址："), QStringLiteral("kaddress"));
    addText(QStringLiteral("edtdh1"), QStringLiteral("电话/传真："), QStringLiteral("lxphone1"));
    addText(QStringLiteral("edtyb"), QStringLiteral("邮政编码："), QStringLiteral("kpostalcode"));
    addText(QStringLiteral("edtdw"), QStringLiteral("单位/联系人："), QStringLiteral("lxr1"));
    addText(QStringLiteral("edtyhh"), QStringLiteral("银行账号："), QStringLiteral("bankcode"));
    addText(QStringLiteral("edtkhh"), QStringLiteral("开户银行："), QStringLiteral("khbank"));
    addText(QStringLiteral("edtsh"), QStringLiteral("纳 税 号："), QStringLiteral("taxcode"));
    addText(QStringLiteral("edtkpdz"), QStringLiteral("开票地址："), QStringLiteral("kpaddress"));
    addText(QStringLiteral("edtyx"), QStringLiteral("邮箱地址："), QStringLiteral("email"));
    addText(QStringLiteral("edtqq"), QStringLiteral("QQ号："), QStringLiteral("qqcode"));
    addChoice(QStringLiteral("cbhy"), QStringLiteral("是否会员："), QStringLiteral("huiy"),
              {QStringLiteral("否"), QStringLiteral("是")}, QStringLiteral("否"));
    addText(QStringLiteral("edtbz"), QStringLiteral("备注信息："), QStringLiteral("khremark"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
}

bool TGX_khbjFrm::isCreating() const { return creatingModes.contains(mode()); }

customers::CustomerDraft TGX_khbjFrm::draft() const {
    customers::CustomerDraft d;
    d.khcode = value(QStringLiteral("khcode"));
    d.khmc = value(QStringLiteral("khmc"));
    d.handset1 = value(QStringLiteral("handset1"));
    d.kaddress = value(QStringLiteral("kaddress"));
    d.lxphone1 = value(QStringLiteral("lxphone1"));
    d.kpostalcode = value(QStringLiteral("kpostalcode"));
    d.lxr1 = value(QStringLiteral("lxr1"));
    d.bankcode = value(QStringLiteral("bankcode"));
    d.khbank = value(QStringLiteral("khbank"));
    d.taxcode = value(QStringLiteral("taxcode"));
    d.kpaddress = value(QStringLiteral("kpaddress"));
    d.email = value(QStringLiteral("email"));
    d.khremark = value(QStringLiteral("khremark"));
    d.qqcode = value(QStringLiteral("qqcode"));
    d.huiy = value(QStringLiteral("huiy"));
    return d;
}

void TGX_khbjFrm::prepare() {
    if (isCreating()) {
        clearFields();
        setValue(QStringLiteral("khcode"), customers::newCustomerCode(seams::clock().now()));
        field(QStringLiteral("khmc"))->setFocus();
    }
    textField(QStringLiteral("khcode"))->setReadOnly(true);
}

bool TGX_khbjFrm::save() {
    const customers::CustomerDraft d = draft();
    const QDate today = seams::clock().now().date();
    const Outcome out = isCreating() ? customers::createCustomer(dm(), d, today) : customers::updateCustomer(dm(), d, today);
    if (!out) {
        warn(out.message);
        return false;
    }
    const QVariantMap saved = values();
    setSavedRecord(saved);
    if (m_writeBack)
        m_writeBack(saved);
    return true;
}

// ---------------------------------------------------------------- list

TJB_khFrm::TJB_khFrm(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_khFrm"));
    setWindowTitle(QStringLiteral("客户信息管理"));
    addRecordToolbar({[this] { addCustomer(); }, [this] { editCustomer(); }, [this] { showDetails(); }, [this] { deleteCustomer(); }});
    addFilter(QStringLiteral("edtkhm"), QStringLiteral("客户名称："));
    addFilter(QStringLiteral("edtlxr"), QStringLiteral("联系人："));
    addFilter(QStringLiteral("edtdz"), QStringLiteral("地址："));
    setLoader([this] {
        return customers::search(dm(), filterText(QStringLiteral("edtkhm")), filterText(QStringLiteral("edtlxr")),
                                 filterText(QStringLiteral("edtdz")));
    });
    setGrid(QStringLiteral("dbgkh"),
            {{QStringLiteral("khmc"), QStringLiteral("客户名称")},      {QStringLiteral("kaddress"), QStringLiteral("地址")},
             {QStringLiteral("kpostalcode"), QStringLiteral("邮编")},   {QStringLiteral("qqcode"), QStringLiteral("QQ号")},
             {QStringLiteral("lxr1"), QStringLiteral("联系人")},        {QStringLiteral("handset1"), QStringLiteral("手机")},
             {QStringLiteral("lxphone1"), QStringLiteral("电话")},      {QStringLiteral("kpaddress"), QStringLiteral("开票地址")},
             {QStringLiteral("khbank"), QStringLiteral("开户银行")},    {QStringLiteral("bankcode"), QStringLiteral("银行账号")},
             {QStringLiteral("taxcode"), QStringLiteral("税号")},       {QStringLiteral("register_date"), QStringLiteral("登记日期")},
             {QStringLiteral("email"), QStringLiteral("邮箱")},         {QStringLiteral("khcode"), QStringLiteral(" 编号")},
             {QStringLiteral("huiy"), QStringLiteral("是否会员")},      {QStringLiteral("khremark"), QStringLiteral("备注")},
             {QStringLiteral("khpinyin"), {}, true},                    {QStringLiteral("khysk"), {}, true}});
    setCountText(QStringLiteral("  查询到客户记录数："));

    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* qq = menu->addAction(QStringLiteral("QQ联系"));
    qq->setObjectName(QStringLiteral("QQ1"));
    connect(qq, &QAction::triggered, this, [this] { qqContact(); });
    QAction* call = menu->addAction(QStringLiteral("拨打电话"));
    call->setObjectName(QStringLiteral("N1"));
    connect(call, &QAction::triggered, this, [this] { externalDevice(); });
    QAction* sms = menu->addAction(QStringLiteral("发送短信"));
    sms->setObjectName(QStringLiteral("N2"));
    connect(sms, &QAction::triggered, this, [this] { externalDevice(); });
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(grid()->viewport()->mapToGlobal(at)); });
}

void TJB_khFrm::runEditor(const QString& mode) {
    TGX_khbjFrm editor(this);
    editor.setMode(mode);
    if (mode != QLatin1String("JB"))
        editor.setRecord(currentRecord());
    m_editor = &editor;
    const int result = modal::run(editor);
    m_editor = nullptr;
    if (result == QDialog::Accepted && !editor.detailsOnly()) {
        const QString code = editor.savedRecord().value(QStringLiteral("khcode")).toString();
        requery();
        locate(QStringLiteral("khcode"), code);
    }
}

void TJB_khFrm::addCustomer() { runEditor(QStringLiteral("JB")); }

void TJB_khFrm::editCustomer() {
    if (hasRows())
        runEditor(QStringLiteral("XG"));
}

void TJB_khFrm::showDetails() {
    if (hasRows())
        runEditor(QStringLiteral("XQ"));
}

void TJB_khFrm::deleteCustomer() {
    if (!hasRows())
        return;
    if (!seams::confirm(QStringLiteral("确定删除当前记录吗？")))
        return;
    const Outcome out = customers::deleteCustomer(dm(), currentText(QStringLiteral("khcode")));
    if (!out) {
        warn(out.message);
        return;
    }
    setCountText(QStringLiteral("客户信息记录数："));
    removeCurrentRowFromGrid();
    setCountText(QStringLiteral("  查询到客户记录数："));
}

void TJB_khFrm::qqContact() {
    const QString link = hasRows() ? customers::qqChatLink(currentText(QStringLiteral("qqcode"))) : QString();
    if (link.isEmpty()) {
        warn(customers::msg::qqMissing());
        return;
    }
    seams::shell().openDocument(link);
}

void TJB_khFrm::externalDevice() {
    // The telephone and text-message devices are sold by the maker; OK shows its product page.
    if (seams::confirm(QStringLiteral("此功能需外部设备支持，\r\r确定-查看购买方式\r\r取消-返回系统")))
        seams::shell().openDocument(QStringLiteral("http://www.zorvane.com/"));
}

// ---------------------------------------------------------------- picker

TJB_carkhcxFrm::TJB_carkhcxFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TJB_carkhcxFrm"));
    setWindowTitle(QStringLiteral("客户查询"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("查询条件："), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edttj"));
    m_search->setToolTip(QStringLiteral("输入名称查询"));
    label->setBuddy(m_search);
    top->addWidget(label);
    top->addWidget(m_search, 1);
    outer->addLayout(top);
    m_model = new SqlTableModel(this);
    m_model->setCaptions({{QStringLiteral("khcode"), QStringLiteral("客户编号")},
                          {QStringLiteral("kcity"), QStringLiteral("省/市/地区")},
                          {QStringLiteral("khmc"), QStringLiteral("客户名称")}});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setToolTip(QStringLiteral("双击 或 按回车 选定并返回"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->installEventFilter(this);
    outer->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* add = new QPushButton(QStringLiteral("增加"), this);
    add->setObjectName(QStringLiteral("SpeedButton3"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    for (QPushButton* b : {add, ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { addCustomer(); });
    connect(ok, &QPushButton::clicked, this, [this] { choose(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { choose(); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { requery(); });
    requery();
}

void TJB_carkhcxFrm::setSearchText(const QString& text) {
    m_search->setText(text);
    requery();
}

void TJB_carkhcxFrm::requery() {
    try {
        m_model->setTable(customers::pick(dm(), m_search->text()));
    } catch (const SqlError& e) {
        warn(QStringLiteral("查询失败。\r") + e.driverText());
        m_model->setTable({});
    }
    const SqlTable& t = m_model->table();
    for (int c = 0; c < t.columns.size(); ++c) {
        const QString name = t.columns[c].toLower();
        m_grid->setColumnHidden(c, name != QLatin1String("khcode") && name != QLatin1String("kcity") && name != QLatin1String("khmc"));
    }
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void TJB_carkhcxFrm::choose() {
    const QModelIndex current = m_grid->currentIndex();
    const int row = current.isValid() ? current.row() : (m_model->rowCount() > 0 ? 0 : -1);
    if (row < 0)
        return;
    m_chosen = m_model->table().rowMap(row);
    accept();
}

void TJB_carkhcxFrm::addCustomer() {
    TGX_khbjFrm editor(this);
    editor.setMode(QStringLiteral("CL"));
    if (modal::run(editor) != QDialog::Accepted)
        return;
    // The new customer is on file now: hand it back as if it had been picked.
    m_chosen = editor.savedRecord();
    accept();
}

bool TJB_carkhcxFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
