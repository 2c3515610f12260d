// The platform's own renders of generator and transition cases (case.json: the filter, its
// parameters and its input pictures) against the engine's, as mean differences per channel
// of premultiplied 8-bit values over the platform's output rectangle.
#include "FilterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

QVariant parameterValue(const QJsonObject& p)
{
    const QString type = p.value("type").toString();
    const QJsonValue v = p.value("value");
    if (type == "vector") {
        std::vector<double> values;
        for (const QJsonValue& c : v.toArray())
            values.push_back(c.toDouble());
        return QVariant::fromValue(CIVector(values));
    }
    if (type == "color") { // "#RRGGBBAA"
        const QString hex = v.toString().mid(1);
        auto component = [&](int i) { return hex.mid(2 * i, 2).toInt(nullptr, 16) / 255.0; };
        return QVariant::fromValue(CIColor(component(0), component(1), component(2), component(3)));
    }
    return v.toDouble();
}

struct Case {
    const char* name;
    // Where the platform's output picture lies in working-space coordinates: the origin of
    // the inputs, or the lower-left corner of an output that grew beyond them.
    int originX = 0, originY = 0;
    double tolerance = 3.0; // mean difference per channel, in 8-bit levels
};

class PlatformCase : public ::testing::TestWithParam<Case> {};

// "CIDissolveTransition-1" is reported as "DissolveTransition".
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    const std::string name(info.param.name);
    return name.substr(2, name.find('-') - 2);
}

TEST_P(PlatformCase, MatchesThePlatformsRenderOnAverage)
{
    const Case c = GetParam();
    const QDir dir(QStringLiteral(LUMITROPE_REFERENCE_DIR "/platform-examples/") + QLatin1String(c.name));
    QFile file(dir.filePath("case.json"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no platform case at " << dir.path().toStdString();
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const QImage expected =
        QImage(dir.filePath(json.value("output").toString())).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_FALSE(expected.isNull());

    QVariantMap inputs;
    const QJsonObject parameters = json.value("parameters").toObject();
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        inputs.insert(it.key(), parameterValue(it.value().toObject()));
    const QJsonObject images = json.value("inputImages").toObject();
    for (auto it = images.begin(); it != images.end(); ++it) {
        const QImage picture(dir.filePath(it.value().toString()));
        ASSERT_FALSE(picture.isNull()) << it.key().toStdString();
        inputs.insert(it.key(), filtertest::image(CIImage::imageWithQImage(picture)));
    }
    auto f = filtertest::filter(json.value("filter").toString(), inputs);
    ASSERT_TRUE(f);
    const CIImagePtr out = f->outputImage();
    ASSERT_TRUE(out);
    const QRectF rect(c.originX, c.originY, expected.width(), expected.height());
    const QImage ours = CIContext().render(out, rect).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_EQ(ours.size(), expected.size());

    double sum[4] = {};
    int largest[4] = {};
    for (int y = 0; y < expected.height(); ++y) {
        const uchar* e = expected.constScanLine(y);
        const uchar* o = ours.constScanLine(y);
        for (int x = 0; x < 4 * expected.width(); ++x) {
            const int d = std::abs(int(e[x]) - int(o[x]));
            sum[x % 4] += d;
            largest[x % 4] = std::max(largest[x % 4], d);
        }
    }
    const double n = double(expected.width()) * expected.height();
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_LE(sum[ch] / n, c.tolerance)
            << "channel " << ch << ": mean " << sum[ch] / n << ", largest " << largest[ch];
}

// Generators. The checkerboard, stripes and constant colour are exact colours (only 8-bit
// rounding differs: within half a level on average). The star's glow follows the measured
// (radius / d)^2 and its cross a fitted falloff: within 3 levels on average (0.3 measured),
// at most 3 levels anywhere.
INSTANTIATE_TEST_SUITE_P(Generators, PlatformCase,
                         ::testing::Values(Case{"CICheckerboardGenerator-1", 0, 0, 0.5},
                                           Case{"CIConstantColorGenerator-1", 0, 0, 0.5},
                                           Case{"CIStripesGenerator-1", 0, 0, 0.5},
                                           Case{"CIStarShineGenerator-1"}),
                         caseName);

// Transitions over 1500 x 1500 pictures, within 3 levels on average per channel (the
// dissolve, a plain linear-light mix, within 1). Larger local differences, all in a few
// pixels:
// - bars swipe (0.35 on average): one-pixel seams along the bars' edges (0.05 % of the
//   pixels differ by more than 40 levels, at most 150);
// - copy machine (0.15): inside the light band (0.2 %, at most 80 levels), whose brightness
//   between 5 and 64 pixels behind the edge could not be measured (the target is white
//   there);
// - mod (1.1): one- or two-pixel seams along the band edges (0.9 %, at most 235 levels),
//   whose drift along the picture the fitted periods follow to about a pixel;
// - page curl with shadow (1.1, over the platform's grown output rectangle): on the
//   cylinder's backside (0.8 %, at most 255 levels), which the platform also shades.
INSTANTIATE_TEST_SUITE_P(Transitions, PlatformCase,
                         ::testing::Values(Case{"CIDissolveTransition-1", 0, 0, 1.0},
                                           Case{"CIBarsSwipeTransition-1"},
                                           Case{"CICopyMachineTransition-1"},
                                           Case{"CIModTransition-1"},
                                           Case{"CIPageCurlWithShadowTransition-1", -1108, -244}),
                         caseName);

} // namespace
