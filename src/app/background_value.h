#pragma once
// BackgroundValue: one value of a query worked out beside the screen - the
// total value of a large stock list, say - so the screen shows its first
// rows at once and the value when the engine has it, never freezing while a
// million rows are added up. The statement runs on a connection of its own
// to the same database (the embedded file or the server), in a thread of
// its own; the value comes back on the screen's thread through ready().
// Starting again supersedes a run still going: its statement is cancelled
// in the engine (the scan stops instead of running on unseen) and only the
// latest query's value is delivered. Tests switch to running in place (setInPlace), so a
// screen's status line is complete when its query returns.

#include "app/list_query.h"

#include <QObject>
#include <functional>
#include <memory>

class Database;

class BackgroundValue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BackgroundValue() override;

    // Runs the statement against the database `source` is open on; the
    // first column of its first row comes back through ready().
    void start(const Database& source, const SqlStatement& statement);
    // Runs `work` on the thread's own connection to that database; what it
    // gives comes back through ready(). It must hold no screen's objects.
    using Work = std::function<QVariant(const Db&)>;
    void start(const Database& source, Work work);
    bool isRunning() const;

    static void setInPlace(bool inPlace);
    // Tests: answers worked out in place are kept (the value still counts
    // as running) until holding ends, which delivers them in order; a screen
    // can so be seen while its value is on its way, without a thread.
    static void holdAnswers(bool hold);
    // Runs still working in their threads, superseded ones included.
    static int runsAlive();
    // Of those, the ones whose statement has started in the engine.
    static int statementsRunning();

signals:
    // ok is false when the statement or the connection failed (the driver's
    // words are in the log); value is then invalid.
    void ready(const QVariant& value, bool ok);

private:
    struct Run;
    std::shared_ptr<Run> m_latest;
};
