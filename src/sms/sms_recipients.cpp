/*
 * Builds recipient lists for texting from three sources: the customer and vehicle tables,
 * spreadsheet or text files, and rows a caller already holds. Each source yields Recipient rows.
 * numbersOf then reduces the rows to distinct sendable numbers through mobileOf. remindPickUp
 * reads one repair order, checks the notification product's balance through the gateway, sends the
 * filled and signed template, and only after a successful send stores the reminder time inside a
 * posting.
 */
#include "sms/sms_recipients.h"

#include "data/posting.h"
#include "data/spreadsheet_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace sms {

// The inner join yields one row per vehicle, so a customer with three vehicles appears three
// times, ordered by name and then plate. The fragments are trimmed before being turned into LIKE
// patterns, which use a backslash as escape character.
QList<Recipient> findRecipients(const Db& db, const QString& customer, const QString& contact) {
    const SqlTable t = db.select(QStringLiteral("select a.khmc,a.lxr1,a.lxphone1,a.handset1 from khinfo a,carinfo b "
                                                "where a.khcode=b.khcode and a.khmc like :khm escape '\\' "
                                                "and a.lxr1 like :lxr escape '\\' order by a.khmc,b.cpcode"),
                                 {{QStringLiteral("khm"), sqltext::likeContains(customer.trimmed())},
                                  {QStringLiteral("lxr"), sqltext::likeContains(contact.trimmed())}});
    QList<Recipient> out;
    for (int i = 0; i < t.rowCount(); ++i)
        out << Recipient{t.text(i, QStringLiteral("khmc")), t.text(i, QStringLiteral("lxr1")),
                         t.text(i, QStringLiteral("lxphone1")), t.text(i, QStringLiteral("handset1"))};
    return out;
}

namespace {

// Plain text: every run of 11 digits is a mobile number.
QList<Recipient> numbersInText(const QString& text) {
    // The look-around keeps only runs of exactly 11 digits: "13800138000" matches, but the
    // 12-digit "138001380001" yields nothing, not two overlapping matches.
    static const QRegularExpression number(QStringLiteral("(?<!\\d)\\d{11}(?!\\d)"));
    QList<Recipient> out;
    for (auto it = number.globalMatch(text); it.hasNext();)
        out << Recipient{{}, {}, it.next().captured(), {}};
    return out;
}

// A sheet with a title row names its columns; without one, its cells are
// searched for numbers like a text.
QList<Recipient> recipientsOfSheet(const spreadsheet::Sheet& sheet) {
    // Row 1 is read as titles, mapping each title to its 1-based column; a missing title gives 0,
    // and a repeated title keeps its last column.
    QHash<QString, int> column;
    for (int c = 1; c <= sheet.columnCount(); ++c)
        column.insert(sheet.text(1, c), c);
    const int phone = column.value(QStringLiteral("联系电话")), handset = column.value(QStringLiteral("联系手机"));
    QList<Recipient> out;
    // Without either phone title, row 1 counts as data too. Cells are joined with spaces so the
    // digits of neighbouring cells cannot merge into one 11-digit run.
    if (!phone && !handset) {
        QString all;
        for (int r = 1; r <= sheet.rowCount(); ++r)
            for (int c = 1; c <= sheet.columnCount(); ++c)
                all += sheet.text(r, c) + QLatin1Char(' ');
        return numbersInText(all);
    }
    auto cell = [&](int r, const char* title) {
        const int c = column.value(QString::fromUtf8(title));
        return c ? sheet.text(r, c) : QString();
    };
    // Data starts at row 2. A row is kept only when mobileOf finds a number in it, so rows with
    // the name alone are dropped.
    for (int r = 2; r <= sheet.rowCount(); ++r) {
        const Recipient x{cell(r, "客户名称"), cell(r, "联系人"), cell(r, "联系电话"), cell(r, "联系手机")};
        if (!mobileOf(x.lxphone1, x.handset1).isEmpty())
            out << x;
    }
    return out;
}

}  // namespace

Posted<QList<Recipient>> readRecipients(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Posted<QList<Recipient>>::failure(QStringLiteral("无法打开文件：%1").arg(path));
    // peek does not consume bytes, so the text branch still reads the file from its start. Files
    // opening with either byte signature go to the spreadsheet reader.
    const QByteArray head = f.peek(8);
    const bool sheet = head.startsWith("PK") || head.startsWith("\xD0\xCF\x11\xE0");
    QList<Recipient> found;
    if (sheet) {
        // Closed first because spreadsheet::read opens the file again by its path.
        f.close();
        const spreadsheet::ReadOutcome r = spreadsheet::read(path);
        if (!r.sheet)
            return Posted<QList<Recipient>>::failure(r.error);
        found = recipientsOfSheet(*r.sheet);
    } else {
        found = numbersInText(QString::fromUtf8(f.readAll()));
    }
    // An empty result is a failure, with or without a readable file, so success always carries at
    // least one row.
    if (found.isEmpty())
        return Posted<QList<Recipient>>::failure(QStringLiteral("文件中没有找到11位手机号码。"));
    return Posted<QList<Recipient>>::success(found);
}

QStringList numbersOf(const QList<Recipient>& recipients) {
    QStringList out;
    // The set only tests for duplicates; the list keeps the order in which each number was first
    // seen.
    QSet<QString> seen;
    for (const Recipient& r : recipients) {
        const QString n = mobileOf(r.lxphone1, r.handset1);
        if (!n.isEmpty() && !seen.contains(n)) {
            seen.insert(n);
            out << n;
        }
    }
    return out;
}

QString pickUpText(const Settings& settings, const QString& customer, const QString& plate) {
    // A saved template that is empty or only whitespace falls back to the system template.
    const QString saved = loadTemplate().trimmed();
    return signedText(fillTemplate(saved.isEmpty() ? systemTemplate() : saved, customer, plate), settings.gsjc);
}

Outcome remindPickUp(Database& db, Gateway& gateway, const Settings& settings, const QString& wxNo,
                     const QDateTime& now) {
    const SqlTable o = db.select(QStringLiteral("select khmc,cpcode,lxphone1 from wx_receive where wx_no=:dh"),
                                 {{QStringLiteral("dh"), wxNo}});
    if (o.isEmpty())
        return Outcome::failure(QStringLiteral("请选择客户车辆。"));
    // An empty handset is passed, so only an order contact number with 11 characters qualifies.
    const QString number = mobileOf(o.text(0, QStringLiteral("lxphone1")), QString());
    if (number.isEmpty())
        return Outcome::failure(QStringLiteral("该维修单的联系电话不是11位手机号码。"));
    // Balance is checked on the notification product before sending; a failed check returns its
    // own message and nothing is sent.
    if (Outcome c = checkCredit(gateway.balance(settings.tzid)); !c)
        return c;
    const Answer a =
        gateway.send(settings.tzid, {number},
                     pickUpText(settings, o.text(0, QStringLiteral("khmc")), o.text(0, QStringLiteral("cpcode"))));
    if (!a.ok)
        return Outcome::failure(a.message);
    // Runs only after the gateway accepted the text. A failing update returns the message saying
    // the text was sent but the time was not saved; the text is not recalled.
    return posting::run(db, QStringLiteral("短信已发送，提醒时间保存失败。"), [&]() -> Outcome {
        db.exec(QStringLiteral("update wx_receive set dxdate=:rq where wx_no=:dh"),
                {{QStringLiteral("rq"), sqltext::dateTimeText(now)}, {QStringLiteral("dh"), wxNo}});
        return Outcome::success(msg::sent());
    });
}

}  // namespace sms
