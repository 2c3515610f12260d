#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The pictures of the document window's furniture: the cursors the picture views ask for
// and the toolbar's own pictures (where the icon theme has nothing that fits).
struct NamedPicture {
    QString name; // file name without extension
    QImage image;
};
std::vector<NamedPicture> drawCursorPictures();
std::vector<NamedPicture> drawToolbarPictures();
