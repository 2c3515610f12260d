#include "PathAdditions.h"

#include <QFileInfo>

#include <climits>

namespace LMAdditional {

namespace {

bool existsAt(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

QString uniquePathForPath(const QString& path)
{
    if (!existsAt(path))
        return path;

    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1); // keeps the separator, empty for a bare name
    const QString fileName = path.mid(slash + 1);
    // The extension follows the last period; a leading period starts a name, not an extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && dot + 1 < fileName.size();
    const QString base = hasExtension ? fileName.left(dot) : fileName;
    const QString extension = hasExtension ? fileName.mid(dot) : QString();

    for (int i = 1; i < INT_MAX; ++i) {
        const QString candidate = folder + base + QLatin1Char('-') + QString::number(i) + extension;
        if (!existsAt(candidate))
            return candidate;
    }
    return QString();
}

} // namespace LMAdditional
