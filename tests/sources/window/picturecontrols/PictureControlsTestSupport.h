// What the picture-control tests share: small pictures, their file data, and a well's
// delegate that records what it is told.
#pragma once

#include "CIFPopUpImageView.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace picturetest {

inline QImage filledImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

inline PicturePtr filledPicture(QSize size, QColor color)
{
    return Picture::fromImage(filledImage(size, color));
}

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Answers the forms it is built to answer and keeps what it received.
struct RecordingDelegate : CIFPopUpImageViewDelegate {
    bool answersData = true;
    bool answersPicture = true;
    bool answersDelete = true;
    int dataCalls = 0;
    int pictureCalls = 0;
    int deleteCalls = 0;
    QByteArray data;
    PicturePtr picture;

    bool imageViewWithImagePicker(CIFPopUpImageView* well, const QByteArray& given) override
    {
        if (!answersData)
            return false;
        ++dataCalls;
        data = given;
        (void)well;
        return true;
    }
    bool imageViewWithImagePicker(CIFPopUpImageView* well, const PicturePtr& given) override
    {
        if (!answersPicture)
            return false;
        ++pictureCalls;
        picture = given;
        if (well)
            well->setImage(given);
        return true;
    }
    bool deleteInImageViewWithImagePicker(CIFPopUpImageView*) override
    {
        if (!answersDelete)
            return false;
        ++deleteCalls;
        return true;
    }
};

} // namespace picturetest
