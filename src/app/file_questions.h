#pragma once
// The question asked before a file the person chose is written over.

#include <QString>

namespace seams {
// A file about to be written, its name complete (the extension added): true
// when it does not exist yet or the person agrees to replace it
// ("已存在文件（…），是否覆盖？", No by default).
bool mayReplaceFile(const QString& id, const QString& path);
}  // namespace seams
