/*
 * Reads membership card numbers from a serial reader whose port name is kept in an ini file in the
 * program folder, and turns typed card numbers into a padded form. CardReader keeps the port open
 * between calls. ensureOpen reopens it when it is closed or when the configured name has changed,
 * and close also drops any held-back bytes. discardPending empties both the held-back bytes and
 * the port. read then gathers bytes into m_pending until a complete line is there, keeps the last
 * such line, and leaves any partial line for the next call.
 */
#include "finance/card_reader.h"

#include "data/log.h"
#include "data/program_folder.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSettings>
#include <optional>
#include <utility>

namespace cardreader {

namespace {
const QString iniName = QStringLiteral("kelosoft.ini");
const QString portKey = QStringLiteral("bmp/dkh");

// Only ASCII digits count, and an empty line is not a number.
bool allDigits(const QByteArray& line) {
    if (line.isEmpty())
        return false;
    for (const char c : line)
        if (c < '0' || c > '9')
            return false;
    return true;
}
}  // namespace

QString configuredPort() {
    // The ini is read on every call, so a changed port takes effect at the next read.
    QSettings ini(programfolder::file(iniName), QSettings::IniFormat);
    return ini.value(portKey).toString().trimmed();
}

void setConfiguredPort(const QString& port) {
    QSettings ini(programfolder::file(iniName), QSettings::IniFormat);
    ini.setValue(portKey, port.trimmed());
    // sync writes the setting out now rather than when the object is destroyed.
    ini.sync();
}

QStringList availablePorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    names.sort();
    return names;
}

QString cardNumberText(const QString& text, QString* error) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    for (const QChar c : typed) {
        // QChar::isDigit also accepts digits of other scripts, so anything above ASCII is refused
        // as well.
        if (!c.isDigit() || c.unicode() > 127) {
            if (error)
                *error = QStringLiteral("“%1”不是有效的卡号。").arg(typed);
            return {};
        }
    }
    QString digits = typed;
    // Leading zeros are dropped, keeping at least one digit, and the number is then padded to six
    // places. So 0000123 gives 123, then 000123, and 0 gives 000000. Numbers longer than six
    // digits stay as they are.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.rightJustified(6, QLatin1Char('0'));
}

CardReader::CardReader() = default;
CardReader::~CardReader() { close(); }

bool CardReader::isOpen() const { return m_port && m_port->isOpen(); }

void CardReader::close() {
    if (m_port && m_port->isOpen())
        m_port->close();
    m_port.reset();
    m_pending.clear();
}

bool CardReader::openPort(const QString& name) {
    close();
    if (name.isEmpty())
        return false;
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(name);
    if (!m_port->open(QIODevice::ReadWrite)) {
        applog::warning(QStringLiteral("card reader: %1: %2").arg(name, m_port->errorString()));
        m_port.reset();
        return false;
    }
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_portName = name;
    return true;
}

bool CardReader::ensureOpen() {
    const QString name = configuredPort();
    // An open port is reused only while the configured name is unchanged. Otherwise openPort
    // closes it and opens the new name; an empty name leaves it closed.
    return (isOpen() && name == m_portName) || openPort(name);
}

qsizetype CardReader::discardPending(int waitMs) {
    if (!ensureOpen())
        return 0;
    // Drops the held-back bytes and those waiting on the port. The wait happens only when nothing
    // at all was there.
    QByteArray dropped = std::exchange(m_pending, {}) + m_port->readAll();
    if (dropped.isEmpty() && waitMs > 0 && m_port->waitForReadyRead(waitMs))
        dropped = m_port->readAll();
    m_port->clearError();
    return dropped.size();
}

namespace {
// Takes the last complete line (ended by CR or LF) out of `pending`, with
// its line end taken off; what follows it, an incomplete line, stays. None
// when no line is complete.
std::optional<QByteArray> takeLastLine(QByteArray& pending) {
    qsizetype end = pending.size();
    while (end > 0 && pending[end - 1] != '\r' && pending[end - 1] != '\n')
        --end;
    if (end == 0)
        return std::nullopt;
    const QByteArray rest = pending.mid(end);
    qsizetype lineEnd = end;
    while (lineEnd > 0 && (pending[lineEnd - 1] == '\r' || pending[lineEnd - 1] == '\n'))
        --lineEnd;
    qsizetype start = lineEnd;
    while (start > 0 && pending[start - 1] != '\r' && pending[start - 1] != '\n')
        --start;
    QByteArray line = pending.mid(start, lineEnd - start);
    pending = rest;
    return line;
}
}  // namespace

ReadResult CardReader::read(int waitMs) {
    if (!ensureOpen())
        return {ReadResult::Kind::Failure, {}, portFailure};
    m_pending += m_port->readAll();
    std::optional<QByteArray> line = takeLastLine(m_pending);
    // Waits again only while no line is complete. Each wait may last up to waitMs, so a slow
    // trickle of bytes lengthens the call.
    while (!line && m_port->waitForReadyRead(waitMs)) {
        m_pending += m_port->readAll();
        line = takeLastLine(m_pending);
    }
    // A timeout only means no data came. Any other error closes the port, which also drops pending
    // bytes, and the next call reopens it.
    if (m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError) {
        applog::warning(QStringLiteral("card reader: %1: %2").arg(m_portName, m_port->errorString()));
        close();
        return {ReadResult::Kind::Failure, {}, readFailure};
    }
    m_port->clearError();
    if (!line)
        return {};
    const QByteArray trimmed = line->trimmed();
    // A line of blanks alone counts as no card.
    if (trimmed.isEmpty())
        return {};
    if (!allDigits(trimmed))
        return {ReadResult::Kind::Failure, {}, readFailure};
    return {ReadResult::Kind::Card, QString::fromLatin1(trimmed), {}};
}

}  // namespace cardreader
