/*
 * Keeps the bytes it is given and hands them back unchanged, noting the type passed in each
 * direction. Data starting with "broken" and the failEncoding flag let a test choose the two
 * failures.
 */
#pragma once

#include "documents/Document.h"

// A document whose contents are plain bytes: enough to see what the layer reads and writes.
class TestDocument : public Document {
public:
    QByteArray contents;
    QString lastReadType;
    QString lastWrittenType;
    int reads = 0;
    bool failEncoding = false;

    bool readFromData(const QByteArray& data, const QString& type, QString* error) override
    {
        // Counted before the check, so a failed read counts too, while contents keeps its earlier
        // value.
        ++reads;
        lastReadType = type;
        if (data.startsWith("broken")) {
            *error = QStringLiteral("damaged");
            return false;
        }
        contents = data;
        return true;
    }

    QByteArray dataRepresentationOfType(const QString& type, QString* error) override
    {
        lastWrittenType = type;
        if (failEncoding) {
            *error = QStringLiteral("encoder failed");
            return QByteArray();
        }
        return contents;
    }
};
