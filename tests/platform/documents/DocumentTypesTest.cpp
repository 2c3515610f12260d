/*
 * Checks the application's information and the table of document types it holds, both as shipped
 * and as parsed from small JSON samples. The shipped data is reached through one shared object, so
 * those tests also pin down the resource itself: changing a type there means changing the expected
 * lists here. The remaining tests feed in damaged or partial JSON and check what is kept and
 * whether a reason is reported.
 */
#include "documents/ApplicationInfo.h"
#include "documents/DocumentTypes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const DocumentTypes& shippedTypes()
{
    return ApplicationInfo::shared().documentTypes();
}

TEST(ApplicationInfo, ShippedResourceHoldsVersionsAddressesAndServerName)
{
    const ApplicationInfo& info = ApplicationInfo::shared();
    // Stops here if nothing was loaded, since each check below would then fail for the same cause.
    ASSERT_FALSE(info.isEmpty());
    EXPECT_FALSE(info.version().isEmpty());
    EXPECT_FALSE(info.shortVersion().isEmpty());
    EXPECT_FALSE(info.string(QStringLiteral("NSHumanReadableCopyright")).isEmpty());
    for (const char* key : {"KQFeedbackMailURL", "KQProductPageURL", "KQUsefulRecourcesURL", "JDUpdateURL"})
        EXPECT_FALSE(info.string(QString::fromLatin1(key)).isEmpty()) << key;
    EXPECT_FALSE(info.liveLinkServerName().isEmpty());
}

TEST(ApplicationInfo, DamagedResourceGivesAnEmptyInformationAndAReason)
{
    // Three ways to fail: text that breaks off, valid JSON whose top level is an array and not an
    // object, and no text at all.
    for (const QByteArray& text : {QByteArray("{\"CFBundleVersion\": "), QByteArray("[1, 2]"), QByteArray()}) {
        QString error;
        const ApplicationInfo info = ApplicationInfo::fromJson(text, &error);
        EXPECT_TRUE(info.isEmpty());
        EXPECT_TRUE(info.documentTypes().isEmpty());
        EXPECT_FALSE(error.isEmpty()) << text.constData();
    }
    // A value of the wrong kind reads as missing.
    const ApplicationInfo info = ApplicationInfo::fromJson("{\"CFBundleVersion\": 7}");
    // The number 7 is not converted to "7". The call above also shows that the error argument may
    // be left out.
    EXPECT_TRUE(info.version().isEmpty());
}

// The order is part of the contract: the first entry is the type a save panel proposes for a new
// document, so moving PDF would change that default.
TEST(DocumentTypes, WritableTypesComeInThePanelsOrder)
{
    EXPECT_EQ(shippedTypes().writableTypes(),
              (QStringList{"com.adobe.pdf", "public.tiff", "com.compuserve.gif", "public.jpeg", "public.png"}));
    // The five writable types plus four that can only be read: hpi, webp, svg and bmp.
    EXPECT_EQ(shippedTypes().readableTypes().size(), 9);
}

TEST(DocumentTypes, LookUpsTakeAnyNameOfAType)
{
    struct Case {
        const char* typeName;
        bool readable, writable;
        const char* identifier;
        const char* extension;
    };
    // A type is found by its display name, its identifier or its pasteboard name, and all of them
    // lead to the same identifier and extension. An unknown or empty name gives false and empty
    // strings.
    const Case cases[] = {
        {"JPEG Image", true, true, "public.jpeg", "jpg"},
        {"public.jpeg", true, true, "public.jpeg", "jpg"},
        {"Portable Network Graphics Image", true, true, "public.png", "png"},
        {"Graphics Interchange Format Image", true, true, "com.compuserve.gif", "gif"},
        {"NSTIFFPboardType", true, true, "public.tiff", "tiff"},
        {"NSPDFPboardType", true, true, "com.adobe.pdf", "pdf"},
        {"Hemera Photo Objects", true, false, "org.orravane.hpi", "hpi"},
        {"org.webmproject.webp", true, false, "org.webmproject.webp", "webp"},
        {"public.svg-image", true, false, "public.svg-image", "svg"},
        {"com.microsoft.bmp", true, false, "com.microsoft.bmp", "bmp"},
        {"public.text", false, false, "", ""},
        {"", false, false, "", ""},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.typeName);
        EXPECT_EQ(shippedTypes().isReadable(name), c.readable) << c.typeName;
        EXPECT_EQ(shippedTypes().isWritable(name), c.writable) << c.typeName;
        EXPECT_EQ(shippedTypes().identifier(name), QString::fromLatin1(c.identifier)) << c.typeName;
        EXPECT_EQ(shippedTypes().preferredExtension(name), QString::fromLatin1(c.extension)) << c.typeName;
    }
    EXPECT_TRUE(shippedTypes().sameType(QStringLiteral("JPEG Image"), QStringLiteral("public.jpeg")));
    EXPECT_FALSE(shippedTypes().sameType(QStringLiteral("JPEG Image"), QStringLiteral("public.png")));
    // Two empty names do not match, so files without a known type are not taken for the same type.
    EXPECT_FALSE(shippedTypes().sameType(QString(), QString()));
}

TEST(DocumentTypes, FilesAreTypedByExtensionThenByContents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The format is named explicitly because QImage otherwise picks it from the file's extension,
    // which is missing here.
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("no-extension")), "PNG"));
    QFile text(dir.filePath(QStringLiteral("notes")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just words\n");
    // Closed before the look-up so that the words are on disk when the contents are examined.
    text.close();

    // The paths under "/pictures" and "/clipart" need not exist, as the extension alone decides
    // them. An unknown extension or unrecognised contents give an empty type.
    const struct {
        QString path;
        const char* type;
    } cases[] = {
        {QStringLiteral("/pictures/holiday.JPG"), "JPEG Image"},
        {QStringLiteral("/pictures/holiday.jpeg"), "JPEG Image"},
        {QStringLiteral("/pictures/scan.tif"), "public.tiff"},
        {QStringLiteral("/clipart/apple.hpi"), "Hemera Photo Objects"},
        {QStringLiteral("/pictures/readme.txt"), ""},
        {dir.filePath(QStringLiteral("no-extension")), "public.png"},
        {dir.filePath(QStringLiteral("notes")), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shippedTypes().typeForFile(c.path), QString::fromLatin1(c.type)) << c.path.toStdString();
}

TEST(DocumentTypes, EntriesWithoutNameOrExtensionsAreSkipped)
{
    QString error;
    const QJsonArray array = QJsonDocument::fromJson(R"([
        {"name": "public.png", "extensions": ["PNG"], "readable": true, "writable": true},
        {"name": "", "extensions": ["x"]},
        {"name": "nothing", "extensions": []},
        "not an object"
    ])")
                                 .array();
    const DocumentTypes types = DocumentTypes::fromJson(array, &error);
    // Only the first entry has both a name and an extension; the others are dropped without losing
    // it.
    ASSERT_EQ(types.all().size(), 1u);
    EXPECT_EQ(types.all().front().extensions, QStringList{"png"}); // kept in lower case
    // The entry gives no identifier, so its name serves as one.
    EXPECT_EQ(types.all().front().identifier, QStringLiteral("public.png"));
    // A reason is reported even though one entry was kept, so a filled error does not mean that
    // the result is empty.
    EXPECT_FALSE(error.isEmpty());
}

TEST(DocumentTypes, OpenPanelOffersEveryReadableExtensionInBothCases)
{
    const QStringList filters = shippedTypes().openPanelNameFilters();
    ASSERT_FALSE(filters.isEmpty());
    // All patterns are looked for in the first filter, which must therefore combine the readable
    // types and not list a single one.
    for (const char* pattern : {"*.jpg", "*.JPG", "*.hpi", "*.svg", "*.webp"})
        EXPECT_TRUE(filters.first().contains(QString::fromLatin1(pattern))) << pattern;
}

} // namespace
