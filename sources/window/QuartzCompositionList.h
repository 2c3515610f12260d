#pragma once

#include "compositions/QCComposition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QCCompositionRepository;

// One image-filter composition the effect outline can list.
struct QuartzCompositionRecord {
    QString title;
    QString ID;
    QString category;
    QCCompositionPtr composition; // the repository's composition; kept alive by the record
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

// Orderings in the form of a comparison function (negative, zero or positive); the context
// is not used. Records go by title, ignoring case; category names by their sort key
// ("Stylize" "A", "Distortion" "B", "Utility" "C", "Other" "zzzz", any other the name itself),
// compared literally.
int sortQuartzCompositions(const QuartzCompositionRecord& a, const QuartzCompositionRecord& b, void* context = nullptr);
int sortQuartzCategories(const QString& a, const QString& b, void* context = nullptr);

// Whether the list never shows the composition of that identifier.
bool isLeftOutQuartzComposition(const QString& identifier);
// The title a composition is listed under: the program's own title for the identifier, else
// the composition's name ("Kaleidescope" spelled right), else the identifier.
QString quartzCompositionTitle(const QString& identifier, const QString& name);

// A composition's input ports described by key (each its port attributes), the way the
// parameter panel takes the inputs of an effect.
QVariantMap quartzCompositionInputAttributes(const QCComposition& composition);

// Fills an empty list from image-filter compositions, in the order given; a list that already
// holds categories is left as it is. Null compositions are skipped.
void buildQuartzCompositionList(QuartzCompositionList& list, const QList<QCCompositionPtr>& compositions);
// The same from a repository's image-filter compositions; nothing without a repository.
void buildQuartzCompositionList(QuartzCompositionList& list, const QCCompositionRepository* repository);
