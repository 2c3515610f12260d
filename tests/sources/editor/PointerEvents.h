#pragma once

// Synthetic pointer and drop events for the picture-view tests, sent the way Qt delivers
// them to a widget.

#include <QApplication>
#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

#include <cstdint>

inline void sendMouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A left-button drag from one widget point to another in `steps` moves, then the release.
inline void dragLeft(QWidget& widget, const QPointF& from, const QPointF& to, int steps = 3)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        sendMouse(widget, QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void clickRight(QWidget& widget, const QPointF& at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
}

// Drops `data` in the middle of the widget; answers whether the widget took it.
inline bool dropOn(QWidget& widget, QMimeData& data)
{
    const QPointF middle(widget.width() / 2.0, widget.height() / 2.0);
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    return drop.isAccepted();
}

// The bytes of a PNG file that claims a size in its header and holds no pixels: enough for a
// reader to learn the size, so it shows whether the size is checked before decoding.
inline QByteArray pngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    const auto crc32 = [](const QByteArray& bytes) {
        std::uint32_t crc = 0xffffffffu;
        for (const char c : bytes) {
            crc ^= static_cast<std::uint8_t>(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto be32 = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
        return b;
    };
    QByteArray ihdr = QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += be32(13) + ihdr + be32(crc32(ihdr));
    const QByteArray iend("IEND");
    png += be32(0) + iend + be32(crc32(iend));
    return png;
}
