#pragma once
// A server connection that is lost (the server restarted, the network
// dropped) is made again on the statement that meets the loss. Outside a
// posting that statement then runs once more, and the person is told that
// the connection was lost and made again (or that it could not be). Inside a
// posting the server has dropped the transaction with the connection, so
// nothing of it was stored: the posting ends with ConnectionLost, whose
// words say so and ask for it to be repeated.

#include "data/transaction.h"

#include <QSqlDatabase>
#include <functional>

class ConnectionLost : public PostingInterrupted {
public:
    ConnectionLost(const SqlError& cause, bool reconnected, bool insidePosting);
    bool reconnected() const { return m_reconnected; }

private:
    bool m_reconnected;
};

namespace connectionloss {

// Where the words for the person go when a statement outside a posting met
// the loss (a posting's failure carries them itself): once when the
// connection could not be made again, once when it is back. The program
// shows them; tests record them. Until one is installed they go to the log.
void setNotice(std::function<void(const QString&)> notice);

// Whether the failed statement's server connection is gone.
bool isGone(const QSqlDatabase& connection);
// Makes the lost connection again; returns when the failed statement may
// run again, throws ConnectionLost when it may not.
void recover(QSqlDatabase connection, const SqlError& cause);

// Kept by the write transaction: whether a connection is inside a posting.
void setInsidePosting(const QString& connectionName, bool inside);

}  // namespace connectionloss

// The settings the program's statements need on a server connection, made
// on every (re)connection. False (with the reason) when one is refused.
bool applyServerSettings(const QSqlDatabase& connection, QString* error);
