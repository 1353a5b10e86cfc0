/*
 * Builds the customer-care part of a repair program: list screens for follow-up calls,
 * appointments, service reminders and complaints, and the form dialogs they open. Two static
 * tables keyed by column name, one of grid titles and one of form entries, are the single source
 * that grids and form sections are built from, so every column a screen shows must appear in them.
 * A list screen hands its current row to a CareFormDialog subclass, which lays itself out through
 * describe and fills its entries from the row. On its OK button the dialog builds a draft, lets
 * the care module check it, asks for confirmation, posts it and writes the posted document number
 * back. describe must run before any entry, grid or number is set, since it creates them.
 */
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Formats a moment as a 19-character stamp: ten characters of date, one space and eight of time.
// shown() keeps only the first ten when a column is a Date.
QString now(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The titles of every column the customer-care grids show, each given once;
// the last twelve are the order's labour items and settled parts.
QString careTitle(const QString& column) {
    // One grid column: its database column name and its title in UTF-8.
    struct Title {
        const char* column;
        const char* title;
    };
    // clang-format off
    static const Title all[]{
        {"cpcode", "车牌号"}, {"model", "车型"}, {"khmc", "客户名称"}, {"lxr1", "联系人"}, {"lxphone1", "联系电话"},
        {"vincode", "VIN码"}, {"fdjcode", "发动机号"}, {"bclc", "里程"}, {"wx_no", "维修单号"}, {"wx_date", "接待日期"},
        {"js_date", "结算日期"}, {"sjjine", "结算金额"}, {"recname", "接待员"}, {"hf_no", "回访单号"}, {"yy_no", "预约单号"},
        {"yynr", "预约内容"}, {"yy_date", "预约日期"}, {"dz_date", "预约到站日期"}, {"sjdz_date", "实际到站日期"},
        {"mileage", "当前里程"}, {"last_lc", "上次保养里程"}, {"next_lc", "应保养里程"}, {"last_date", "上次结算日期"},
        {"reason", "提醒原因"}, {"ts_no", "投诉单号"}, {"ts_date", "投诉日期"}, {"tsnr", "投诉内容"}, {"tscl", "处理方案"},
        {"cl_date", "处理日期"}, {"tsremark", "备注"}, {"xmdm", "项目代码"}, {"xmmc", "维修项目名称"}, {"man_haur", "收费工时"},
        {"wxgsjine", "金额"}, {"wx_man", "维修人"}, {"wxremark", "备注"}, {"pjcode", "配件编号"}, {"pjname", "配件名称"},
        {"sl", "数量"}, {"units", "单位"}, {"wxpjdj", "单价"}, {"wxpjjine", "金额"},
    };
    // clang-format on
    for (const Title& t : all)
        if (column == QLatin1String(t.column))
            return QString::fromUtf8(t.title);
    // An unlisted column stops a debug build here; with asserts compiled out, the grid gets an
    // empty title instead.
    Q_ASSERT_X(false, "careTitle", "a column no care grid shows");
    return {};
}

// Builds the caption map an order grid's model takes; each title comes from careTitle, so an
// unlisted column asserts here just as it would in a visible grid column.
QHash<QString, QString> careTitles(const QStringList& columns) {
    QHash<QString, QString> out;
    for (const QString& c : columns)
        out.insert(c, careTitle(c));
    return out;
}

// A grid's columns: `visible` in order with their titles, then the
// `hidden` ones the screen reads from its rows.
QList<ListColumn> careGrid(const QStringList& visible, const QStringList& hidden = {}) {
    // Hidden columns skip careTitle, so keys such as khcode or lcs need no entry in the title
    // table; they carry an empty title and the third member set to true.
    QList<ListColumn> out;
    for (const QString& c : visible)
        out.append({c, careTitle(c)});
    for (const QString& c : hidden)
        out.append({c, QString(), true});
    return out;
}

// How a stored value stands in a form taken from a list row.
enum class Shown {
    Text,    // trimmed
    Date,    // a date or date-time as its short date
    Amount,  // two decimals, nothing for none
};

// Every column a customer-care form shows, described once: the entry's
// object name, its caption and how a row's value stands there. A form words
// a caption or names an entry otherwise only where it says so (Use).
struct CareEntry {
    // The database column the entry shows; careEntry looks entries up by it and it becomes the
    // form field's key.
    const char* column;
    // The object name the form gives the entry widget, unless a Use names another.
    const char* entry;
    const char* caption;
    Shown shown;
};

// Finds a column's entry by a linear search of a static table built on the first call; the
// returned reference stays valid for the life of the program.
const CareEntry& careEntry(const QString& column) {
    static const QList<CareEntry> all{
        {"cpcode", "edtcph", "车 牌 号：", Shown::Text},    {"model", "edtcx", "车    型：", Shown::Text},
        {"khmc", "edtkhmc", "客户名称：", Shown::Text},     {"lxr1", "edtlxr", "联 系 人：", Shown::Text},
        {"lxphone1", "edtdh", "联系电话：", Shown::Text},   {"vincode", "edtvin", "VIN   码：", Shown::Text},
        {"fdjcode", "edtfdj", "发动机号：", Shown::Text},   {"bclc", "edtlc", "里程：", Shown::Text},
        {"wx_no", "edtwxdh", "维修单号：", Shown::Text},    {"wx_date", "edtjdrq", "接待日期：", Shown::Date},
        {"js_date", "edtjsrq", "结算日期：", Shown::Date},  {"sjjine", "edtjsje", "结算金额：", Shown::Amount},
        {"hf_no", "edthfdh", "回访单号：", Shown::Text},    {"hf_date", "edthfrq", "回访日期：", Shown::Text},
        {"khyj", "memyj", "客户意见及建议：", Shown::Text}, {"myd", "cbmyd", "满意度：", Shown::Text},
        {"hfr", "edthfr", "回访人：", Shown::Text},         {"hfnr", "memhfnr", "回访内容：", Shown::Text},
        {"hfjg", "memjg", "回访结果：", Shown::Text},       {"yy_no", "edtyydh", "预约单号：", Shown::Text},
        {"yy_date", "edtyyrq", "预约日期：", Shown::Text},  {"yynr", "edtnr", "预约内容：", Shown::Text},
        {"dz_date", "derq", "预约来站日期：", Shown::Text}, {"yyr", "edtyyr", "预约人：", Shown::Text},
        {"ts_no", "edttsdh", "投诉单号：", Shown::Text},    {"ts_date", "edttsrq", "投诉日期：", Shown::Date},
        {"tsnr", "memnr", "投诉内容：", Shown::Text},       {"tscl", "edtclfa", "处理方案：", Shown::Text},
        {"cl_date", "edtclrq", "处理日期：", Shown::Date},  {"tsremark", "edtbz", "处理备注：", Shown::Text}};
    for (const CareEntry& e : all)
        if (column == QLatin1String(e.column))
            return e;
    // In a debug build an unlisted column asserts; otherwise the first entry, cpcode's, is
    // returned, so the field would stand for the plate.
    Q_ASSERT_X(false, "careEntry", "a column no care form shows");
    return all.first();
}

QString shown(const QString& column, const QVariant& v) {
    switch (careEntry(column).shown) {
    case Shown::Date: return v.toString().trimmed().left(10);
    case Shown::Amount: return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
    case Shown::Text: break;
    }
    return v.toString().trimmed();
}

// A care column as one form shows it: shown only, unless typed; with the
// form's own caption or entry name where it words them otherwise.
struct Use {
    // Not explicit, so a bare column name in a section's list becomes a read-only Use; this lets
    // sections mix "wx_no" with typed(...) and the other helpers.
    Use(const char* column, FieldRule rule = FieldRule::ReadOnly) : column(column), rule(rule) {}
    const char* column;
    FieldRule rule;
    // Null here and in entry means the CareEntry's own caption or object name is used.
    const char* caption = nullptr;
    const char* entry = nullptr;
    const char* entries = nullptr;  // a list's, separated by "|"
};

// An entry the user fills in; its rule defaults to plain text.
Use typed(const char* column, FieldRule rule = FieldRule::Text) { return {column, rule}; }

Use worded(const char* column, const char* caption, FieldRule rule = FieldRule::ReadOnly) {
    Use u{column, rule};
    u.caption = caption;
    return u;
}

Use named(const char* column, const char* entry, FieldRule rule = FieldRule::ReadOnly) {
    Use u{column, rule};
    u.entry = entry;
    return u;
}

// A choice entry whose options are the given "|"-separated list, as with myd's 满意|不满意.
Use listed(const char* column, const char* entries) {
    Use u{column, FieldRule::Choice};
    u.entries = entries;
    return u;
}

// Resolves each Use through careEntry, taking the Use's caption or entry name where set and the
// table's otherwise. A null caption leaves the section untitled, and columns is passed through as
// the section's column count.
FormSection section(const char* caption, std::initializer_list<Use> uses, int columns = 2) {
    FormSection s{.caption = caption ? QString::fromUtf8(caption) : QString(), .columns = columns};
    for (const Use& u : uses) {
        const CareEntry& e = careEntry(QLatin1String(u.column));
        s.fields.append({QLatin1String(e.column), QLatin1String(u.entry ? u.entry : e.entry),
                         QString::fromUtf8(u.caption ? u.caption : e.caption), u.rule, QString::fromUtf8(u.entries)});
    }
    return s;
}

// Shows the refusal of a posting's own check; true when it refused.
bool refused(const Outcome& check) {
    // A successful Outcome converts to true, and nothing is shown then; only a refusal reaches the
    // message.
    if (check)
        return false;
    seams::inform(check.message);
    return true;
}

// A care picker: searched by plate, chosen with 确定.
void describePicker(PickerDialog* p, const char* name, const char* title, const ListQuery& query,
                    const QStringList& columns) {
    // Only the picker's name, query, grid and the 确定 / 取消 buttons are set here; its search text is
    // set later by pickByPlate.
    p->setObjectName(QLatin1String(name));
    p->setWindowTitle(QString::fromUtf8(title));
    p->setQuery(query);
    p->setGrid(QStringLiteral("DBGrid1"), careGrid(columns));
    p->addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                        QStringLiteral("取消"));
}

// A care list's own action on its toolbar.
struct Tool {
    // The object name, caption and action of one extra toolbar button.
    const char* name;
    const char* caption;
    std::function<void()> run;
};

// A care list's toolbar: 开始查询, the list's own actions, 数据刷新 where
// the list has it, 数据导出 and the exit button.
void describeList(QueryScreen* s, const char* name, const char* title, const QList<Tool>& tools, bool refresh,
                  const char* exitCaption) {
    // Buttons are added in this order, so a list's own tools come between 开始查询 and 数据导出.
    s->setObjectName(QLatin1String(name));
    s->setWindowTitle(QString::fromUtf8(title));
    s->addStandardButton(ListButton::Query, QStringLiteral("tooldkdj"), QStringLiteral("开始查询"));
    for (const Tool& t : tools)
        s->addButton(QLatin1String(t.name), QString::fromUtf8(t.caption), t.run);
    if (refresh)
        s->addButton(QStringLiteral("tooldjzf"), QStringLiteral("数据刷新"), [s] { s->requery(); });
    s->addStandardButton(ListButton::Export, QStringLiteral("toolwczd"), QStringLiteral("数据导出"));
    s->addStandardButton(ListButton::Exit, QStringLiteral("tooltc"), QString::fromUtf8(exitCaption));
}

// A list of the last thirty days' settlements or complaints.
void openOnLastMonth(QueryScreen* s) {
    // The range runs from thirty days before the clock's date up to that date; for example, on day
    // 40 of a year it starts on day 10.
    const QDate today = seams::clock().now().date();
    s->setFilterDates(QStringLiteral("derq1"), today.addDays(-30), today);
}

}  // namespace

// ------------------------------------------------------------ follow-ups

FollowUpScreen::FollowUpScreen(QWidget* parent) : QueryScreen(parent) {
    // The follow-up list: settled orders with their customers, which 开始回访 or a double-click opens
    // in a FollowUpDialog.
    describeList(this, "TWX_hfFrm", "维修客户回访", {{"tooldjqx", "开始回访", [this] { startFollowUp(); }}}, true,
                 "退出回访");
    setGrid(QStringLiteral("DBGrid1"), careGrid({"cpcode", "model", "khmc", "lxr1", "lxphone1", "bclc", "wx_date",
                                                 "wx_no", "js_date", "sjjine", "recname", "vincode", "fdjcode"},
                                                {"khcode", "lcs"}));
    // The service interval is read once, when the screen is built, and is passed to both the query
    // and the totals so the two count by the same rule.
    const int interval = care::serviceInterval(dm());
    setQuery(care::followUpQuery(interval));
    setTotals(care::followUpTotals(interval));
    // The mileage choices are handed over as a function, so dm() is read when the choices are
    // fetched rather than here.
    setChoiceSource(QStringLiteral("cblc"), [] { return care::mileageChoices(dm()); });
    // Settled orders whose follow-up call is overdue are drawn in red.
    ui::colourRows(grid(), [](const ListModel& rows, int row) {
        // The clock is read on every call, so which rows are red follows the current time rather
        // than the time the list was loaded.
        return care::followUpOverdue(rows.value(row, QStringLiteral("js_date")), seams::clock().now()) ? QColor(Qt::red)
                                                                                                       : QColor();
    });
    ui::on(grid(), &QTableView::doubleClicked, this, [this] { startFollowUp(); });
}

// Runs the base class's first-show work before setting the thirty-day range.
void FollowUpScreen::firstShow() {
    QueryScreen::firstShow();
    openOnLastMonth(this);
}

// Nothing happens on an empty list. The list is requeried however the dialog closes, so a
// completed follow-up leaves the rows and their colours current.
void FollowUpScreen::startFollowUp() {
    if (!hasRows())
        return;
    FollowUpDialog dialog(currentRecord(), this);
    modal::run(dialog);
    requery();
}

CareFormDialog::CareFormDialog(QWidget* parent) : FormDialog(parent) {}

// Builds the form in a fixed order: sections first, so their entries exist; then the order grids
// below them, when the form asks for them; then the buttons. Only after that come the document
// number, the opening stamp and the focus, all of which need entries that exist. The number drawn
// here from nextDocumentNumber is a preview that confirmAndPost replaces with the posted number. A
// form with no OK caption gets a single 关闭 button that rejects.
void CareFormDialog::describe(const CareForm& form, std::function<void()> finish) {
    setObjectName(QLatin1String(form.objectName));
    setWindowTitle(QString::fromUtf8(form.title));
    for (const FormSection& s : form.sections)
        addSection(s);
    if (form.orderGrids) {
        auto grid = [this](const char* caption, const char* name, const QStringList& columns) {
            // The models are parented to the dialog, and each grid gets stretch 1, so the two
            // grids share the spare height.
            auto* model = new SqlTableModel(this);
            model->setCaptions(careTitles(columns));
            body()->addWidget(new QLabel(QString::fromUtf8(caption), this));
            QTableView* view = makeReadOnlyGrid(this, model, QLatin1String(name));
            view->setMinimumHeight(90);
            body()->addWidget(view, 1);
            return model;
        };
        m_items = grid("维修项目", "DBGridItems", {"xmdm", "xmmc", "man_haur", "wxgsjine", "wx_man", "wxremark"});
        m_parts = grid("领料明细", "DBGridParts", {"pjcode", "pjname", "sl", "units", "wxpjdj", "wxpjjine"});
    }
    if (form.ok) {
        addButtons(QStringLiteral("SpeedButton1"), QString::fromUtf8(form.ok), QStringLiteral("SpeedButton2"),
                   QString::fromUtf8(form.cancel), std::move(finish));
    } else {
        auto* close = new QPushButton(QStringLiteral("关闭"), this);
        close->setObjectName(QStringLiteral("SpeedButton2"));
        body()->addWidget(close, 0, Qt::AlignRight);
        ui::on(close, &QPushButton::clicked, this, [this] { reject(); });
    }
    // form.number names the entry that receives the next number for form.prefix, such as HF for
    // follow-ups.
    if (form.number)
        setText(QLatin1String(form.number), nextDocumentNumber(dm(), QLatin1String(form.prefix)));
    if (form.opened)
        setText(QLatin1String(form.opened), now(seams::clock().now()));
    if (form.focus)
        entry(QLatin1String(form.focus))->setFocus();
}

// Does nothing for a form built without order grids; describe sets both models together, so
// m_parts exists whenever m_items does. An empty order number clears both grids instead of
// querying.
void CareFormDialog::showOrder(const QString& wxNo) {
    if (!m_items)
        return;
    m_items->setTable(wxNo.isEmpty() ? SqlTable() : care::orderItems(dm(), wxNo));
    m_parts->setTable(wxNo.isEmpty() ? SqlTable() : care::orderParts(dm(), wxNo));
}

// A column the row lacks yields an invalid QVariant and so an empty entry; each column must still
// be in the careEntry table.
void CareFormDialog::showRow(const QVariantMap& row, const QStringList& columns) {
    for (const QString& c : columns)
        setText(c, shown(c, row.value(c)));
}

void CareFormDialog::clear(const QStringList& columns) {
    for (const QString& c : columns)
        setText(c, QString());
}

// textEdited fires only when the user types, not on setText, so filling the plate from a pick
// through showRow does not run typed and clear what was just picked.
void CareFormDialog::addPlatePicker(std::function<void()> pick, std::function<void()> typed) {
    auto* button = new QPushButton(QStringLiteral("…"), this);
    button->setObjectName(QStringLiteral("btncph"));
    button->setFixedWidth(28);
    addBeside(QStringLiteral("cpcode"), button);
    ui::on(button, &QPushButton::clicked, this, std::move(pick));
    ui::on(entry(QStringLiteral("cpcode")), &QLineEdit::textEdited, this, std::move(typed));
}

// The picker opens already searched by the plate in the form; a cancelled pick returns an empty
// map, which callers treat as no choice.
QVariantMap CareFormDialog::pickByPlate(PickerDialog& picker) {
    picker.setSearchText(text(QStringLiteral("cpcode")).trimmed());
    return modal::run(picker) == QDialog::Accepted ? picker.chosenRecord() : QVariantMap();
}

// Confirmation comes before posting. A declined question returns false with the form left as it
// was; a failed post shows the failure's message and also returns false. On success the posted
// number overwrites the previewed one in numberColumn, unless that is null.
bool CareFormDialog::confirmAndPost(const char* id, const char* question, const char* numberColumn,
                                    const std::function<Posted<QString>()>& post) {
    if (!seams::confirm(QLatin1String(id), QString::fromUtf8(question)))
        return false;
    const Posted<QString> p = post();
    if (!p) {
        seams::inform(p.message);
        return false;
    }
    if (numberColumn)
        setText(QLatin1String(numberColumn), p.value);
    return true;
}

// The opening time is taken once and used for both the hf_date shown and the draft's openedAt, so
// the shown and stored times agree.
FollowUpDialog::FollowUpDialog(const QVariantMap& row, QWidget* parent)
    : CareFormDialog(parent), m_row(row), m_openedAt(seams::clock().now()) {
    describe({.objectName = "TWX_kshfFrm",
              .title = "客户回访",
              .sections = {section(nullptr, {"hf_no", "hf_date"}),
                           section("客户信息", {"wx_no", "khmc", worded("cpcode", "车牌号码："), "lxr1", "model",
                                                "lxphone1", named("sjjine", "edtje"), "bclc"}),
                           section("回访信息", {typed("khyj"), listed("myd", "满意|不满意"), typed("hfr"),
                                                typed("hfnr"), typed("hfjg")})},
              .ok = "完成回访",
              .cancel = "取消回访",
              .number = "hf_no",
              .prefix = "HF",
              .focus = "hfnr",
              .orderGrids = true},
             [this] { finish(); });
    showRow(row, {"wx_no", "khmc", "cpcode", "lxr1", "model", "lxphone1", "sjjine"});
    // The mileage comes from the hidden lcs column as a whole number; a value that does not
    // convert shows as 0.
    setText(QStringLiteral("bclc"), QString::number(row.value(QStringLiteral("lcs")).toLongLong()));
    setText(QStringLiteral("hf_date"), now(m_openedAt));
    // The visitor defaults to the signed-in operator and stays editable.
    setText(QStringLiteral("hfr"), session::isSignedIn() ? session::current().czy : QString());
    // The order grids are loaded for the trimmed order number; an empty one leaves them empty.
    showOrder(row.value(QStringLiteral("wx_no")).toString().trimmed());
}

void FollowUpDialog::finish() {
    care::FollowUpDraft d{.wxNo = text(QStringLiteral("wx_no")),
                          .visitor = entry(QStringLiteral("hfr"))->text().trimmed(),
                          .opinion = text(QStringLiteral("khyj")).trimmed(),
                          .content = text(QStringLiteral("hfnr")).trimmed(),
                          .result = text(QStringLiteral("hfjg")).trimmed(),
                          .satisfaction = text(QStringLiteral("myd")),
                          .openedAt = m_openedAt};
    // The draft is checked before the confirmation, so a refused draft never asks the question.
    if (refused(care::checkFollowUp(d)))
        return;
    if (!confirmAndPost("care.followUp", "确定完成吗？", "hf_no", [&] { return care::completeFollowUp(dm(), d); }))
        return;
    // Only a dissatisfied customer is offered an appointment, and only after the follow-up has
    // posted. By then hf_no holds the posted number, so the appointment is linked to it. The
    // dialog closes whether or not the appointment is made.
    if (d.satisfaction == care::msg::dissatisfied() &&
        seams::confirm(QStringLiteral("care.appointAfterFollowUp"), QStringLiteral("回访客户不满意，是否同时预约？"))) {
        AppointmentDialog appointment(this);
        appointment.setVehicle(m_row);
        appointment.setFollowUp(text(QStringLiteral("hf_no")), d.wxNo, d.visitor);
        modal::run(appointment);
    }
    accept();
}

// ---------------------------------------------------------- appointments

AppointmentDialog::AppointmentDialog(QWidget* parent) : CareFormDialog(parent), m_openedAt(seams::clock().now()) {
    // The plate here is editable, unlike in the follow-up form; yy_no gets a YY preview number and
    // yy_date the opening stamp.
    describe({.objectName = "TWX_ksyyFrm",
              .title = "维修客户预约",
              .sections = {section(nullptr, {"yy_no", "yy_date"}),
                           section("客户信息", {worded("cpcode", "车牌号：", FieldRule::Text), "khmc",
                                                worded("model", "车  型："), "lxr1", worded("lxphone1", "电话：")}),
                           section("预约信息", {typed("yynr"), typed("dz_date"), typed("yyr")})},
              .ok = "完成预约",
              .cancel = "取消预约",
              .number = "yy_no",
              .prefix = "YY",
              .focus = "yynr"},
             [this] { finish(); });
    setText(QStringLiteral("yy_date"), now(m_openedAt));
    // finish parses the arrival date as yyyy-M-d; text that does not parse gives an invalid QDate,
    // which is left for checkAppointment to judge.
    entry(QStringLiteral("dz_date"))->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    addPlatePicker([this] { pickVehicle(); }, [this] { plateTyped(); });
}

void AppointmentDialog::setVehicle(const QVariantMap& row) {
    showRow(row, {"cpcode", "model", "khmc", "lxr1", "lxphone1"});
    // The customer code ties the appointment to a customer; plateTyped clears it, and a row
    // without khcode leaves it empty.
    m_khcode = row.value(QStringLiteral("khcode")).toString().trimmed();
}

// Used when an appointment follows a follow-up call. The follow-up and order numbers go into the
// draft, the visitor becomes the booker, and the plate is locked with its picker button hidden, so
// the vehicle cannot change. The button comes from the constructor's addPlatePicker, which must
// run first.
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
    clear({"model", "khmc", "lxr1", "lxphone1"});
}

// A cancelled pick leaves the form as it was.
void AppointmentDialog::pickVehicle() {
    VehiclePicker picker(this);
    if (const QVariantMap row = pickByPlate(picker); !row.isEmpty())
        setVehicle(row);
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
    if (refused(care::checkAppointment(d)))
        return;
    if (!confirmAndPost("care.appointment", "确定预约此客户吗？", "yy_no",
                        [&] { return care::makeAppointment(dm(), d); }))
        return;
    // Keeps the posted number, which confirmAndPost has already written into yy_no.
    m_posted = text(QStringLiteral("yy_no"));
    accept();
}

VehiclePicker::VehiclePicker(QWidget* parent) : PickerDialog(parent) {
    describePicker(this, "TWX_yykhcxFrm", "维修预约客户查询", care::vehiclePickerQuery(),
                   {"cpcode", "khmc", "lxr1", "lxphone1", "model", "vincode", "fdjcode"});
}

// The appointment list; it sets no date range on first show.
AppointmentScreen::AppointmentScreen(QWidget* parent) : QueryScreen(parent) {
    describeList(this, "TWX_khyyFrm", "维修客户预约管理", {{"tooldjqx", "新增预约", [this] { addAppointment(); }}},
                 true, "退出预约");
    setGrid(QStringLiteral("DBGrid1"), careGrid({"yy_no", "khmc", "lxr1", "lxphone1", "cpcode", "model", "yynr",
                                                 "yy_date", "dz_date", "sjdz_date", "hf_no", "wx_no"},
                                                {"khcode", "yybj"}));
    setQuery(care::appointmentQuery());
    setTotals(care::appointmentTotals());
}

void AppointmentScreen::addAppointment() {
    AppointmentDialog dialog(this);
    // Only an accepted dialog, which means one that posted, requeries the list.
    if (modal::run(dialog) == QDialog::Accepted)
        requery();
}

// Lists vehicles due for service by mileage interval or by time, each bookable with 开始预约. The
// interval and the six-month cutoff are read once, when the screen is built, so a screen left open
// keeps them. addMonths keeps the day where it can and otherwise clamps it to the month's last
// day. With refresh false the toolbar has no 数据刷新.
ServiceReminderScreen::ServiceReminderScreen(QWidget* parent) : QueryScreen(parent) {
    describeList(this, "TWX_hfcxFrm", "维修客户回访查询及预约", {{"tooldjqx", "开始预约", [this] { book(); }}}, false,
                 "退出查询");
    setGrid(QStringLiteral("DBGrid1"), careGrid({"cpcode", "model", "khmc", "lxr1", "lxphone1", "mileage", "last_lc",
                                                 "next_lc", "last_date", "reason", "vincode"},
                                                {"khcode"}));
    // A vehicle is due by time half a year after its last settled service.
    setQuery(care::serviceDueQuery(care::serviceInterval(dm()), seams::clock().now().date().addMonths(-6)));
    setCountText(QStringLiteral("需保养车辆："), QStringLiteral(" 辆。"));
}

// The chosen vehicle fills the appointment form; the reminder list is not requeried afterwards.
void ServiceReminderScreen::book() {
    if (!hasRows())
        return;
    AppointmentDialog dialog(this);
    dialog.setVehicle(currentRecord());
    modal::run(dialog);
}

// ------------------------------------------------------------ complaints

ComplaintScreen::ComplaintScreen(QWidget* parent) : QueryScreen(parent) {
    // The complaint list, with three tools of its own: view, add and handle.
    describeList(this, "TWX_khtsFrm", "维修客户投诉管理",
                 {{"ToolButton2", "单据查看", [this] { view(); }},
                  {"tooldjqx", "新增投诉", [this] { addComplaint(); }},
                  {"ToolButton1", "投诉处理", [this] { handle(); }}},
                 true, "退出投诉");
    setGrid(QStringLiteral("DBGrid1"),
            careGrid({"cpcode", "model", "khmc", "lxr1", "lxphone1", "vincode", "fdjcode", "ts_no", "ts_date", "tsnr",
                      "wx_no", "wx_date", "recname", "js_date", "sjjine", "tscl", "cl_date", "tsremark"},
                     {"khcode", "tsbj"}));
    setQuery(care::complaintQuery());
    setTotals(care::complaintTotals());
    ui::on(grid(), &QTableView::doubleClicked, this, [this] { view(); });
}

// The range is followed by a requery, so the list opens already filtered on it.
void ComplaintScreen::firstShow() {
    QueryScreen::firstShow();
    openOnLastMonth(this);
    requery();
}

// ComplaintDialog stays open after it posts, so the list is refreshed from afterPosting on each
// posting rather than when the dialog returns.
void ComplaintScreen::addComplaint() {
    ComplaintDialog dialog(this);
    dialog.afterPosting = [this] { requery(); };
    modal::run(dialog);
}

// Only a row whose tsbj is 1 can be handled. The complaint number is taken before the dialog
// because requery replaces the rows; locate then moves the cursor back to it.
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

// Opens the read-only view of the current complaint; does nothing on an empty list.
void ComplaintScreen::view() {
    if (!hasRows())
        return;
    ComplaintViewer viewer(currentRecord(), this);
    modal::run(viewer);
}

namespace {
// What a complaint shows of the order it is about.
const QStringList complaintOrderColumns{"model",    "vincode", "fdjcode", "khmc",    "lxr1",
                                        "lxphone1", "wx_no",   "wx_date", "js_date", "sjjine"};
}  // namespace

// ts_date is stamped with the opening time yet typed, so the user may change it; the customer
// section lays out in three columns.
ComplaintDialog::ComplaintDialog(QWidget* parent) : CareFormDialog(parent) {
    describe({.objectName = "TWX_kstsFrm",
              .title = "维修客户投诉",
              .sections = {section(nullptr, {"ts_no", typed("ts_date")}),
                           section("客户信息",
                                   {typed("cpcode"), "model", "vincode", "fdjcode", "khmc", "lxr1", "lxphone1", "wx_no",
                                    "wx_date", "js_date", "sjjine"},
                                   3),
                           section(nullptr, {typed("tsnr")}, 1)},
              .ok = "完成投诉",
              .cancel = "取消投诉",
              .number = "ts_no",
              .prefix = "TS",
              .opened = "ts_date",
              .orderGrids = true},
             [this] { finish(); });
    // Picking fills the order, and typing over the plate clears it again.
    addPlatePicker([this] { pickOrder(); }, [this] { plateTyped(); });
}

// A plate typed by hand names no order yet: everything shown for the
// previous pick is cleared, and posting asks for a pick.
void ComplaintDialog::plateTyped() {
    m_khcode.clear();
    clear(complaintOrderColumns);
    showOrder(QString());
}

// The picked row fills the plate and every order column, the customer code and the order grids;
// the grids load from wx_no as shown, which is already trimmed.
void ComplaintDialog::pickOrder() {
    ComplaintOrderPicker picker(this);
    const QVariantMap row = pickByPlate(picker);
    if (row.isEmpty())
        return;
    showRow(row, QStringList{"cpcode"} + complaintOrderColumns);
    m_khcode = row.value(QStringLiteral("khcode")).toString().trimmed();
    showOrder(text(QStringLiteral("wx_no")));
}

void ComplaintDialog::finish() {
    // The complaint time goes into the draft as the entry's text, so its parsing is left to
    // checkComplaint and enterComplaint.
    const care::ComplaintDraft d{.khcode = m_khcode,
                                 .wxNo = text(QStringLiteral("wx_no")).trimmed(),
                                 .content = text(QStringLiteral("tsnr")),
                                 .complainedAt = text(QStringLiteral("ts_date")),
                                 .plate = text(QStringLiteral("cpcode"))};
    if (refused(care::checkComplaint(d)))
        return;
    // The dialog never accepts here; afterPosting, when set, runs only after a successful post.
    if (confirmAndPost("care.complaint", "确定完成投诉吗？", "ts_no", [&] { return care::enterComplaint(dm(), d); }) &&
        afterPosting)
        afterPosting();
}

ComplaintOrderPicker::ComplaintOrderPicker(QWidget* parent) : PickerDialog(parent) {
    describePicker(this, "TWX_tsclcxFrm", "车辆查询", care::complaintOrderQuery(),
                   {"cpcode", "khmc", "wx_no", "recname", "js_date", "sjjine"});
}

// The complaint number is taken from the row once and trimmed; the handling is posted against it.
HandlingDialog::HandlingDialog(const QVariantMap& row, QWidget* parent)
    : CareFormDialog(parent), m_tsNo(row.value(QStringLiteral("ts_no")).toString().trimmed()) {
    // cl_date uses the entry name derq and a DateTime rule, which is why finish reads it through
    // dateTime rather than text.
    describe(
        {.objectName = "TWX_tsclFrm",
         .title = "投诉处理",
         .sections = {section("客户信息", {"khmc", "lxr1", "lxphone1", "ts_date", "tsnr", "cpcode"}),
                      section("处理信息",
                              {typed("tscl"), typed("tsremark"), named("cl_date", "derq", FieldRule::DateTime)}, 1)},
         .ok = "完成处理",
         .cancel = "取消处理",
         .focus = "tscl"},
        [this] { finish(); });
    showRow(row, {"khmc", "lxr1", "lxphone1", "tsnr", "cpcode", "ts_date"});
}

void HandlingDialog::finish() {
    // Only the date part of the handling time is posted.
    const care::HandlingDraft d{.tsNo = m_tsNo,
                                .plan = text(QStringLiteral("tscl")),
                                .remark = text(QStringLiteral("tsremark")).trimmed(),
                                .handledOn = dateTime(QStringLiteral("cl_date"))->date()};
    if (refused(care::checkHandling(d)))
        return;
    // handleComplaint returns a bare Outcome; this wraps it as a Posted with an empty value so
    // confirmAndPost can run it. The null number column keeps that empty value from being written.
    const auto handle = [&] {
        const Outcome o = care::handleComplaint(dm(), d);
        return o ? Posted<QString>::success(QString()) : Posted<QString>::failure(o.message);
    };
    if (confirmAndPost("care.handle", "确定处理吗？", nullptr, handle))
        accept();
}

// A read-only view: every field is a plain Use and describe gets no OK caption, so the form has
// only the 关闭 button, and its finish is empty.
ComplaintViewer::ComplaintViewer(const QVariantMap& row, QWidget* parent) : CareFormDialog(parent) {
    const QStringList shownColumns{"ts_no", "ts_date", "cpcode",   "model",  "vincode", "fdjcode",
                                   "khmc",  "lxr1",    "lxphone1", "wx_no",  "js_date", "sjjine",
                                   "tsnr",  "tscl",    "tsremark", "cl_date"};
    describe({.objectName = "TWX_tsmxFrm",
              .title = "单据明细",
              .sections = {section("投诉信息",
                                   {"ts_no", "ts_date", "cpcode", "model", "vincode", "fdjcode", "khmc", "lxr1",
                                    "lxphone1", "wx_no", "js_date", "sjjine", "tsnr"},
                                   3),
                           section("处理信息", {"tscl", "tsremark", "cl_date"}, 3)},
              .orderGrids = true},
             {});
    showRow(row, shownColumns);
    // The order grids show the order the complaint is about.
    showOrder(row.value(QStringLiteral("wx_no")).toString().trimmed());
}
