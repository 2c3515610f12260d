// What the engine tests share: small catalogues, a fake generator side, filters made for
// the tests, small pictures and a log capture.
#pragma once

#include "CIFMain.h"
#include "CatalogKeys.h"
#include "IGeneratorFactory.h"

#include "graphics/Picture.h"
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIImage.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <memory>

namespace effectstest {

inline QVariantMap entry(const QString& identifier, const QString& name)
{
    return {{CIFKey::filterIdentifier, identifier}, {CIFKey::filterName, name}};
}

inline QVariantMap category(const QString& name, const QVariantList& entries)
{
    return {{CIFKey::categoryName, name}, {CIFKey::filterList, entries}};
}

// Three categories of 1, 9 and 32 entries: "One" holds A; "Two" B0 to B8; "Three" the
// group "Group" (members M1, M2), C1 to C30, and A once more.
inline QVariantList filterSet()
{
    QVariantList second;
    for (int i = 0; i < 9; ++i)
        second << entry(QStringLiteral("B%1").arg(i), QStringLiteral("Beta %1").arg(i));
    QVariantMap group = entry(QStringLiteral("Group"), QStringLiteral("Blurs"));
    group.insert(CIFKey::groupTag, 1);
    group.insert(CIFKey::descList, QVariantList{entry(QStringLiteral("M1"), QStringLiteral("Member 1")),
                                                entry(QStringLiteral("M2"), QStringLiteral("Member 2"))});
    QVariantList third{group};
    for (int i = 1; i < 31; ++i)
        third << entry(QStringLiteral("C%1").arg(i), QStringLiteral("Gamma %1").arg(i));
    third << entry(QStringLiteral("A"), QStringLiteral("Alpha again"));
    return {category(QStringLiteral("One"), {entry(QStringLiteral("A"), QStringLiteral("Alpha"))}),
            category(QStringLiteral("Two"), second), category(QStringLiteral("Three"), third)};
}

// One category of two generators.
inline QVariantList generatorSet()
{
    return {category(QStringLiteral("Fakes"), {entry(QStringLiteral("GLIF_Fake"), QStringLiteral("Fake")),
                                               entry(QStringLiteral("GLIF_Other"), QStringLiteral("Other"))})};
}

// Knows the generator "GLIF_Fake" and notes every question it is asked.
class FakeGeneratorFactory : public IGeneratorFactory {
public:
    QStringList calls;

    std::optional<QStringList> queryInputKeys(const QString& className) override
    {
        calls << QStringLiteral("inputKeys ") + className;
        return known(className) ? std::optional(QStringList{QStringLiteral("GLIFSize")}) : std::nullopt;
    }
    std::optional<QStringList> queryOutputKeys(const QString& className) override
    {
        calls << QStringLiteral("outputKeys ") + className;
        return known(className) ? std::optional(QStringList()) : std::nullopt;
    }
    std::optional<QVariantMap> queryAttributes(const QString& className) override
    {
        calls << QStringLiteral("attributes ") + className;
        return known(className) ? std::optional(QVariantMap{{QStringLiteral("GLIFSize"), QVariantMap()}})
                                : std::nullopt;
    }
    PicturePtr generateLayer(const QString& className, const QVariantMap&, QSizeF size) override
    {
        calls << QStringLiteral("generate %1 %2x%3").arg(className).arg(size.width()).arg(size.height());
        return known(className) ? Picture::withSize(size) : nullptr;
    }
    PicturePtr generateLayer(const QString& className, const QVariantMap&, const Picture& image) override
    {
        calls << QStringLiteral("generate %1 like %2x%3").arg(className).arg(image.size().width()).arg(image.size().height());
        return known(className) ? Picture::withSize(image.size()) : nullptr;
    }

private:
    static bool known(const QString& className) { return className == QLatin1String("GLIF_Fake"); }
};

// An engine over the small catalogues, with a handle on its fake generator side.
struct TestEngine {
    FakeGeneratorFactory* generators = new FakeGeneratorFactory;
    CIFMain engine{filterSet(), generatorSet(), std::unique_ptr<IGeneratorFactory>(generators)};
};

// Registers a filter for the tests unless the engine has one of that name already.
inline void ensureFilter(CIFilterDescription description)
{
    imaging::FilterRegistry& registry = imaging::FilterRegistry::shared();
    if (!registry.contains(description.name))
        registry.add(std::move(description));
}

// Filters made for the tests (registered on first use):
// "LMTestWidth": the picture cut to (0, 0, inputWidth, its height); inputWidth defaults to 10.
// "LMTestProbe": takes a picture, a position, a colour, a transform, a number, two more
//   pictures and an offset, and answers its picture.
// "LMTestPattern": no picture input; a position, a transform-less key and a second picture.
// "LMTestNothing": takes a picture and never gives an output.
// "LMTestPoints": a position and a three-component position among other inputs.
// Stand-ins, unless the engine has the real filters: "CIFAffineTransform2Filter" (the
// picture at half size), "CIVignette" and "CIColorCrossPolynomial".
void registerTestFilters();

// A picture of `pixels` in one opaque colour; `points` its size in points (empty: one
// point per pixel).
inline PicturePtr filledPicture(QSize pixels, QColor color = QColor(0, 128, 0), QSizeF points = QSizeF())
{
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return Picture::fromImage(image, points);
}

inline CIImagePtr filledImage(QSize pixels, QColor color = QColor(0, 128, 0))
{
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return CIImage::imageWithQImage(image);
}

// The bounding box, in y-up pixel coordinates, of a bitmap's pixels that are at least half
// opaque (a scaled picture's edge is soft); empty when there are none.
QRect opaqueBounds(const QImage& bitmap);
QImage bitmapOf(const PicturePtr& picture);

// Collects the messages logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    static QStringList& lines();

private:
    QtMessageHandler previous_;
};

} // namespace effectstest
