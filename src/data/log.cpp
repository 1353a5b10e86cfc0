/*
 * Writes data-layer warnings under the garage.database category; a failed statement carries its
 * context, driver text and statement folded onto one line.
 */
#include "data/log.h"
#include "data/sql.h"

Q_LOGGING_CATEGORY(lcDatabase, "garage.database")

namespace applog {

void sqlFailure(const QString& context, const SqlError& error) {
    qCWarning(lcDatabase).noquote() << context << ":" << error.driverText() << "[" << error.statement().simplified()
                                    << "]";
}

void warning(const QString& text) { qCWarning(lcDatabase).noquote() << text; }

}  // namespace applog
