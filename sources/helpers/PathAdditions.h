#pragma once

#include <QString>

namespace LMAdditional {

// `path` itself when nothing exists there; otherwise the first of "folder/name-1.ext",
// "folder/name-2.ext", ... at which nothing exists (no ".ext" for a name without one).
QString uniquePathForPath(const QString& path);

} // namespace LMAdditional
