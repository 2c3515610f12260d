/*
 * Loads compositions from a list of folders once, at construction, and then answers searches over
 * what it kept. The constructor takes the folders in order and sorts the files within each, so the
 * load order is stable; it decides which of two equal identifiers wins and how search results are
 * ordered. A file that fails to load or repeats an identifier leaves a message and the loop goes
 * on.
 */
#include "compositions/QCCompositionRepository.h"

#include "compositions/QCCompositionConstants.h"

#include "foundation/ResourceLocator.h"

#include <QDebug>
#include <QDir>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The composition files of a folder, sorted by name without regard to case (then with it,
// so that the order never depends on the file system's listing).
QStringList compositionFiles(const QString& folder)
{
    // The name filter ignores case unless QDir::CaseSensitive is given, and subfolders are not
    // entered. A folder that does not exist yields an empty list, hence no compositions and no
    // message.
    QStringList names = QDir(folder).entryList({QStringLiteral("*.lmcomp.json")}, QDir::Files | QDir::Readable);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    QStringList paths;
    for (const QString& name : names)
        paths.append(QDir(folder).filePath(name));
    return paths;
}

} // namespace

QCCompositionRepository* QCCompositionRepository::sharedCompositionRepository()
{
    static QCCompositionRepository repository(QStringList{
        QDir(ResourceLocator::resourcesPath()).filePath(QStringLiteral("Compositions")),
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Compositions")),
    });
    return &repository;
}

QCCompositionRepository::QCCompositionRepository(const QStringList& folders)
{
    QHash<QString, QString> fileOfIdentifier;
    for (const QString& folder : folders) {
        for (const QString& path : compositionFiles(folder)) {
            QString error;
            QCCompositionPtr composition = QCComposition::compositionWithFile(path, &error);
            if (!composition) {
                m_messages.append(error);
                continue;
            }
            const QString identifier = composition->identifier();
            if (fileOfIdentifier.contains(identifier)) {
                // A later folder never replaces what an earlier one (the program's own) provides.
                const QString message = QStringLiteral("%1: the identifier \"%2\" is already taken by %3")
                                            .arg(path, identifier, fileOfIdentifier.value(identifier));
                qWarning().noquote() << QStringLiteral("Composition left out: ") + message;
                m_messages.append(message);
                continue;
            }
            // Only an accepted file claims its identifier, so a refused one cannot block a good
            // file that comes later.
            fileOfIdentifier.insert(identifier, path);
            m_compositions.append(std::move(composition));
        }
    }
}

QList<QCCompositionPtr> QCCompositionRepository::compositionsWithProtocols(const QStringList& protocols,
                                                                           const QVariantMap& attributes) const
{
    QList<QCCompositionPtr> result;
    for (const QCCompositionPtr& composition : m_compositions) {
        const QStringList own = composition->protocols();
        // all_of is true for an empty list, so no protocols and no attributes together select
        // every composition.
        const bool followsAll = std::all_of(protocols.begin(), protocols.end(),
                                            [&](const QString& p) { return own.contains(p); });
        const QVariantMap ownAttributes = composition->attributes();
        bool matches = followsAll;
        // Stops at the first difference. A key the composition lacks reads as an invalid variant,
        // which differs from any valid value asked for.
        for (auto it = attributes.cbegin(); matches && it != attributes.cend(); ++it)
            matches = ownAttributes.value(it.key()) == it.value();
        if (matches)
            result.append(composition);
    }
    return result;
}

QCCompositionPtr QCCompositionRepository::compositionWithIdentifier(const QString& identifier) const
{
    // The constructor keeps identifiers unique, so the first match is the only one.
    for (const QCCompositionPtr& composition : m_compositions)
        if (composition->identifier() == identifier)
            return composition;
    return nullptr;
}
