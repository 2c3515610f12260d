#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// One image-filter composition the effect outline can list.
struct QuartzCompositionRecord {
    QString title;
    QString ID;
    QString category;
    QVariant composition; // the composition itself; invalid when it cannot be loaded
};

// The window's compositions: every record once, and the records by category with the
// category names in their display order. Empty while no composition library is present.
struct QuartzCompositionList {
    QHash<QString, QVector<QuartzCompositionRecord>> compositionGroupFilters;
    QVector<QuartzCompositionRecord> plainCompositionFilters;
    QStringList allQuartzCategories;

    const QuartzCompositionRecord* recordWithID(const QString& identifier) const
    {
        for (const QuartzCompositionRecord& record : plainCompositionFilters)
            if (record.ID == identifier)
                return &record;
        return nullptr;
    }
};
