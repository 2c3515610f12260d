// Reads and checks the JSON of a composition; see QCComposition.h for the format.
#pragma once

#include "compositions/QCComposition.h"

#include <QByteArray>
#include <QString>

class QCCompositionLoader {
public:
    // The composition, or nullptr with *reason saying why the data is refused.
    static QCCompositionPtr load(const QByteArray& json, QString* reason);
};
