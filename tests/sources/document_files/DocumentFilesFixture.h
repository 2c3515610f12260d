#pragma once

#include "AppFixture.h"
#include "PictureTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

// Picture files written into the fixture's folder, and documents opened from them.
class DocumentFilesFixture : public AppFixture {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    CEDocument* open(const QString& path, QString* error = nullptr)
    {
        QString reason;
        auto* document = static_cast<CEDocument*>(documentController().openDocumentWithContentsOfFile(path, true, &reason));
        if (error)
            *error = reason;
        return document;
    }

    // A picture file of `pixels` at `dpi` dots per inch: its left half red, its right half
    // blue, with a transparent band across its top quarter when `transparent`.
    static QByteArray pictureFile(const char* format, QSize pixels, double dpi, bool transparent = false)
    {
        QImage image(pixels, QImage::Format_ARGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                image.setPixelColor(x, y, transparent && y < pixels.height() / 4 ? QColor(0, 0, 0, 0)
                                        : x < pixels.width() / 2                 ? QColor(230, 20, 20)
                                                                                 : QColor(20, 20, 230));
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, 95);
        return bytes;
    }

    // An SVG drawing of `width` × `height` with a red upper-left quarter.
    static QByteArray svgFile(int width, int height)
    {
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                              "<rect x=\"0\" y=\"0\" width=\"%3\" height=\"%4\" fill=\"#ff0000\"/></svg>")
            .arg(width)
            .arg(height)
            .arg(width / 2.0)
            .arg(height / 2.0)
            .toUtf8();
    }

    // A one-page PDF of `points` with a red upper-left quarter.
    static QByteArray pdfFile(const QSizeF& points) { return pdfWithRedCorner(points); }
};
