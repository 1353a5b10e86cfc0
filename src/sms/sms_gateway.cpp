/*
 * Talks to an HTTP SMS gateway. Settings are kept in sset.ini in the program folder, with the
 * password held in datalink::secrets(); the message template is stored there too and filled by
 * plain text replacement. Gateway::call builds an address with encoded query pairs and posts it
 * with an empty body. It then waits in a local event loop bounded by a timer, turns the reply into
 * an Answer and appends one line to dxfs.log. balance and send wrap call, and sendInBatches splits
 * a number list into batches with progress and cancel.
 */
#include "sms/sms_gateway.h"

#include "app/data_link.h"
#include "data/program_folder.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace sms {

namespace {

const QString passwordKey = QStringLiteral("sms/yhmm");

QString iniPath() { return programfolder::file(QStringLiteral("sset.ini")); }

// e.g. key("gsmc") gives "dx/gsmc".
QString key(const char* name) { return QStringLiteral("dx/") + QLatin1String(name); }

// One line per call in the program folder's send log.
void record(const QString& what, const QString& numbers, const QString& content, const Answer& a) {
    QFile f(programfolder::file(QStringLiteral("dxfs.log")));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&f);
    out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\t' << what << '\t'
        << numbers << '\t' << QString(content).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\t' << a.status << '\t'
        << QString::fromUtf8(a.body.trimmed()).left(200) << '\t' << (a.ok ? QStringLiteral("成功") : a.message) << '\n';
}

}  // namespace

Settings loadSettings() {
    QSettings ini(iniPath(), QSettings::IniFormat);
    Settings s;
    s.gsmc = ini.value(key("gsmc")).toString().trimmed();
    s.yhmc = ini.value(key("yhmc")).toString().trimmed();
    s.gsjc = ini.value(key("gsjc")).toString().trimmed();
    s.tzid = ini.value(key("tzid")).toString().trimmed();
    s.yxid = ini.value(key("yxid")).toString().trimmed();
    // The built-in base address is used when the ini has none.
    s.baseUrl = ini.value(key("wgdz"), QString::fromLatin1(defaultBaseUrl)).toString().trimmed();
    const QString plain = ini.value(key("yhmm")).toString();
    // A password still stored in plain text in the ini is moved to the secret store, and removed
    // from the ini only when that write succeeds; otherwise it stays in the ini.
    if (!plain.isEmpty() && datalink::secrets().write(passwordKey, plain.trimmed()))
        ini.remove(key("yhmm"));
    // Empty when the secret store holds no password.
    s.yhmm = datalink::secrets().read(passwordKey).value_or(QString());
    return s;
}

Outcome saveSettings(const Settings& s) {
    // All seven fields must be non-blank after trimming, or nothing is saved.
    for (const QString* f : {&s.gsmc, &s.yhmc, &s.yhmm, &s.gsjc, &s.tzid, &s.yxid, &s.baseUrl})
        if (f->trimmed().isEmpty())
            return Outcome::failure(msg::incomplete());
    // Length is counted in UTF-16 units, so eight Chinese characters still pass.
    if (s.gsjc.trimmed().size() > 8)
        return Outcome::failure(QStringLiteral("公司简称限8字符内。"));
    // The password is stored before the ini is written, so a later ini failure still leaves the
    // new password in the store.
    if (!datalink::secrets().write(passwordKey, s.yhmm.trimmed()))
        return Outcome::failure(QStringLiteral("短信密码保存失败。"));
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.setValue(key("yhdm"), QStringLiteral("1001"));
    ini.setValue(key("gsmc"), s.gsmc.trimmed());
    ini.setValue(key("yhmc"), s.yhmc.trimmed());
    ini.remove(key("yhmm"));
    ini.setValue(key("gsjc"), s.gsjc.trimmed());
    ini.setValue(key("tzid"), s.tzid.trimmed());
    ini.setValue(key("yxid"), s.yxid.trimmed());
    ini.setValue(key("wgdz"), s.baseUrl.trimmed());
    ini.sync();
    // The status is checked after sync, so it reflects the write to disk.
    return ini.status() == QSettings::NoError ? Outcome::success(QStringLiteral("保存成功。"))
                                              : Outcome::failure(QStringLiteral("保存失败。"));
}

QString systemTemplate() { return QStringLiteral("尊敬<客户名称>您好：您的爱车<车牌号>，已维修完毕，请及时提车。"); }

QString loadTemplate() { return QSettings(iniPath(), QSettings::IniFormat).value(key("dxmb")).toString(); }

Outcome saveTemplate(const QString& text) {
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.setValue(key("dxmb"), text.trimmed());
    ini.sync();
    return ini.status() == QSettings::NoError ? Outcome::success(QStringLiteral("保存模板成功。"))
                                              : Outcome::failure(QStringLiteral("保存模板失败。"));
}

QString fillTemplate(const QString& templ, const QString& customer, const QString& plate) {
    QString t = templ;
    // Replaces every occurrence of each placeholder, with the customer name first and then the
    // plate.
    return t.replace(QStringLiteral("<客户名称>"), customer.trimmed())
        .replace(QStringLiteral("<车牌号>"), plate.trimmed());
}

// Percent-encodes the UTF-8 bytes: ASCII letters and digits and the marks !$'()*-.@_ pass through,
// a space becomes +, and every other byte becomes %XX in capitals. E.g. "a b&" becomes "a+b%26",
// and each Chinese character becomes three %XX triples.
QByteArray encodeValue(const QString& value) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) && b < 0x80)
            out += c;
        else if (QByteArrayView("!$'()*-.@_").contains(c))
            out += c;
        else if (c == ' ')
            out += '+';
        else
            out += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

QByteArray callAddress(const QString& base, const QString& path, const QList<std::pair<QString, QString>>& pairs) {
    QByteArray url = base.trimmed().toUtf8();
    // Trailing slashes are dropped, so a base ending in '/' joined with "/balance.do" gives a
    // single slash.
    while (url.endsWith('/'))
        url.chop(1);
    url += path.toUtf8();
    char sep = '?';
    for (const auto& [k, v] : pairs) {
        // Keys are used unencoded as Latin-1; the first pair follows '?' and the rest follow '&'.
        url += sep + k.toLatin1() + '=' + encodeValue(v);
        sep = '&';
    }
    return url;
}

std::optional<qint64> answerNumber(const QByteArray& body) {
    bool ok = false;
    const qint64 n = body.trimmed().toLongLong(&ok);
    // The whole trimmed body must be one integer, e.g. " 12\n" gives 12 and "ok" gives nothing.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString answerText(int status, const QByteArray& body) {
    // Status 0 (no HTTP status at all) falls through to reading the body.
    if (status != 0 && (status < 200 || status > 299))
        return QStringLiteral("短信网关应答错误（HTTP %1）。").arg(status);
    const std::optional<qint64> n = answerNumber(body);
    if (!n)
        return QStringLiteral("短信网关应答无法识别：%1").arg(QString::fromUtf8(body.trimmed()).left(60));
    switch (*n) {
    case -1: return QStringLiteral("用户名或者密码不正确");
    case -2: return QStringLiteral("提交错误");
    case -3: return QStringLiteral("ID序列号错误");
    // Any other number is shown as it came.
    default: return QStringLiteral("短信网关应答：%1").arg(*n);
    }
}

struct Gateway::Private {
    QNetworkAccessManager net;
    QPointer<QNetworkReply> running;
    bool cancelled = false;
};

Gateway::Gateway(Settings settings, int timeoutMs)
    : m_settings(std::move(settings)), m_timeoutMs(timeoutMs), d(new Private) {}

Gateway::~Gateway() { delete d; }

// The QPointer is null once the last reply has been deleted, so cancelling between calls only sets
// the flag, and the next call resets it.
void Gateway::cancel() {
    d->cancelled = true;
    if (d->running)
        d->running->abort();
}

Answer Gateway::call(const QString& path, const QList<std::pair<QString, QString>>& pairs, const QString& what) {
    Answer a;
    // Cleared at the start of each call, so a cancel from an earlier call does not carry over.
    d->cancelled = false;
    // The address is already encoded, so it is parsed strictly instead of being encoded a second
    // time.
    QNetworkRequest request(QUrl::fromEncoded(callAddress(m_settings.baseUrl, path, pairs), QUrl::StrictMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = d->net.post(request, QByteArray());
    d->running = reply;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // On timeout the reply is aborted, which emits finished and ends the loop.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(m_timeoutMs);
    // The reply may already be finished, in which case the loop is skipped. While waiting,
    // keyboard and mouse input is held back, but other events such as the timer and cancel still
    // run.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    // Checked in this order: timeout, then cancel, then no connection, then success. Success needs
    // a 2xx status and a non-negative integer body. E.g. status 200 with body "-1" goes to
    // answerText and gives 用户名或者密码不正确.
    if (timedOut)
        a.message = msg::timedOut();
    else if (d->cancelled)
        a.message = msg::cancelled();
    else if (a.status == 0)
        a.message = QStringLiteral("无法连接短信网关：%1").arg(reply->errorString());
    else if (const std::optional<qint64> n = answerNumber(a.body); a.status >= 200 && a.status <= 299 && n && *n >= 0) {
        a.ok = true;
        a.number = *n;
    } else {
        a.message = answerText(a.status, a.body);
    }
    // deleteLater, because the reply may still be emitting signals when control returns here.
    reply->deleteLater();
    // For send, pairs 3 and 4 are the numbers and the content; balance has only three pairs, so
    // both logged fields are empty.
    record(what, pairs.size() > 3 ? pairs[3].second : QString(), pairs.size() > 4 ? pairs[4].second : QString(), a);
    return a;
}

Answer Gateway::balance(const QString& productId) {
    return call(QStringLiteral("/balance.do"),
                {{QStringLiteral("username"), m_settings.yhmc.trimmed()},
                 {QStringLiteral("password"), m_settings.yhmm.trimmed()},
                 {QStringLiteral("productid"), productId.trimmed()}},
                QStringLiteral("balance"));
}

Answer Gateway::send(const QString& productId, const QStringList& numbers, const QString& content) {
    return call(QStringLiteral("/sendXSms.do"),
                {{QStringLiteral("username"), m_settings.yhmc.trimmed()},
                 {QStringLiteral("password"), m_settings.yhmm.trimmed()},
                 {QStringLiteral("productid"), productId.trimmed()},
                 {QStringLiteral("mobile"), numbers.join(QLatin1Char(','))},
                 {QStringLiteral("content"), content}},
                QStringLiteral("send"));
}

Outcome checkCredit(const Answer& balance) {
    if (!balance.ok)
        return Outcome::failure(balance.message);
    // Credit needs a number above zero; a balance of 0 fails with the no-credit message.
    return balance.number > 0 ? Outcome::success() : Outcome::failure(msg::noCredit());
}

QString signedText(const QString& message, const QString& signature) {
    // The trimmed signature is appended to the trimmed message inside 【】.
    return message.trimmed() + QStringLiteral("【") + signature.trimmed() + QStringLiteral("】");
}

QString mobileOf(const QString& phone, const QString& handset) {
    // The first of the two fields that has exactly 11 characters after trimming; the characters
    // themselves are not checked.
    if (phone.trimmed().size() == 11)
        return phone.trimmed();
    if (handset.trimmed().size() == 11)
        return handset.trimmed();
    return {};
}

BulkResult sendInBatches(Gateway& gateway, const QString& productId, const QStringList& numbers, const QString& text,
                         int batchSize, const std::function<bool(int done, int total)>& progress) {
    BulkResult r;
    const int total = int(numbers.size());
    // Consecutive slices of batchSize numbers, e.g. 250 numbers in batches of 100 are sent as 100,
    // 100 and 50.
    for (int start = 0; start < total; start += batchSize) {
        const QStringList batch = numbers.mid(start, batchSize);
        const Answer a = gateway.send(productId, batch, text);
        if (a.ok) {
            r.sent += int(batch.size());
        } else {
            r.failed += int(batch.size());
            r.message = a.message;
            // Only a cancel stops the loop; any other failure counts the batch as failed, keeps
            // its message and goes on to the next batch.
            if (a.message == msg::cancelled()) {
                r.cancelled = true;
                break;
            }
        }
        // Progress is reported after every batch, failed ones included. Returning false stops the
        // loop, and counts as cancelled only when numbers were still left to send.
        if (progress && !progress(start + int(batch.size()), total)) {
            r.cancelled = start + int(batch.size()) < total;
            break;
        }
    }
    return r;
}

}  // namespace sms
