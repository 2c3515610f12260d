// Renders a large picture through a filter and prints the byte counts the peak-memory limit
// is computed from. Run by bench/measure-peak-memory under /usr/bin/time -v.
//   imaging_peak_memory                      12000 x 12000, source-over onto a constant colour
//   imaging_peak_memory FILTER SIDE          SIDE x SIDE through FILTER with its defaults, its
//                                            centre in the middle (a blur, a distortion, ...)
#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const QString filterName = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int side = argc > 2 ? std::atoi(argv[2]) : 12000;
    if (side < 1 || side > 16000)
        return 2;
    QImage input(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (input.isNull())
        return 1;
    for (int y = 0; y < side; ++y) {
        uchar* p = input.scanLine(y);
        for (int x = 0; x < side; ++x) {
            const int a = (x + y) & 255;
            p[4 * x] = uchar((x & 255) * a / 255);
            p[4 * x + 1] = uchar((y & 255) * a / 255);
            p[4 * x + 2] = 0;
            p[4 * x + 3] = uchar(a);
        }
    }
    const CIImagePtr picture = CIImage::imageWithQImage(input);
    if (!filterName.isEmpty()) {
        auto filter = CIFilter::filterWithName(filterName);
        if (!filter)
            return 2;
        filter->setDefaults();
        filter->setValue(kCIInputImageKey, QVariant::fromValue(picture));
        if (filter->inputKeys().contains(QStringLiteral("inputCenter")))
            filter->setValue(QStringLiteral("inputCenter"), QVariant::fromValue(CIVector{side / 2.0, side / 2.0}));
        if (filter->inputKeys().contains(QStringLiteral("inputRadius")) && filterName.contains(QLatin1String("Distortion")))
            filter->setValue(QStringLiteral("inputRadius"), side / 3.0);
        const QImage output = CIContext().render(filter->outputImage(), picture->extent());
        if (output.isNull())
            return 1;
        std::printf("input_bytes %lld\noutput_bytes %lld\n", static_cast<long long>(input.sizeInBytes()),
                    static_cast<long long>(output.sizeInBytes()));
        return 0;
    }
    auto backdrop = CIFilter::filterWithName(QStringLiteral("CIConstantColorGenerator"));
    backdrop->setValue(QStringLiteral("inputColor"), QVariant::fromValue(CIColor(0.2, 0.4, 0.6, 1.0)));
    auto over = CIFilter::filterWithName(QStringLiteral("CISourceOverCompositing"));
    over->setValue(kCIInputImageKey, QVariant::fromValue(picture));
    over->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(backdrop->outputImage()));
    const QImage output = CIContext().render(over->outputImage(), picture->extent());
    if (output.isNull())
        return 1;
    std::printf("input_bytes %lld\noutput_bytes %lld\n", static_cast<long long>(input.sizeInBytes()),
                static_cast<long long>(output.sizeInBytes()));
    return 0;
}
