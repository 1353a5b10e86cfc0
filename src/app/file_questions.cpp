/*
 * Asks before overwriting a chosen file; a path that does not exist needs no question.
 */
#include "app/file_questions.h"
#include "data/seams.h"

#include <QFileInfo>

namespace seams {

bool mayReplaceFile(const QString& id, const QString& path) {
    return !QFileInfo::exists(path) ||
           askYesNo(id, QStringLiteral("已存在文件（") + path + QStringLiteral("），是否覆盖？"));
}

}  // namespace seams
