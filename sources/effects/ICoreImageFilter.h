#pragma once

#include "CIFContentLibrary.h"
#include "EffectTypes.h"

#include "graphics/Picture.h"
#include "imaging/CIImage.h"
#include "imaging/CIVector.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <variant>

// What a filter run answers: a picture when one was asked for, else the engine's image;
// neither when the filter cannot run.
using CIFApplyResult = std::variant<std::monostate, PicturePtr, CIImagePtr>;

// The effects engine as the window and its parameter panel reach it: the two effects sets
// (0 the filters, 1 the generators) and every question about the current one, the effect
// queries, filter and generator runs, and the vector helpers of the parameter controls.
//
// Positions follow the window's lists: by category and entry, or as a row of the flat
// index, where one separator row stands between two neighbouring categories unless the
// separators are skipped. A position or identifier the current set does not hold answers
// nothing (a null string, an empty optional).
class ICoreImageFilter {
public:
    virtual ~ICoreImageFilter() = default;

    // --- Fixed answers ---

    // The leading whole number of the program's version.
    virtual int CIFMajorPlugInVersion() const = 0;
    virtual int CIFMinorPlugInVersion() const = 0;
    virtual QString CIFCopyrightString() const = 0;
    // Never set by anything: a null picture, false, the zero rectangle.
    virtual PicturePtr CIFOutputImage() const = 0;
    virtual bool CIFIsSelected() const = 0;
    virtual QRectF CIFSelectionRect() const = 0;

    // --- The effects sets ---

    // Makes set 0 (filters) or 1 (generators) current; any other index is logged and
    // changes nothing.
    virtual void CIFSetEffectsSet(unsigned int index) = 0;
    // The current set: a list of category records {CIFCategoryName, CIFFilterList}.
    virtual const QVariantList& CIFAllFilterDescriptors() const = 0;
    // A catalogue string in the user's language; the string itself without a translation.
    virtual QString localizedString(const QString& key) const = 0;

    // --- Catalogue questions about the current set ---

    virtual qsizetype CIFFilterCategoriesCount() const = 0;
    virtual QStringList CIFCategories() const = 0;
    virtual QString CIFCategoryNameAtIndex(qsizetype category) const = 0;
    // Entries of one category (a group counts once) and of all of them.
    virtual qsizetype CIFFilterCountForCategoryAtIndex(qsizetype category) const = 0;
    virtual qsizetype CIFFilterCount() const = 0;
    // Rows of the flat index with separator rows.
    virtual qsizetype CIFFilterCountBySkipCategory() const = 0;

    virtual QString CIFFilterNameAtIndexForCategoryIndex(qsizetype entry, qsizetype category) const = 0;
    virtual QString CIFFilterIdentifierAtIndexForCategoryIndex(qsizetype entry, qsizetype category) const = 0;
    virtual QString CIFFilterIconAtIndex(qsizetype entry, qsizetype category) const = 0;

    // The display name or identifier at a row of the flat index; null for a separator row
    // and past the end.
    virtual QString CIFFilterNameAtIndexSkipCategories(qsizetype row, bool skipCategories) const = 0;
    virtual QString CIFFilterIdentifierAtIndexSkipCategories(qsizetype row, bool skipCategories) const = 0;
    // {"filterName", "filterCategory"} of the entry at that row.
    virtual std::optional<QVariantMap> CIFFilterDescAtIndex(qsizetype row, bool skipCategories) const = 0;
    // The name of the category that follows the separator at that row; null for any other row.
    virtual QString CIFCategoryNameWithinFilterNameAtIndex(qsizetype row) const = 0;
    // Every identifier in flat-index order, the toolbar's separator identifier at each
    // separator row.
    virtual QStringList CIFAllFilterIdentifiers() const = 0;

    // The display name of the top-level entry with that identifier.
    virtual QString CIFFilterNameForID(const QString& identifier) const = 0;
    // The top-level entry (a descriptor or a group entry) with that identifier.
    virtual std::optional<QVariantMap> CIFDescriptorForFilterName(const QString& identifier) const = 0;
    // The descriptor with that identifier, a group's members searched in place of the group.
    virtual std::optional<QVariantMap> CIFDescriptorForFilterNameWithGroups(const QString& identifier) const = 0;
    // The members of the group entry with that identifier.
    virtual std::optional<QVariantList> CIFFiltersDescriptorForGroup(const QString& identifier) const = 0;

    // --- Effect queries (a "GLIF_" class name or a filter name) ---

    virtual std::optional<QStringList> CIFQueryInputKeysForFilter(const QString& name) = 0;
    virtual std::optional<QStringList> CIFQueryOutputKeysForFilter(const QString& name) = 0;
    // A generator's attribute description, or a filter's corrected attribute dictionary.
    virtual std::optional<QVariantMap> CIFQueryAttributesForFilter(const QString& name) = 0;
    // Input key to point of every position input's default; none when the filter has none.
    virtual std::optional<QVariantMap> CIFDefaultPointsForFilterName(const QString& name) = 0;

    // --- Running effects ---

    // Runs a filter on the picture (and its engine form, made from the picture when null)
    // with the effect's parameters. With pictureResult the answer is a picture of the
    // picture's pixel size (destination itself when its size matches), else an engine image.
    virtual CIFApplyResult CIFApplyFilter(const QString& name, const CIFAttributes& attributes,
                                          const PicturePtr& image, const CIImagePtr& imageCI,
                                          const PicturePtr& destination, bool pictureResult) = 0;
    // Always nothing.
    virtual CIFApplyResult CIFOutputImageForFilter(const QString& name, const CIFAttributes& attributes,
                                                   const PicturePtr& image) = 0;
    // A new picture drawn by the named generator at a size (each side truncated), or at
    // the size of a picture; null when it cannot be drawn.
    virtual PicturePtr CIFGenerateLayer(const QString& name, const CIFAttributes& attributes, QSizeF size) = 0;
    virtual PicturePtr CIFGenerateLayer(const QString& name, const CIFAttributes& attributes,
                                        const PicturePtr& image) = 0;
    // The picture view's background colour, kept opaque.
    virtual void CIFSetBackgroundColor(const QColor& color) = 0;
    // Does nothing.
    virtual void addDefaultParametersToDictionary(QVariantMap& dictionary, const QString& name) = 0;

    // --- Vectors and points of the parameter controls ---

    // A copy of the vector with one component replaced; an index outside it changes nothing.
    virtual CIVector CIFMergeCIVectorWithComponentNum(qint64 index, double value, const CIVector& vector) const = 0;
    // The point of the vector's first two components.
    virtual QPointF CIFValueForCIVector(const CIVector& vector) const = 0;
    virtual CIVector CIFVectorFromPointValue(const QPointF& point) const = 0;
    // (x, y) after the old value's further components: old Z for three, old Z and W for
    // more (or for anything but a point or a two-component vector).
    virtual CIVector CIFMergeNewPointValue(const QPointF& point, const QVariant& oldValue) const = 0;

    // --- The content library (pictures of the resources folder) ---

    // Base names of the glass textures, brushes and shading materials ("Sand" first), and
    // the picture of such a name, loaded once and shared; null when none loads.
    virtual QStringList CIFGlassTextureNames() const = 0;
    virtual PicturePtr CIFGlassTextureWithName(const QString& name) const = 0;
    virtual QStringList CIFBrushNames() const = 0;
    virtual PicturePtr CIFBrushWithName(const QString& name) const = 0;
    virtual QStringList CIFShadingMaterialNames() const = 0;
    virtual PicturePtr CIFShadingMaterialWithName(const QString& name) const = 0;
    // Paths relative to the mask folder (kept from the first call), the gradient and the
    // background folders (listed anew), and a new picture read from such a path, owned by
    // the caller; null when it cannot be read.
    virtual QStringList CIFMaskNames() const = 0;
    virtual PicturePtr CIFMaskWithName(const QString& name) const = 0;
    virtual QStringList CIFGradientNames() const = 0;
    virtual PicturePtr CIFGradientWithName(const QString& name) const = 0;
    virtual QStringList CIFBackgroundNames() const = 0;
    virtual PicturePtr CIFBackgroundWithName(const QString& name) const = 0;
    // The picture chosen for each picture input, one storage for every window.
    virtual CIFImageStorageMap& CIFImageStorage() const = 0;

    // --- Defaults that depend on the picture (the resource list "LMDefaultParameters") ---
    // pictureSize is the size in points of the document's current picture, empty for none.

    // The filter's stored defaults converted for the picture: percentages of its sides become
    // numbers, colour names colours, arrays vectors, radius and angle pairs offset vectors. Empty
    // for a filter the list does not name; nothing when the list cannot be read.
    virtual std::optional<QVariantMap> CIFDefaultParametersForFilterName(const QString& name,
                                                                         const QSizeF& pictureSize) const = 0;
    // "25w%", "25h%", "10m%" (smaller side), "10x%" (larger side) of the picture; 0 otherwise.
    virtual float actualValueFromPercents(const QString& text, const QSizeF& pictureSize) const = 0;
    virtual std::optional<CIVector> vectorFromNumberArray(const QVariantList& array) const = 0;
    // Whether the stored default of that input is a percentage (or an array holding one).
    virtual bool sizeDependentParameter(const QString& key, const QString& filterName) const = 0;
};
