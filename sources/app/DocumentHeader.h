#pragma once

#include <QString>

// The file identity of a document's filters mode, kept while its window shows the
// generators: the file name (empty: none), the file type and the window's title.
struct DocumentHeader {
    QString path;
    QString type;
    QString title;

    void clear() { *this = DocumentHeader(); }
    friend bool operator==(const DocumentHeader&, const DocumentHeader&) = default;
};
