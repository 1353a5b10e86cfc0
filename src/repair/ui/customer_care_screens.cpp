#include "repair/ui/customer_care_screens.h"

#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/line_colours.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/seams.h"
#include "data/table_model.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString now(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// A stored date or date-time as the short date the dialogs show.
QString shortDate(const QVariant& v) { return v.toString().trimmed().left(10); }
QString numberText(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); }

QPushButton* pickerButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(QStringLiteral("…"), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(28);
    return b;
}

void addListButtons(QueryScreen* s, const char* addName, const char* addCaption, std::function<void()> add,
                    const char* exitCaption) {
    s->addStandardButton(ListButton::Query, QStringLiteral("tooldkdj"), QStringLiteral("开始查询"));
    s->addButton(QLatin1String(addName), QString::fromUtf8(addCaption), std::move(add));
    s->addButton(QStringLiteral("tooldjzf"), QStringLiteral("数据刷新"), [s] { s->requery(); });
    s->addStandardButton(ListButton::Export, QStringLiteral("toolwczd"), QStringLiteral("数据导出"));
    s->addStandardButton(ListButton::Exit, QStringLiteral("tooltc"), QString::fromUtf8(exitCaption));
}

}  // namespace

// ------------------------------------------------------------ follow-ups

FollowUpScreen::FollowUpScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TWX_hfFrm"));
    setWindowTitle(QStringLiteral("维修客户回访"));
    addListButtons(
        this, "tooldjqx", "开始回访", [this] { startFollowUp(); }, "退出回访");
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("model"), QStringLiteral("车型")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxphone1"), QStringLiteral("联系电话")},
                                        {QStringLiteral("bclc"), QStringLiteral("里程")},
                                        {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                                        {QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("js_date"), QStringLiteral("结算日期")},
                                        {QStringLiteral("sjjine"), QStringLiteral("结算金额")},
                                        {QStringLiteral("recname"), QStringLiteral("接待员")},
                                        {QStringLiteral("vincode"), QStringLiteral("VIN码")},
                                        {QStringLiteral("fdjcode"), QStringLiteral("发动机号")},
                                        {QStringLiteral("khcode"), QString(), true},
                                        {QStringLiteral("lcs"), QString(), true}});
    const int interval = care::serviceInterval(dm());
    setQuery(care::followUpQuery(interval));
    setTotals(care::followUpTotals(interval));
    setChoiceSource(QStringLiteral("cblc"), [] { return care::mileageChoices(dm()); });
    // Settled orders whose follow-up call is overdue are drawn in red.
    ui::colourRows(grid(), [](const ListModel& rows, int row) {
        return care::followUpOverdue(rows.value(row, QStringLiteral("js_date")), seams::clock().now()) ? QColor(Qt::red)
                                                                                                       : QColor();
    });
    ui::on(grid(), &QTableView::doubleClicked, this, [this] { startFollowUp(); });
}

void FollowUpScreen::firstShow() {
    QueryScreen::firstShow();
    const QDate today = seams::clock().now().date();
    setFilterDates(QStringLiteral("derq1"), today.addDays(-30), today);
}

void FollowUpScreen::startFollowUp() {
    if (!hasRows())
        return;
    FollowUpDialog dialog(currentRecord(), this);
    modal::run(dialog);
    requery();
}

OrderFormDialog::OrderFormDialog(QWidget* parent) : FormDialog(parent) {}

void OrderFormDialog::addOrderGrids() {
    auto grid = [this](const char* caption, const char* name, QHash<QString, QString> captions) {
        auto* model = new SqlTableModel(this);
        model->setCaptions(captions);
        body()->addWidget(new QLabel(QString::fromUtf8(caption), this));
        QTableView* view = makeReadOnlyGrid(this, model, QLatin1String(name));
        view->setMinimumHeight(90);
        body()->addWidget(view, 1);
        return model;
    };
    m_items = grid("维修项目", "DBGridItems",
                   {{"xmdm", "项目代码"},
                    {"xmmc", "维修项目名称"},
                    {"man_haur", "收费工时"},
                    {"wxgsjine", "金额"},
                    {"wx_man", "维修人"},
                    {"wxremark", "备注"}});
    m_parts = grid("领料明细", "DBGridParts",
                   {{"pjcode", "配件编号"},
                    {"pjname", "配件名称"},
                    {"sl", "数量"},
                    {"units", "单位"},
                    {"wxpjdj", "单价"},
                    {"wxpjjine", "金额"}});
}

void OrderFormDialog::showOrder(const QString& wxNo) {
    if (!m_items)
        return;
    m_items->setTable(wxNo.isEmpty() ? SqlTable() : care::orderItems(dm(), wxNo));
    m_parts->setTable(wxNo.isEmpty() ? SqlTable() : care::orderParts(dm(), wxNo));
}

FollowUpDialog::FollowUpDialog(const QVariantMap& row, QWidget* parent)
    : OrderFormDialog(parent), m_row(row), m_openedAt(seams::clock().now()) {
    setObjectName(QStringLiteral("TWX_kshfFrm"));
    setWindowTitle(QStringLiteral("客户回访"));
    addSection({.fields = {{"hf_no", "edthfdh", "回访单号：", FieldRule::ReadOnly},
                           {"hf_date", "edthfrq", "回访日期：", FieldRule::ReadOnly}}});
    addSection({.caption = QStringLiteral("客户信息"),
                .fields = {{"wx_no", "edtwxdh", "维修单号：", FieldRule::ReadOnly},
                           {"khmc", "edtkhmc", "客户名称：", FieldRule::ReadOnly},
                           {"cpcode", "edtcph", "车牌号码：", FieldRule::ReadOnly},
                           {"lxr1", "edtlxr", "联 系 人：", FieldRule::ReadOnly},
                           {"model", "edtcx", "车    型：", FieldRule::ReadOnly},
                           {"lxphone1", "edtdh", "联系电话：", FieldRule::ReadOnly},
                           {"sjjine", "edtje", "结算金额：", FieldRule::ReadOnly},
                           {"bclc", "edtlc", "里程：", FieldRule::ReadOnly}}});
    addSection({.caption = QStringLiteral("回访信息"),
                .fields = {{"khyj", "memyj", "客户意见及建议：", FieldRule::Text},
                           {"myd", "cbmyd", "满意度：", FieldRule::Choice, "满意|不满意"},
                           {"hfr", "edthfr", "回访人：", FieldRule::Text},
                           {"hfnr", "memhfnr", "回访内容：", FieldRule::Text},
                           {"hfjg", "memjg", "回访结果：", FieldRule::Text}}});
    addOrderGrids();
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("完成回访"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消回访"), [this] { finish(); });
    for (const char* c : {"wx_no", "khmc", "cpcode", "lxr1", "model", "lxphone1"})
        setText(QLatin1String(c), row.value(QLatin1String(c)).toString().trimmed());
    setText(QStringLiteral("sjjine"), numberText(row.value(QStringLiteral("sjjine"))));
    setText(QStringLiteral("bclc"), QString::number(row.value(QStringLiteral("lcs")).toLongLong()));
    setText(QStringLiteral("hf_no"), nextDocumentNumber(dm(), QStringLiteral("HF")));
    setText(QStringLiteral("hf_date"), now(m_openedAt));
    setText(QStringLiteral("hfr"), session::isSignedIn() ? session::current().czy : QString());
    showOrder(row.value(QStringLiteral("wx_no")).toString().trimmed());
    entry(QStringLiteral("hfnr"))->setFocus();
}

void FollowUpDialog::finish() {
    care::FollowUpDraft d{.wxNo = text(QStringLiteral("wx_no")),
                          .visitor = entry(QStringLiteral("hfr"))->text(),
                          .opinion = text(QStringLiteral("khyj")).trimmed(),
                          .content = text(QStringLiteral("hfnr")).trimmed(),
                          .result = text(QStringLiteral("hfjg")).trimmed(),
                          .satisfaction = text(QStringLiteral("myd")),
                          .openedAt = m_openedAt};
    if (d.visitor.isEmpty()) {
        seams::inform(care::msg::visitorRequired());
        return;
    }
    if (!seams::confirm(QStringLiteral("care.followUp"), QStringLiteral("确定完成吗？")))
        return;
    d.visitor = d.visitor.trimmed();
    const Posted<QString> p = care::completeFollowUp(dm(), d);
    if (!p) {
        seams::inform(p.message);
        return;
    }
    setText(QStringLiteral("hf_no"), p.value);
    if (d.satisfaction == care::msg::dissatisfied() &&
        seams::confirm(QStringLiteral("care.appointAfterFollowUp"), QStringLiteral("回访客户不满意，是否同时预约？"))) {
        AppointmentDialog appointment(this);
        appointment.setVehicle(m_row);
        appointment.setFollowUp(p.value, d.wxNo, d.visitor);
        modal::run(appointment);
    }
    accept();
}

// ---------------------------------------------------------- appointments

AppointmentDialog::AppointmentDialog(QWidget* parent) : FormDialog(parent), m_openedAt(seams::clock().now()) {
    setObjectName(QStringLiteral("TWX_ksyyFrm"));
    setWindowTitle(QStringLiteral("维修客户预约"));
    addSection({.fields = {{"yy_no", "edtyydh", "预约单号：", FieldRule::ReadOnly},
                           {"yy_date", "edtyyrq", "预约日期：", FieldRule::ReadOnly}}});
    addSection({.caption = QStringLiteral("客户信息"),
                .fields = {{"cpcode", "edtcph", "车牌号：", FieldRule::Text},
                           {"khmc", "edtkhmc", "客户名称：", FieldRule::ReadOnly},
                           {"model", "edtcx", "车  型：", FieldRule::ReadOnly},
                           {"lxr1", "edtlxr", "联 系 人：", FieldRule::ReadOnly},
                           {"lxphone1", "edtdh", "电话：", FieldRule::ReadOnly}}});
    addSection({.caption = QStringLiteral("预约信息"),
                .fields = {{"yynr", "edtnr", "预约内容：", FieldRule::Text},
                           {"dz_date", "derq", "预约来站日期：", FieldRule::Text},
                           {"yyr", "edtyyr", "预约人：", FieldRule::Text}}});
    entry(QStringLiteral("dz_date"))->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    QPushButton* pick = pickerButton(this, "btncph");
    addBeside(QStringLiteral("cpcode"), pick);
    ui::on(pick, &QPushButton::clicked, this, [this] { pickVehicle(); });
    ui::on(entry(QStringLiteral("cpcode")), &QLineEdit::textEdited, this, [this] { plateTyped(); });
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("完成预约"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消预约"), [this] { finish(); });
    setText(QStringLiteral("yy_no"), nextDocumentNumber(dm(), QStringLiteral("YY")));
    setText(QStringLiteral("yy_date"), now(m_openedAt));
    entry(QStringLiteral("yynr"))->setFocus();
}

void AppointmentDialog::setVehicle(const QVariantMap& row) {
    for (const char* c : {"cpcode", "model", "khmc", "lxr1", "lxphone1"})
        setText(QLatin1String(c), row.value(QLatin1String(c)).toString().trimmed());
    m_khcode = row.value(QStringLiteral("khcode")).toString().trimmed();
}

void AppointmentDialog::setFollowUp(const QString& hfNo, const QString& wxNo, const QString& booker) {
    m_hfNo = hfNo;
    m_wxNo = wxNo;
    setText(QStringLiteral("yyr"), booker);
    entry(QStringLiteral("cpcode"))->setReadOnly(true);
    findChild<QPushButton*>(QStringLiteral("btncph"))->hide();
}

// A plate typed by hand names no vehicle yet: the customer shown for the
// previous plate is cleared, and posting asks for a pick.
void AppointmentDialog::plateTyped() {
    m_khcode.clear();
    for (const char* c : {"model", "khmc", "lxr1", "lxphone1"})
        setText(QLatin1String(c), QString());
}

void AppointmentDialog::pickVehicle() {
    VehiclePicker picker(this);
    picker.setSearchText(text(QStringLiteral("cpcode")).trimmed());
    if (modal::run(picker) == QDialog::Accepted && !picker.chosenRecord().isEmpty())
        setVehicle(picker.chosenRecord());
}

void AppointmentDialog::finish() {
    const QString date = text(QStringLiteral("dz_date")).trimmed();
    care::AppointmentDraft d{.khcode = m_khcode,
                             .plate = text(QStringLiteral("cpcode")),
                             .model = text(QStringLiteral("model")),
                             .customer = text(QStringLiteral("khmc")),
                             .contact = text(QStringLiteral("lxr1")),
                             .phone = text(QStringLiteral("lxphone1")),
                             .content = text(QStringLiteral("yynr")),
                             .booker = text(QStringLiteral("yyr")),
                             .arrival = QDate::fromString(date, QStringLiteral("yyyy-M-d")),
                             .openedAt = m_openedAt,
                             .followUpNo = m_hfNo,
                             .wxNo = m_wxNo};
    if (d.content.isEmpty() || d.booker.isEmpty() || !d.arrival.isValid()) {
        seams::inform(care::msg::appointmentRequired());
        return;
    }
    if (d.khcode.isEmpty()) {
        seams::inform(care::msg::pickVehicle());
        return;
    }
    if (!seams::confirm(QStringLiteral("care.appointment"), QStringLiteral("确定预约此客户吗？")))
        return;
    const Posted<QString> p = care::makeAppointment(dm(), d);
    if (!p) {
        seams::inform(p.message);
        return;
    }
    m_posted = p.value;
    setText(QStringLiteral("yy_no"), p.value);
    accept();
}

VehiclePicker::VehiclePicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TWX_yykhcxFrm"));
    setWindowTitle(QStringLiteral("维修预约客户查询"));
    setQuery(care::vehiclePickerQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxphone1"), QStringLiteral("联系电话")},
                                        {QStringLiteral("model"), QStringLiteral("车型")},
                                        {QStringLiteral("vincode"), QStringLiteral("VIN码")},
                                        {QStringLiteral("fdjcode"), QStringLiteral("发动机号")}});
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
}

AppointmentScreen::AppointmentScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TWX_khyyFrm"));
    setWindowTitle(QStringLiteral("维修客户预约管理"));
    addListButtons(
        this, "tooldjqx", "新增预约", [this] { addAppointment(); }, "退出预约");
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("yy_no"), QStringLiteral("预约单号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxphone1"), QStringLiteral("联系电话")},
                                        {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("model"), QStringLiteral("车型")},
                                        {QStringLiteral("yynr"), QStringLiteral("预约内容")},
                                        {QStringLiteral("yy_date"), QStringLiteral("预约日期")},
                                        {QStringLiteral("dz_date"), QStringLiteral("预约到站日期")},
                                        {QStringLiteral("sjdz_date"), QStringLiteral("实际到站日期")},
                                        {QStringLiteral("hf_no"), QStringLiteral("回访单号")},
                                        {QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("khcode"), QString(), true},
                                        {QStringLiteral("yybj"), QString(), true}});
    setQuery(care::appointmentQuery());
    setTotals(care::appointmentTotals());
}

void AppointmentScreen::addAppointment() {
    AppointmentDialog dialog(this);
    if (modal::run(dialog) == QDialog::Accepted)
        requery();
}

ServiceReminderScreen::ServiceReminderScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TWX_hfcxFrm"));
    setWindowTitle(QStringLiteral("维修客户回访查询及预约"));
    addStandardButton(ListButton::Query, QStringLiteral("tooldkdj"), QStringLiteral("开始查询"));
    addButton(QStringLiteral("tooldjqx"), QStringLiteral("开始预约"), [this] { book(); });
    addStandardButton(ListButton::Export, QStringLiteral("toolwczd"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("tooltc"), QStringLiteral("退出查询"));
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("model"), QStringLiteral("车型")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxphone1"), QStringLiteral("联系电话")},
                                        {QStringLiteral("mileage"), QStringLiteral("当前里程")},
                                        {QStringLiteral("last_lc"), QStringLiteral("上次保养里程")},
                                        {QStringLiteral("next_lc"), QStringLiteral("应保养里程")},
                                        {QStringLiteral("last_date"), QStringLiteral("上次结算日期")},
                                        {QStringLiteral("reason"), QStringLiteral("提醒原因")},
                                        {QStringLiteral("vincode"), QStringLiteral("VIN码")},
                                        {QStringLiteral("khcode"), QString(), true}});
    // A vehicle is due by time half a year after its last settled service.
    setQuery(care::serviceDueQuery(care::serviceInterval(dm()), seams::clock().now().date().addMonths(-6)));
    setCountText(QStringLiteral("需保养车辆："), QStringLiteral(" 辆。"));
}

void ServiceReminderScreen::book() {
    if (!hasRows())
        return;
    AppointmentDialog dialog(this);
    dialog.setVehicle(currentRecord());
    modal::run(dialog);
}

// ------------------------------------------------------------ complaints

ComplaintScreen::ComplaintScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TWX_khtsFrm"));
    setWindowTitle(QStringLiteral("维修客户投诉管理"));
    addStandardButton(ListButton::Query, QStringLiteral("tooldkdj"), QStringLiteral("开始查询"));
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("单据查看"), [this] { view(); });
    addButton(QStringLiteral("tooldjqx"), QStringLiteral("新增投诉"), [this] { addComplaint(); });
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("投诉处理"), [this] { handle(); });
    addButton(QStringLiteral("tooldjzf"), QStringLiteral("数据刷新"), [this] { requery(); });
    addStandardButton(ListButton::Export, QStringLiteral("toolwczd"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("tooltc"), QStringLiteral("退出投诉"));
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("model"), QStringLiteral("车型")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxphone1"), QStringLiteral("联系电话")},
                                        {QStringLiteral("vincode"), QStringLiteral("VIN码")},
                                        {QStringLiteral("fdjcode"), QStringLiteral("发动机号")},
                                        {QStringLiteral("ts_no"), QStringLiteral("投诉单号")},
                                        {QStringLiteral("ts_date"), QStringLiteral("投诉日期")},
                                        {QStringLiteral("tsnr"), QStringLiteral("投诉内容")},
                                        {QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                                        {QStringLiteral("recname"), QStringLiteral("接待员")},
                                        {QStringLiteral("js_date"), QStringLiteral("结算日期")},
                                        {QStringLiteral("sjjine"), QStringLiteral("结算金额")},
                                        {QStringLiteral("tscl"), QStringLiteral("处理方案")},
                                        {QStringLiteral("cl_date"), QStringLiteral("处理日期")},
                                        {QStringLiteral("tsremark"), QStringLiteral("备注")},
                                        {QStringLiteral("khcode"), QString(), true},
                                        {QStringLiteral("tsbj"), QString(), true}});
    setQuery(care::complaintQuery());
    setTotals(care::complaintTotals());
    ui::on(grid(), &QTableView::doubleClicked, this, [this] { view(); });
}

void ComplaintScreen::firstShow() {
    QueryScreen::firstShow();
    const QDate today = seams::clock().now().date();
    setFilterDates(QStringLiteral("derq1"), today.addDays(-30), today);
    requery();
}

void ComplaintScreen::addComplaint() {
    ComplaintDialog dialog(this);
    dialog.afterPosting = [this] { requery(); };
    modal::run(dialog);
}

void ComplaintScreen::handle() {
    if (!hasRows() || currentRecord().value(QStringLiteral("tsbj")).toInt() != 1)
        return;
    const QString number = currentText(QStringLiteral("ts_no"));
    HandlingDialog dialog(currentRecord(), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    requery();
    locate(QStringLiteral("ts_no"), number);
}

void ComplaintScreen::view() {
    if (!hasRows())
        return;
    ComplaintViewer viewer(currentRecord(), this);
    modal::run(viewer);
}

ComplaintDialog::ComplaintDialog(QWidget* parent) : OrderFormDialog(parent) {
    setObjectName(QStringLiteral("TWX_kstsFrm"));
    setWindowTitle(QStringLiteral("维修客户投诉"));
    addSection({.fields = {{"ts_no", "edttsdh", "投诉单号：", FieldRule::ReadOnly},
                           {"ts_date", "edttsrq", "投诉日期：", FieldRule::Text}}});
    addSection({.caption = QStringLiteral("客户信息"),
                .fields = {{"cpcode", "edtcph", "车 牌 号：", FieldRule::Text},
                           {"model", "edtcx", "车    型：", FieldRule::ReadOnly},
                           {"vincode", "edtvin", "VIN   码：", FieldRule::ReadOnly},
                           {"fdjcode", "edtfdj", "发动机号：", FieldRule::ReadOnly},
                           {"khmc", "edtkhmc", "客户名称：", FieldRule::ReadOnly},
                           {"lxr1", "edtlxr", "联 系 人：", FieldRule::ReadOnly},
                           {"lxphone1", "edtdh", "联系电话：", FieldRule::ReadOnly},
                           {"wx_no", "edtwxdh", "维修单号：", FieldRule::ReadOnly},
                           {"wx_date", "edtjdrq", "接待日期：", FieldRule::ReadOnly},
                           {"js_date", "edtjsrq", "结算日期：", FieldRule::ReadOnly},
                           {"sjjine", "edtjsje", "结算金额：", FieldRule::ReadOnly}},
                .columns = 3});
    addSection({.fields = {{"tsnr", "memnr", "投诉内容：", FieldRule::Text}}, .columns = 1});
    QPushButton* pick = pickerButton(this, "btncph");
    addBeside(QStringLiteral("cpcode"), pick);
    ui::on(pick, &QPushButton::clicked, this, [this] { pickOrder(); });
    ui::on(entry(QStringLiteral("cpcode")), &QLineEdit::textEdited, this, [this] { plateTyped(); });
    addOrderGrids();
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("完成投诉"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消投诉"), [this] { finish(); });
    setText(QStringLiteral("ts_no"), nextDocumentNumber(dm(), QStringLiteral("TS")));
    setText(QStringLiteral("ts_date"), now(seams::clock().now()));
}

// A plate typed by hand names no order yet: everything shown for the
// previous pick is cleared, and posting asks for a pick.
void ComplaintDialog::plateTyped() {
    m_khcode.clear();
    for (const char* c :
         {"model", "vincode", "fdjcode", "khmc", "lxr1", "lxphone1", "wx_no", "wx_date", "js_date", "sjjine"})
        setText(QLatin1String(c), QString());
    showOrder(QString());
}

void ComplaintDialog::pickOrder() {
    ComplaintOrderPicker picker(this);
    picker.setSearchText(text(QStringLiteral("cpcode")).trimmed());
    if (modal::run(picker) != QDialog::Accepted || picker.chosenRecord().isEmpty())
        return;
    const QVariantMap row = picker.chosenRecord();
    for (const char* c : {"cpcode", "model", "vincode", "fdjcode", "khmc", "lxr1", "lxphone1", "wx_no"})
        setText(QLatin1String(c), row.value(QLatin1String(c)).toString().trimmed());
    setText(QStringLiteral("wx_date"), shortDate(row.value(QStringLiteral("wx_date"))));
    setText(QStringLiteral("js_date"), shortDate(row.value(QStringLiteral("js_date"))));
    setText(QStringLiteral("sjjine"), numberText(row.value(QStringLiteral("sjjine"))));
    m_khcode = row.value(QStringLiteral("khcode")).toString().trimmed();
    showOrder(text(QStringLiteral("wx_no")));
}

void ComplaintDialog::finish() {
    const care::ComplaintDraft d{.khcode = m_khcode,
                                 .wxNo = text(QStringLiteral("wx_no")).trimmed(),
                                 .content = text(QStringLiteral("tsnr")),
                                 .complainedAt = text(QStringLiteral("ts_date"))};
    if (text(QStringLiteral("cpcode")).isEmpty() || d.content.isEmpty()) {
        seams::inform(care::msg::complaintRequired());
        return;
    }
    if (d.khcode.isEmpty()) {
        seams::inform(care::msg::pickVehicle());
        return;
    }
    if (!seams::confirm(QStringLiteral("care.complaint"), QStringLiteral("确定完成投诉吗？")))
        return;
    const Posted<QString> p = care::enterComplaint(dm(), d);
    if (!p) {
        seams::inform(p.message);
        return;
    }
    setText(QStringLiteral("ts_no"), p.value);
    if (afterPosting)
        afterPosting();
}

ComplaintOrderPicker::ComplaintOrderPicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TWX_tsclcxFrm"));
    setWindowTitle(QStringLiteral("车辆查询"));
    setQuery(care::complaintOrderQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("recname"), QStringLiteral("接待员")},
                                        {QStringLiteral("js_date"), QStringLiteral("结算日期")},
                                        {QStringLiteral("sjjine"), QStringLiteral("结算金额")}});
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
}

HandlingDialog::HandlingDialog(const QVariantMap& row, QWidget* parent)
    : FormDialog(parent), m_tsNo(row.value(QStringLiteral("ts_no")).toString().trimmed()) {
    setObjectName(QStringLiteral("TWX_tsclFrm"));
    setWindowTitle(QStringLiteral("投诉处理"));
    addSection({.caption = QStringLiteral("客户信息"),
                .fields = {{"khmc", "edtkhmc", "客户名称：", FieldRule::ReadOnly},
                           {"lxr1", "edtlxr", "联 系 人：", FieldRule::ReadOnly},
                           {"lxphone1", "edtdh", "联系电话：", FieldRule::ReadOnly},
                           {"ts_date", "edttsrq", "投诉日期：", FieldRule::ReadOnly},
                           {"tsnr", "memnr", "投诉内容：", FieldRule::ReadOnly},
                           {"cpcode", "edtcph", "车 牌 号：", FieldRule::ReadOnly}}});
    addSection({.caption = QStringLiteral("处理信息"),
                .fields = {{"tscl", "edtclfa", "处理方案：", FieldRule::Text},
                           {"tsremark", "edtbz", "处理备注：", FieldRule::Text},
                           {"cl_date", "derq", "处理日期：", FieldRule::DateTime}},
                .columns = 1});
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("完成处理"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消处理"), [this] { finish(); });
    for (const char* c : {"khmc", "lxr1", "lxphone1", "tsnr", "cpcode"})
        setText(QLatin1String(c), row.value(QLatin1String(c)).toString().trimmed());
    setText(QStringLiteral("ts_date"), shortDate(row.value(QStringLiteral("ts_date"))));
    entry(QStringLiteral("tscl"))->setFocus();
}

void HandlingDialog::finish() {
    const care::HandlingDraft d{.tsNo = m_tsNo,
                                .plan = text(QStringLiteral("tscl")),
                                .remark = text(QStringLiteral("tsremark")).trimmed(),
                                .handledOn = dateTime(QStringLiteral("cl_date"))->date()};
    if (d.plan.isEmpty()) {
        seams::inform(care::msg::planRequired());
        return;
    }
    if (!seams::confirm(QStringLiteral("care.handle"), QStringLiteral("确定处理吗？")))
        return;
    if (const Outcome o = care::handleComplaint(dm(), d); !o) {
        seams::inform(o.message);
        return;
    }
    accept();
}

ComplaintViewer::ComplaintViewer(const QVariantMap& row, QWidget* parent) : OrderFormDialog(parent) {
    setObjectName(QStringLiteral("TWX_tsmxFrm"));
    setWindowTitle(QStringLiteral("单据明细"));
    addSection({.caption = QStringLiteral("投诉信息"),
                .fields = {{"ts_no", "edttsdh", "投诉单号：", FieldRule::ReadOnly},
                           {"ts_date", "edttsrq", "投诉日期：", FieldRule::ReadOnly},
                           {"cpcode", "edtcph", "车 牌 号：", FieldRule::ReadOnly},
                           {"model", "edtcx", "车    型：", FieldRule::ReadOnly},
                           {"vincode", "edtvin", "VIN   码：", FieldRule::ReadOnly},
                           {"fdjcode", "edtfdj", "发动机号：", FieldRule::ReadOnly},
                           {"khmc", "edtkhmc", "客户名称：", FieldRule::ReadOnly},
                           {"lxr1", "edtlxr", "联 系 人：", FieldRule::ReadOnly},
                           {"lxphone1", "edtdh", "联系电话：", FieldRule::ReadOnly},
                           {"wx_no", "edtwxdh", "维修单号：", FieldRule::ReadOnly},
                           {"js_date", "edtjsrq", "结算日期：", FieldRule::ReadOnly},
                           {"sjjine", "edtjsje", "结算金额：", FieldRule::ReadOnly},
                           {"tsnr", "memnr", "投诉内容：", FieldRule::ReadOnly}},
                .columns = 3});
    addSection({.caption = QStringLiteral("处理信息"),
                .fields = {{"tscl", "edtclfa", "处理方案：", FieldRule::ReadOnly},
                           {"tsremark", "edtbz", "处理备注：", FieldRule::ReadOnly},
                           {"cl_date", "edtclrq", "处理日期：", FieldRule::ReadOnly}},
                .columns = 3});
    addOrderGrids();
    for (const char* c : {"ts_no", "cpcode", "model", "vincode", "fdjcode", "khmc", "lxr1", "lxphone1", "wx_no", "tsnr",
                          "tscl", "tsremark"})
        setText(QLatin1String(c), row.value(QLatin1String(c)).toString().trimmed());
    for (const char* c : {"ts_date", "js_date", "cl_date"})
        setText(QLatin1String(c), shortDate(row.value(QLatin1String(c))));
    setText(QStringLiteral("sjjine"), numberText(row.value(QStringLiteral("sjjine"))));
    showOrder(row.value(QStringLiteral("wx_no")).toString().trimmed());
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("SpeedButton2"));
    body()->addWidget(close, 0, Qt::AlignRight);
    ui::on(close, &QPushButton::clicked, this, [this] { reject(); });
}
