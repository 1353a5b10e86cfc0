#pragma once
// The membership-card reader: a serial device on the cashier's machine.
//
// The port is named in kelosoft.ini in the program folder, section [bmp],
// key dkh (a name such as COM1 or ttyUSB0, or a device path such as
// /dev/ttyUSB0); a missing entry is an empty name, which opens nothing. The
// port is opened at 9600 baud, no parity, 8 data bits, 1 stop bit.
//
// What the reader sends: when a card is presented, its number as one line
// of ASCII digits ending in CR LF ("123\r\n"); nothing otherwise. A line
// holding anything but digits is a failed read.
//
// A read gives a card number, nothing (no card presented - the cashier
// stays silent), or a failure with the message to show. The cashier's click
// on 刷卡查询 first throws away what the reader sent before it (a stale
// swipe, a fragment of noise), so the read serves only a card presented
// after the click; of several swipes after it, the last complete one counts.
// The port stays open between reads; an error on the port closes it and the
// next read opens it again.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSerialPort;

namespace cardreader {

struct ReadResult {
    enum class Kind { Card, Nothing, Failure };
    Kind kind = Kind::Nothing;
    QString card;     // Card: the digits as sent
    QString message;  // Failure: what to tell the cashier
};

inline const QString portFailure = QStringLiteral("端口打开失败，请检查端口是否设置正确。");
inline const QString readFailure = QStringLiteral("刷卡失败。");

// The port named in kelosoft.ini ([bmp] dkh), trimmed; empty when not set.
QString configuredPort();
void setConfiguredPort(const QString& port);
// The serial ports the system offers, by name.
QStringList availablePorts();

// The card filter's text as a card number: the digits with leading zeros to
// at least six places ("123" gives "000123"). An empty text gives an empty
// number; a text that is not a number gives nothing and *error the message.
QString cardNumberText(const QString& text, QString* error);

class CardReader {
public:
    CardReader();
    ~CardReader();
    // The cashier clicked: opens the configured port when it can (a port
    // that does not open is reported by the read) and throws away every
    // byte that arrived so far. Waits at most `waitMs` for a first byte when
    // none is there. Returns the number of bytes thrown away.
    qsizetype discardPending(int waitMs = 0);
    // Reads once from the configured port: opens it when it is not open, then
    // takes the last complete line that arrived, waiting at most `waitMs`
    // for one.
    ReadResult read(int waitMs = 300);
    bool isOpen() const;
    void close();

private:
    bool openPort(const QString& name);
    bool ensureOpen();
    std::unique_ptr<QSerialPort> m_port;
    QString m_portName;
    QByteArray m_pending;  // a line not yet complete
};

}  // namespace cardreader
