// Small compositions and pictures for the composition tests.
#pragma once

#include "imaging/CIContext.h"
#include "imaging/CIImage.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace compositiontest {

// A composition file with the image port, the given further inputs (JSON list items),
// nodes (JSON list items) and output node.
inline QByteArray composition(const QString& inputs, const QString& nodes, const QString& output = QStringLiteral("n"),
                              const QString& id = QStringLiteral("/test"))
{
    return QStringLiteral(R"({"format":1,"id":"%1","name":"Test","category":"Utility","protocols":["image-filter"],
        "inputs":[{"key":"_protocolInput_Image","type":"image"}%2],"nodes":[%3],"output":"%4"})")
        .arg(id, inputs.isEmpty() ? QString() : QStringLiteral(",") + inputs, nodes, output)
        .toUtf8();
}

// A picture without symmetry and with edges: red grows to the right, green downwards,
// blue is constant, and every other square of a checker of 4-pixel squares is darker.
inline CIImagePtr testPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int k = ((x / 4 + y / 4) % 2) ? 10 : 4;
            picture.setPixelColor(x, y, QColor(k * (25 * x / width), k * (25 * y / height), k * 20));
        }
    return CIImage::imageWithQImage(picture);
}

inline QImage render(const CIImagePtr& image, int width, int height)
{
    return CIContext().render(image, QRectF(0, 0, width, height)).convertToFormat(QImage::Format_RGBA8888);
}

// The largest difference of any channel of any pixel, in 8-bit steps.
inline int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 4; ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

} // namespace compositiontest
