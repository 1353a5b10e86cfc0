#pragma once
// The text-message gateway: its settings (sset.ini, section dx, in the
// program folder; the account password in the secret store, never in the
// file), the reminder template, and the two HTTP calls - the balance of a
// message product and sending a text to one or more mobile numbers. Every
// value in a call's address is percent-encoded, a call gives up after a
// time-out with a message, and an answer counts only when the gateway
// answered 2xx with a number that is not negative. Each call is recorded in
// dxfs.log of the program folder (time, call, numbers, status, answer;
// never the password).

#include "data/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sms {

namespace msg {
inline QString incomplete() { return QStringLiteral("请将信息录入完整。"); }
inline QString noRecipients() { return QStringLiteral("请选择要发送的客户。"); }
inline QString noText() { return QStringLiteral("请输入发送短信内容。"); }
inline QString noCredit() { return QStringLiteral("短信量剩余不足，请充值后使用。"); }
inline QString sent() { return QStringLiteral("短信已发送。"); }
inline QString timedOut() { return QStringLiteral("短信网关无应答，请稍后再试。"); }
inline QString cancelled() { return QStringLiteral("发送已取消。"); }
}  // namespace msg

inline constexpr const char* defaultBaseUrl = "http://sms.zorvane.cn:8800";

struct Settings {
    QString gsmc;  // company name
    QString yhmc;  // account
    QString yhmm;  // password (kept in the secret store)
    QString gsjc;  // signature, at most 8 characters
    QString tzid;  // notification product
    QString yxid;  // marketing product
    QString baseUrl = QString::fromLatin1(defaultBaseUrl);
};

// The settings of the program folder; a password an older version left in
// the file is moved into the secret store and removed from the file.
Settings loadSettings();
// Refuses while one of the six fields (or the address) is empty.
Outcome saveSettings(const Settings& s);

QString systemTemplate();
QString loadTemplate();
Outcome saveTemplate(const QString& text);
// The template with "<客户名称>" and "<车牌号>" filled in.
QString fillTemplate(const QString& templ, const QString& customer, const QString& plate);

// The address of a call: base + path + "?" + key=value pairs, each value
// percent-encoded (a space as "+", letters, digits and !$'()*-.@_ kept,
// every other UTF-8 byte as "%" and two upper-case hex digits, as the
// network layer writes them).
QByteArray encodeValue(const QString& value);
QByteArray callAddress(const QString& base, const QString& path, const QList<std::pair<QString, QString>>& pairs);

// The gateway's numeric answer: trimmed, a whole number; nothing otherwise.
std::optional<qint64> answerNumber(const QByteArray& body);
// The text for an error answer (-1, -2, -3), an HTTP status or a body that
// is no number.
QString answerText(int status, const QByteArray& body);

struct Answer {
    bool ok = false;  // 2xx and a number that is not negative
    int status = 0;   // HTTP status; 0 when no answer came
    QByteArray body;
    qint64 number = -1;  // the answer as a number (the balance)
    QString message;     // why it failed
};

class Gateway {
public:
    explicit Gateway(Settings settings, int timeoutMs = 20000);
    ~Gateway();
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;
    Answer balance(const QString& productId);
    Answer send(const QString& productId, const QStringList& numbers, const QString& content);
    // Ends the call running now (another thread of control: the progress
    // dialog's cancel); it fails with msg::cancelled().
    void cancel();

private:
    Answer call(const QString& path, const QList<std::pair<QString, QString>>& pairs, const QString& what);

    struct Private;
    Settings m_settings;
    int m_timeoutMs;
    Private* d;
};

// A balance good enough to send: a whole number above 0.
Outcome checkCredit(const Answer& balance);

// The text as sent: trimmed message and "【signature】".
QString signedText(const QString& message, const QString& signature);

// The number a recipient row is sent to: the telephone when it has 11
// characters, else the mobile when that has, else none.
QString mobileOf(const QString& phone, const QString& handset);

struct BulkResult {
    int sent = 0;    // numbers the gateway accepted
    int failed = 0;  // numbers of refused or unanswered batches
    bool cancelled = false;
    QString message;  // the last refusal
};
// Sends to `numbers` in batches of `batchSize`; `progress(done, total)` is
// called after each batch and stops the sending when it returns false.
BulkResult sendInBatches(Gateway& gateway, const QString& productId, const QStringList& numbers, const QString& text,
                         int batchSize, const std::function<bool(int done, int total)>& progress);

}  // namespace sms
