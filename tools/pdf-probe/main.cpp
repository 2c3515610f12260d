// Opens a PDF document read from standard input and draws its first page small, then exits
// 0 when that worked and 1 when it did not. The picture reader runs it before it opens a PDF
// itself: a damaged document can keep the PDF library busy for minutes, and a separate
// process can be stopped where a call inside the program cannot.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPdfDocument>

#include <cmath>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    // A pipe hands its bytes over in pieces: read until its end.
    constexpr qint64 maximumBytes = 256LL * 1024 * 1024;
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = input.read(1 << 20);
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > maximumBytes)
            return 1;
    }
    if (bytes.isEmpty())
        return 1;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return 1;
    const QSizeF points = document.pagePointSize(0);
    if (!std::isfinite(points.width()) || !std::isfinite(points.height()) || points.width() <= 0
        || points.height() <= 0)
        return 1;
    // Drawing the page parses its contents, which loading alone leaves for later.
    return document.render(0, QSize(32, 32)).isNull() ? 1 : 0;
}
