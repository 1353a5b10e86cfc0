#pragma once
// The program's log: standard error, through Qt's message handler. What a
// person must not see in a message box (the database driver's own error
// text, the statement that failed, an upgrade step that could not be made)
// is written here, so a failure can still be traced by whoever looks after
// the installation.

#include <QLoggingCategory>
#include <QString>

class SqlError;

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace applog {
// Logs a failed statement with the driver's text; `context` says what the
// program was doing ("新增客户").
void sqlFailure(const QString& context, const SqlError& error);
// Logs a warning of the data layer.
void warning(const QString& text);
}  // namespace applog
