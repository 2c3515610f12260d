// Composition files: loaded with every check, and when one loads, rendered once over a
// small picture at its defaults as the window renders a preview.
#include "FuzzSupport.h"

#include "OwnFilters.h"
#include "compositions/QCComposition.h"
#include "compositions/QCCompositionConstants.h"
#include "compositions/QCRenderer.h"
#include "imaging/CIContext.h"

#include <QColor>
#include <QImage>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::ensureApplication();
    // The shipped compositions' own filters, so that inputs using them get past the loader.
    OwnFilters::registerCompositionFilters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const QCCompositionPtr composition =
        QCComposition::compositionWithData(FuzzSupport::bytesOf(data, size), QStringLiteral("fuzz"), &error);
    if (!composition)
        return 0;
    static const CIImagePtr picture = [] {
        QImage bitmap(16, 12, QImage::Format_RGBA8888);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                bitmap.setPixelColor(x, y, QColor(x * 15, y * 20, (x ^ y) * 15));
        return CIImage::imageWithQImage(bitmap);
    }();
    const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(16, 12), composition);
    if (!renderer)
        return 0;
    renderer->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey);
    if (renderer->renderAtTime(10.0))
        (void)CIContext().render(renderer->snapshotImage(), QRectF(0, 0, 16, 12));
    return 0;
}
