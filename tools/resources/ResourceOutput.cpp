/*
 * Writes pictures and raw bytes to files below the root folder and keeps a small preview of each
 * picture saved under a group name. The saving methods share one path: prepare makes the folder, a
 * picture is encoded in memory, writeFile puts the bytes in place, and remember appends the
 * preview. A failure on the way sets failed_, which is not reset here, so later successes do not
 * hide it. The mutex covers the appends to written_ and the setting of failed_, and written hands
 * out a sorted copy.
 */
#include "ResourceOutput.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// 72 dots per inch divided by 0.0254 metres per inch is 2834.6, rounded to 2835.
constexpr int dotsPerMeterAt72Dpi = 2835;

void at72Dpi(QImage& image)
{
    image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and moves it into place at commit, so a failed or short
    // write leaves an earlier file at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The PDF writer stamps the time of writing into the document; a fixed stamp keeps the
// file the same from build to build.
QByteArray withFixedDates(QByteArray pdf)
{
    static const QRegularExpression stamp(QStringLiteral("\\(D:[0-9]{14}[^)]*\\)"));
    // Latin-1 maps each byte to one character and back, so the binary streams of the document
    // survive the trip through QString.
    QString text = QString::fromLatin1(pdf);
    text.replace(stamp, QStringLiteral("(D:20000101000000Z)"));
    return text.toLatin1();
}

// "Stroke 2" before "Stroke 10": runs of digits compare by value.
bool naturallyBefore(const QString& a, const QString& b)
{
    static const QRegularExpression runs(QStringLiteral("(\\d+|\\D+)"));
    auto ia = runs.globalMatch(a), ib = runs.globalMatch(b);
    while (ia.hasNext() && ib.hasNext()) {
        const QString x = ia.next().captured(), y = ib.next().captured();
        if (x == y)
            continue;
        // Runs of equal value but different text, such as 02 and 2, fall through to the text
        // comparison, which puts 02 first.
        if (x[0].isDigit() && y[0].isDigit() && x.toLongLong() != y.toLongLong())
            return x.toLongLong() < y.toLongLong();
        return x < y;
    }
    // One name is used up: a name that is the start of the other comes first, and equal names give
    // false, as std::sort requires.
    return ib.hasNext();
}

} // namespace

QImage fittedPreview(const QImage& image, int side)
{
    if (image.isNull())
        return image;
    // A picture smaller than the square is enlarged: 100 × 50 with side 256 becomes 256 × 128.
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Gives the full path once its folder exists, or an empty string on failure, which the callers
// test before they write.
QString ResourceOutput::prepare(const QString& relativePath)
{
    const QString path = root_.filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).path())) {
        std::fprintf(stderr, "cannot create the folder of %s\n", qPrintable(path));
        return QString();
    }
    return path;
}

void ResourceOutput::remember(const QString& relativePath, const QString& group, const QImage& image)
{
    // The mutex is not recursive, so a caller must not hold it here; the saving methods lock it
    // only inside their failure branches.
    QMutexLocker lock(&mutex_);
    written_.push_back({ relativePath, group, fittedPreview(image, 256) });
}

bool ResourceOutput::png(const QString& relativePath, const QString& group, QImage image)
{
    const QString path = prepare(relativePath);
    at72Dpi(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.isEmpty() || !image.save(&buffer, "PNG") || !writeFile(path, bytes)) {
        QMutexLocker lock(&mutex_);
        failed_ = true;
        return false;
    }
    if (!group.isEmpty())
        remember(relativePath, group, image);
    return true;
}

bool ResourceOutput::jpeg(const QString& relativePath, const QString& group, QImage image, int quality)
{
    const QString path = prepare(relativePath);
    if (image.hasAlphaChannel()) {
        // JPEG has no alpha channel, so transparent parts are laid on white. The result is a new
        // image, which is why the resolution is set after this step.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    at72Dpi(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.isEmpty() || !image.save(&buffer, "JPG", quality) || !writeFile(path, bytes)) {
        QMutexLocker lock(&mutex_);
        failed_ = true;
        return false;
    }
    if (!group.isEmpty())
        remember(relativePath, group, image);
    return true;
}

bool ResourceOutput::pdf(const QString& relativePath, const QString& group, QSizeF size,
    const std::function<void(QPainter&)>& draw)
{
    const QString path = prepare(relativePath);
    QByteArray bytes;
    {
        // Leaving this block destroys painter, writer and buffer in that order, which finishes the
        // document; bytes is complete only after it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Lumitrope"));
        writer.setResolution(72);
        writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    // draw runs a second time for the preview, so it must paint the same again and not use up what
    // it captured.
    QImage preview(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::transparent);
    {
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    if (path.isEmpty() || bytes.isEmpty() || !writeFile(path, withFixedDates(bytes))) {
        QMutexLocker lock(&mutex_);
        failed_ = true;
        return false;
    }
    if (!group.isEmpty())
        remember(relativePath, group, preview);
    return true;
}

bool ResourceOutput::thumbnail(const QString& relativePath, const QImage& picture)
{
    return jpeg(relativePath, QString(), fittedPreview(picture, thumbnailSide), 90);
}

bool ResourceOutput::data(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = prepare(relativePath);
    if (path.isEmpty() || !writeFile(path, bytes)) {
        QMutexLocker lock(&mutex_);
        failed_ = true;
        return false;
    }
    return true;
}

std::vector<ResourceOutput::Written> ResourceOutput::written(const QStringList& groupOrder) const
{
    QMutexLocker lock(&mutex_);
    std::vector<Written> list = written_;
    // Groups not in the list share the rank after the last one: with two names listed they get 2,
    // and are then ordered by name.
    auto rank = [&](const QString& group) {
        const qsizetype i = groupOrder.indexOf(group);
        return i < 0 ? groupOrder.size() : i;
    };
    std::sort(list.begin(), list.end(), [&](const Written& a, const Written& b) {
        const qsizetype ga = rank(a.group), gb = rank(b.group);
        if (ga != gb)
            return ga < gb;
        return a.group != b.group ? a.group < b.group : naturallyBefore(a.path, b.path);
    });
    return list;
}
