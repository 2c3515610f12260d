#pragma once

// Where the resource pictures go: files below the resources folder, each remembered with a
// preview for the contact sheet. Pictures are saved at 72 dpi (one pixel per point), so
// that their point sizes, and the margins of the frame descriptions, are their pixel sizes.

#include <QDir>
#include <QImage>
#include <QMutex>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

class ResourceOutput {
public:
    explicit ResourceOutput(const QDir& root)
        : root_(root)
    {
    }

    struct Written {
        QString path; // relative to the resources folder
        QString group; // the contact sheet's heading
        QImage preview;
    };

    // Each returns false (with a message on stderr) when the file cannot be written.
    bool png(const QString& relativePath, const QString& group, QImage image);
    bool jpeg(const QString& relativePath, const QString& group, QImage image, int quality = 92);
    // A vector picture: `draw` paints into a page of `size` points, once into the PDF and
    // once into the preview bitmap.
    bool pdf(const QString& relativePath, const QString& group, QSizeF size,
        const std::function<void(QPainter&)>& draw);
    // A catalogue thumbnail: fitted into 64 × 64 pixels, saved as JPEG, not on the sheet.
    bool thumbnail(const QString& relativePath, const QImage& picture);
    // Any other file (property lists).
    bool data(const QString& relativePath, const QByteArray& bytes);

    // Everything written so far, by group in the given order (groups not named go last)
    // and by path within a group.
    std::vector<Written> written(const QStringList& groupOrder) const;
    bool failed() const { return failed_; }

    static constexpr int thumbnailSide = 64;

private:
    QString prepare(const QString& relativePath);
    void remember(const QString& relativePath, const QString& group, const QImage& image);

    QDir root_;
    mutable QMutex mutex_;
    std::vector<Written> written_;
    bool failed_ = false;
};

// A small version of a picture for sheets and thumbnails: fitted into side × side.
QImage fittedPreview(const QImage& image, int side);
