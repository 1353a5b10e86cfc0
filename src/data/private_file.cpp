#include "data/private_file.h"

#include <QFile>

namespace privatefile {

bool create(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Still empty while the mode is set.
    if (file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    file.close();
    file.remove();
    return false;
}

}  // namespace privatefile
