// Renders a 12000 x 12000 picture through a per-pixel filter (source-over onto a constant
// colour) and prints the byte counts the peak-memory limit is computed from. Run by
// bench/measure-peak-memory under /usr/bin/time -v. Given a filter name, a radius, a width
// and a height, it renders that filter at that radius over a picture of that size instead
// (e.g. CIGaussianBlur 100 4000 3000).
#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const bool filtered = argc == 5;
    const int width = filtered ? std::atoi(argv[3]) : 12000, height = filtered ? std::atoi(argv[4]) : 12000;
    QImage input(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (input.isNull())
        return 1;
    for (int y = 0; y < height; ++y) {
        uchar* p = input.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int a = (x + y) & 255;
            p[4 * x] = uchar((x & 255) * a / 255);
            p[4 * x + 1] = uchar((y & 255) * a / 255);
            p[4 * x + 2] = 0;
            p[4 * x + 3] = uchar(a);
        }
    }
    const CIImagePtr picture = CIImage::imageWithQImage(input);
    if (filtered) {
        auto f = CIFilter::filterWithName(QString::fromLatin1(argv[1]));
        if (!f)
            return 1;
        f->setDefaults();
        f->setValue(kCIInputImageKey, QVariant::fromValue(picture));
        f->setValue(QStringLiteral("inputRadius"), std::atof(argv[2]));
        const QImage output = CIContext().render(f->outputImage(), picture->extent());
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
