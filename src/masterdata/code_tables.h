#pragma once
// The small lookup tables (brands, car series, models, origins, repair-order
// categories, repair business categories, repair items, labour-rate
// standards, invoice types, settlement methods, discounts), each maintained
// by one dialog. Every dialog is the same class (CodeTableDialog) driven by
// a CodeTableDescription: the table, its key column, the fields with their
// captions and kinds, the grid titles, the messages and whether writes run
// in a transaction. The add and delete rules live here, free of widgets, so
// the dialog only gathers the field texts and shows the outcome.
//
// Usage:
//   const CodeTableDescription& d = codetables::description("TJB_ppFrm");
//   SqlTable loaded = codetables::load(dm(), d);
//   AddResult r = codetables::add(dm(), d, {{"edtpp", " 大众 "}, {"edtsm", ""}});
//   // o.outcome.message is the text to show on failure, o.icon its icon
//   codetables::remove(dm(), d, "大众");
// Quick-add dialogs use the description of the quick-add form
// ("TJB_ppzjFrm" ...), which shares table, key and messages with its list form.

#include "data/database.h"
#include "data/outcome.h"
#include "data/seams.h"
#include "masterdata/lookups.h"

#include <QList>
#include <QStringList>

enum class CodeFieldKind {
    Text,    // trimmed text
    Number,  // decimal number; only digits and one "." can be typed
    Choice   // fixed list of entries, none selected at first
};

struct CodeField {
    QString objectName;  // e.g. "edtpp"
    QString caption;     // label text, e.g. "品牌名称："
    QString column;      // column written
    CodeFieldKind kind = CodeFieldKind::Text;
    bool required = false;          // empty trimmed text refuses the add
    QString initial;                // text on opening and after an add ("0" for rates)
    QStringList choices;            // for Choice
    bool keepAfterAdd = false;      // the field keeps its text after an add
    bool clearZeroOnEntry = false;  // "0" is emptied on entry and restored when left empty
    // Where Enter in this field goes: another field's objectName, "@add" to
    // press "增加", or empty for no special handling.
    QString enterGoesTo;
};

struct CodeTableDescription {
    QString className;  // dialog class / object name, e.g. "TJB_ppFrm"
    QString title;      // window caption
    QString table;
    QString keyColumn;  // the column that must be unique
    QList<CodeField> fields;
    // Grid titles by column; columns not named here are hidden.
    QList<QPair<QString, QString>> gridColumns;
    // A column filled with the pinyin initials of another field's text.
    QString mnemonicColumn;
    QString mnemonicFrom;  // column whose text gives the initials

    QString emptyMessage;
    MessageIcon emptyIcon = MessageIcon::Warning;
    QString duplicateMessage;
    MessageIcon duplicateIcon = MessageIcon::Warning;
    // Numbers must be above 0 in these columns (discount value).
    QStringList positiveColumns;

    QString addFailedMessage = QStringLiteral("增加失败。");
    QString deleteQuestion = QStringLiteral("确定删除当前记录吗？");
    MessageIcon deleteQuestionIcon = MessageIcon::Question;
    // Asked even when the grid is empty (the discount dialog asks first).
    bool askBeforeLookingAtRows = false;
    // Shown when the selected key is no longer in the table; empty: no check.
    QString vanishedMessage;
    QString deleteFailedMessage = QStringLiteral("删除失败。");
    MessageIcon failureIcon = MessageIcon::Warning;

    // A clickable explanation label (discounts): caption and the text shown.
    QString explanationCaption;
    QString explanationText;

    const CodeField* field(const QString& objectName) const;
    const CodeField* fieldForColumn(const QString& column) const;
};

namespace codetables {

// The invoice types and payment methods of the payment screens' choice
// lists, as the master-data lookups read them.
using lookups::invoiceTypes;
using lookups::paymentMethods;
// The eleven maintenance dialogs, in menu order.
const QList<CodeTableDescription>& maintenanceDialogs();
// The four quick-add dialogs (TJB_ppzjFrm, TJB_cxzjFrm, TJB_cxingzjFrm, TJB_cdzjFrm).
const QList<CodeTableDescription>& quickAddDialogs();
// Either kind by class name; throws std::out_of_range for an unknown name.
const CodeTableDescription& description(const QString& className);

// The whole table in table order ("select * from <table>").
SqlTable load(const Db& db, const CodeTableDescription& d);

// Adds one row from the field texts (by the description's field names).
// Checks, in order: required fields -> emptyMessage; a number field that is
// no number -> "<caption>“<text>”不是有效的数字。", one below zero ->
// "<caption>“<text>”不能为负数。"; numbers that must be above 0 -> emptyMessage;
// then, under the write lock, the trimmed key already in the table ->
// duplicateMessage. A failing write -> addFailedMessage (nothing is stored).
// The outcome's message is what the dialog shows, with the icon given.
struct AddResult {
    Outcome outcome;
    MessageIcon icon = MessageIcon::Warning;
    QString focusField;  // field to focus after a refusal
};
AddResult add(Database& db, const CodeTableDescription& d, const QHash<QString, QString>& fieldTexts);

// Deletes the row whose key is the trimmed key (one row; the one with
// rowId when given and still present). Not in the table: vanishedMessage
// (when the description has one; otherwise success, nothing to delete).
// A failing delete -> deleteFailedMessage, rolled back.
// Documents that stored the value keep their own copy of the text.
Outcome remove(Database& db, const CodeTableDescription& d, const QString& key, qint64 rowId = -1);
}  // namespace codetables
