/*
 * Finds picture files in the resource folders, lists them in natural order and loads them by the
 * names those listings give. Loaders check a name first, then build the path and read the file.
 * Mask names and the image storage are worked out on first use and held in two globals until
 * forgetProcessStateForTesting() clears them. The storage is filled from the first entry of
 * several listings, so the sort order also decides the default pictures.
 */
#include "CIFContentLibrary.h"

#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

QString inRoot(const QString& relative)
{
    return QDir(ResourceLocator::resourcesPath()).filePath(relative);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Natural comparison ignoring case: runs of digits compare by their value, everything else
// character by character after case folding. 0 when the two differ at most in case.
int naturalCompareIgnoringCase(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            // Leading zeros are skipped so that they carry no weight: "007" and "7" compare equal
            // here, and naturalLessThan() settles the tie.
            qsizetype startA = i, startB = j;
            while (startA < a.size() && a[startA] == QLatin1Char('0'))
                ++startA;
            while (startB < b.size() && b[startB] == QLatin1Char('0'))
                ++startB;
            qsizetype endA = startA, endB = startB;
            while (endA < a.size() && isAsciiDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isAsciiDigit(b[endB]))
                ++endB;
            // Without leading zeros the longer run is the larger number, so "Stroke 2" precedes
            // "Stroke 10" (1 digit against 2). Comparing digits instead of converting them means
            // that no run, however long, can overflow.
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB ? -1 : 1;
            for (qsizetype k = 0; k < endA - startA; ++k) {
                if (a[startA + k] != b[startB + k])
                    return a[startA + k] < b[startB + k] ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        const char16_t ca = a[i].toCaseFolded().unicode();
        const char16_t cb = b[j].toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool restA = i < a.size(), restB = j < b.size();
    // One name is used up. If both are, they are equal; otherwise the one with text left sorts
    // later, as "Sand 2" does after "Sand".
    return restA == restB ? 0 : (restA ? 1 : -1);
}

void sortNaturally(QStringList& names)
{
    std::sort(names.begin(), names.end(), CIFContentLibrary::naturalLessThan);
}

bool hasPictureSuffixIgnoringCase(const QFileInfo& info)
{
    const QStringList& types = CIFContentLibrary::imageFileTypes();
    return !info.suffix().isEmpty() && types.contains(info.suffix(), Qt::CaseInsensitive);
}

PicturePtr loadQuietly(const QString& path)
{
    // A candidate path that is missing or is a folder is dropped here, before Picture::fromFile()
    // is asked to read it.
    if (!QFileInfo(path).isFile())
        return nullptr;
    return Picture::fromFile(path);
}

// Process-wide state.
std::optional<QStringList> gMaskNames;
std::optional<CIFImageStorageMap> gImageStorage;

// A missing listing and an empty one both give an empty string, which the loaders refuse with a
// null picture; storeIfLoaded() then leaves the key out.
QString firstOf(const std::optional<QStringList>& names)
{
    return names && !names->isEmpty() ? names->first() : QString();
}

// A picture that did not load leaves its key absent, so the storage starts without null entries.
void storeIfLoaded(CIFImageStorageMap& storage, const char* key, const PicturePtr& picture)
{
    if (picture)
        storage.insert(QString::fromLatin1(key), picture);
}

} // namespace

namespace CIFContentLibrary {

QString sharedContentLibraryPath()
{
    return ResourceLocator::resourcesPath();
}

QString sharedGlassTexturesPath()
{
    return inRoot(QStringLiteral("Textures/Glass Textures"));
}

QString sharedShadingMaterialsPath()
{
    return inRoot(QStringLiteral("Textures/Shading Materials"));
}

QString sharedBrushTexturesPath()
{
    return inRoot(QStringLiteral("Brushes"));
}

QString sharedMaskPath()
{
    return inRoot(QStringLiteral("Masks"));
}

QString sharedBordersPath()
{
    return inRoot(QStringLiteral("Borders"));
}

QString sharedGradientsPath()
{
    return inRoot(QStringLiteral("Gradients"));
}

QString sharedBackgroundsPath()
{
    return inRoot(QStringLiteral("Backgrounds"));
}

bool isSafeBaseName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

// Splitting at each slash turns "a//b" and "a/" into lists with an empty component, so both are
// refused along with "../a". A name such as "a..b" passes, because whole components are compared.
bool isSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return false;
    const QStringList components = path.split(QLatin1Char('/'));
    return std::none_of(components.begin(), components.end(), [](const QString& component) {
        return component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..");
    });
}

bool naturalLessThan(const QString& a, const QString& b)
{
    const int order = naturalCompareIgnoringCase(a, b);
    // Names that tie naturally, such as "sand" and "Sand", are ordered by plain comparison. Only
    // identical strings are then equivalent, and std::sort gives the same listing every time.
    return order != 0 ? order < 0 : a < b;
}

bool shadingMaterialLessThan(const QString& a, const QString& b)
{
    static const QString sand = QStringLiteral("Sand");
    // Two "Sand" arguments must give false, since a sort order may not place an element before
    // itself.
    if (a == sand || b == sand)
        return a == sand && b != sand;
    return naturalLessThan(a, b);
}

// Built once, on the first call. Both cases are listed because relativePicturePaths() compares
// exactly: "a.jpg" and "a.JPG" are found there, "a.Jpg" is not.
const QStringList& imageFileTypes()
{
    static const QStringList types = [] {
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            const QString lower = QString::fromLatin1(format).toLower();
            if (!list.contains(lower))
                list << lower << lower.toUpper();
        }
        return list;
    }();
    return types;
}

std::optional<QStringList> resourceContentDirectoryAtPath(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return std::nullopt;
    // The filter is wider than pictures on purpose of the result: a folder holding only subfolders
    // or text files gives an empty list, while one with no entries gives none.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (entries.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const QFileInfo& entry : entries) {
        // Only the last extension is removed, so "a.b.png" is listed as "a.b". Files that differ
        // only in extension appear as repeated names.
        if (entry.isFile() && hasPictureSuffixIgnoringCase(entry))
            names << entry.completeBaseName();
    }
    sortNaturally(names);
    return names;
}

std::optional<QStringList> relativePicturePaths(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return std::nullopt;
    const QStringList& types = imageFileTypes();
    QStringList paths;
    // Without the FollowSymlinks flag the iterator does not descend into linked folders.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.suffix().isEmpty() && types.contains(info.suffix()))
            paths << dir.relativeFilePath(info.filePath());
    }
    sortNaturally(paths);
    return paths;
}

PicturePtr resourceImageWithName(const QString& name, const QString& folder)
{
    if (!isSafeBaseName(name) || folder.isEmpty())
        return nullptr;
    const QDir dir(folder);
    // The folder is part of the key, so pictures of the same name in two folders stay apart.
    const QString key = QLatin1String(pictureTablePrefix) + dir.filePath(name);
    if (PicturePtr known = Picture::imageNamed(key))
        return known;

    PicturePtr picture;
    // The order decides which file wins when several share the name. The null entry tries the name
    // as it stands, and a file that does not load lets the next extension have its turn.
    static const char* const extensions[] = { nullptr, "jpg", "jp2", "jpeg", "tif", "tiff", "png" };
    for (const char* extension : extensions) {
        const QString file = extension ? name + QLatin1Char('.') + QLatin1String(extension) : name;
        if ((picture = loadQuietly(dir.filePath(file))))
            break;
    }
    if (!picture) {
        // The listing compares extensions ignoring case, so "Ripple.JPG" is listed as
        // "Ripple": find such files too, on a file system that tells the cases apart.
        QFileInfoList entries = dir.entryInfoList(QStringList { name + QStringLiteral(".*") }, QDir::Files);
        // Sorting makes the choice independent of the file system's order when several files
        // remain.
        std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return naturalLessThan(a.fileName(), b.fileName());
        });
        for (const QFileInfo& entry : entries) {
            // The pattern also matches "Ripple.old.png" for "Ripple"; comparing the complete base
            // name, here "Ripple.old", rules it out. Other readable types that are not in the
            // fixed list above can be found here too.
            if (entry.completeBaseName() == name && hasPictureSuffixIgnoringCase(entry)
                && (picture = loadQuietly(entry.filePath())))
                break;
        }
    }
    if (picture)
        picture->setName(key);
    return picture;
}

PicturePtr pictureAtRelativePath(const QString& relativePath, const QString& folder)
{
    if (!isSafeRelativePath(relativePath) || folder.isEmpty())
        return nullptr;
    return loadQuietly(QDir(folder).filePath(relativePath));
}

const QStringList& maskNames()
{
    if (gMaskNames)
        return *gMaskNames;
    const QDir masks(sharedMaskPath());
    QStringList names;
    const QVariantMap list = PropertyList::readFile(inRoot(QLatin1String(maskListFileName))).toMap();
    for (const QVariant& entry : list.value(QLatin1String(maskListKey)).toList()) {
        const QString path = entry.toString();
        // The type is checked because toString() would also turn a number into text. Entries that
        // are refused or have no file are skipped, and the rest keep their order.
        if (entry.typeId() == QMetaType::QString && isSafeRelativePath(path)
            && QFileInfo(masks.filePath(path)).isFile())
            names << path;
    }
    if (names.isEmpty()) {
        const QStringList all = relativePicturePaths(masks.path()).value_or(QStringList());
        for (const QString& path : all) {
            if (path.startsWith(QLatin1String("Images"), Qt::CaseInsensitive))
                names << path;
        }
    }
    // An empty result is kept as well, so masks added later are not noticed until the state is
    // forgotten.
    gMaskNames = names;
    return *gMaskNames;
}

CIFImageStorageMap& imageStorage()
{
    if (gImageStorage)
        return *gImageStorage;
    CIFImageStorageMap storage;
    const QString gradients = sharedGradientsPath();
    storeIfLoaded(storage, "inputGradientImage",
        pictureAtRelativePath(firstOf(relativePicturePaths(gradients)), gradients));

    const QString glass = sharedGlassTexturesPath();
    // One picture object serves both glass keys, so a change made to that object shows under
    // either.
    const PicturePtr texture = resourceImageWithName(firstOf(resourceContentDirectoryAtPath(glass)), glass);
    storeIfLoaded(storage, "inputDisplacementImage", texture);
    storeIfLoaded(storage, "inputTexture", texture);

    const QString backgrounds = sharedBackgroundsPath();
    const QString background = firstOf(relativePicturePaths(backgrounds));
    // Each call reads the file anew, which gives the background and target inputs separate picture
    // objects.
    storeIfLoaded(storage, "inputBackgroundImage", pictureAtRelativePath(background, backgrounds));
    storeIfLoaded(storage, "inputTargetImage", pictureAtRelativePath(background, backgrounds));

    const QStringList& masks = maskNames();
    if (!masks.isEmpty())
        storeIfLoaded(storage, "inputMaskImage", pictureAtRelativePath(masks.first(), sharedMaskPath()));
    gImageStorage = std::move(storage);
    // Callers get the stored map itself, so what they insert is seen by later callers.
    return *gImageStorage;
}

// References obtained earlier from maskNames() or imageStorage() are invalid after this and must
// be fetched again.
void forgetProcessStateForTesting()
{
    gMaskNames.reset();
    gImageStorage.reset();
}

} // namespace CIFContentLibrary
