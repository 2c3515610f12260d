#pragma once

#include "ICoreImageFilter.h"
#include "IGeneratorFactory.h"

#include "imaging/CIColor.h"
#include "imaging/CIFilter.h"

#include <memory>
#include <optional>
#include <vector>

class CEDocument;

// The effects engine of one document window. It holds the two effects sets (built once,
// never changed), answers every catalogue question from the current one, and runs filters
// and generators. For the live preview it keeps one filter instance, reused while the
// filter name and the source picture's engine image (the same object, not equal content)
// stay the same, so that a parameter change costs only setting values and rendering.
//
// Main thread only.
class CIFMain : public ICoreImageFilter {
public:
    // The program's filter and generator catalogues and its generators.
    CIFMain();
    // An engine over given sets: filterSet becomes set 0, generatorSet set 1.
    CIFMain(QVariantList filterSet, QVariantList generatorSet, std::unique_ptr<IGeneratorFactory> generators);
    ~CIFMain() override;
    CIFMain(const CIFMain&) = delete;
    CIFMain& operator=(const CIFMain&) = delete;

    // The document whose picture sizes the panel's default parameters; not owned, and
    // cleared by the window controller before the document goes away.
    void setDocument(CEDocument* document) { _document = document; }
    CEDocument* document() const { return _document; }

    // localizedString for the catalogue builders, which run before an engine exists.
    static QString classLocalizedString(const QString& key);

    // The current effects set.
    const QVariantList& currCategoriesListDesc() const { return _effectsList[_currEffectsSet]; }

    // --- ICoreImageFilter: fixed answers ---
    int CIFMajorPlugInVersion() const override;
    int CIFMinorPlugInVersion() const override { return 0; }
    QString CIFCopyrightString() const override;
    PicturePtr CIFOutputImage() const override { return nullptr; }
    bool CIFIsSelected() const override { return false; }
    QRectF CIFSelectionRect() const override { return {}; }

    // --- ICoreImageFilter: effects sets and catalogue questions ---
    void CIFSetEffectsSet(unsigned int index) override;
    const QVariantList& CIFAllFilterDescriptors() const override { return currCategoriesListDesc(); }
    QString localizedString(const QString& key) const override { return classLocalizedString(key); }

    qsizetype CIFFilterCategoriesCount() const override;
    QStringList CIFCategories() const override;
    QString CIFCategoryNameAtIndex(qsizetype category) const override;
    qsizetype CIFFilterCountForCategoryAtIndex(qsizetype category) const override;
    qsizetype CIFFilterCount() const override;
    qsizetype CIFFilterCountBySkipCategory() const override;
    QString CIFFilterNameAtIndexForCategoryIndex(qsizetype entry, qsizetype category) const override;
    QString CIFFilterIdentifierAtIndexForCategoryIndex(qsizetype entry, qsizetype category) const override;
    QString CIFFilterIconAtIndex(qsizetype entry, qsizetype category) const override;
    QString CIFFilterNameAtIndexSkipCategories(qsizetype row, bool skipCategories) const override;
    QString CIFFilterIdentifierAtIndexSkipCategories(qsizetype row, bool skipCategories) const override;
    std::optional<QVariantMap> CIFFilterDescAtIndex(qsizetype row, bool skipCategories) const override;
    QString CIFCategoryNameWithinFilterNameAtIndex(qsizetype row) const override;
    QStringList CIFAllFilterIdentifiers() const override;
    QString CIFFilterNameForID(const QString& identifier) const override;
    std::optional<QVariantMap> CIFDescriptorForFilterName(const QString& identifier) const override;
    std::optional<QVariantMap> CIFDescriptorForFilterNameWithGroups(const QString& identifier) const override;
    std::optional<QVariantList> CIFFiltersDescriptorForGroup(const QString& identifier) const override;

    // --- ICoreImageFilter: effect queries ---
    std::optional<QStringList> CIFQueryInputKeysForFilter(const QString& name) override;
    std::optional<QStringList> CIFQueryOutputKeysForFilter(const QString& name) override;
    std::optional<QVariantMap> CIFQueryAttributesForFilter(const QString& name) override;
    std::optional<QVariantMap> CIFDefaultPointsForFilterName(const QString& name) override;

    // --- ICoreImageFilter: running effects (CIFMainApplication.cpp) ---
    CIFApplyResult CIFApplyFilter(const QString& name, const CIFAttributes& attributes, const PicturePtr& image,
                                  const CIImagePtr& imageCI, const PicturePtr& destination,
                                  bool pictureResult) override;
    CIFApplyResult CIFOutputImageForFilter(const QString&, const CIFAttributes&, const PicturePtr&) override
    {
        return {};
    }
    PicturePtr CIFGenerateLayer(const QString& name, const CIFAttributes& attributes, QSizeF size) override;
    PicturePtr CIFGenerateLayer(const QString& name, const CIFAttributes& attributes,
                                const PicturePtr& image) override;
    void CIFSetBackgroundColor(const QColor& color) override;
    void addDefaultParametersToDictionary(QVariantMap&, const QString&) override {}

    // --- ICoreImageFilter: vectors and points (CIFMainAttributes.cpp) ---
    CIVector CIFMergeCIVectorWithComponentNum(qint64 index, double value, const CIVector& vector) const override;
    QPointF CIFValueForCIVector(const CIVector& vector) const override;
    CIVector CIFVectorFromPointValue(const QPointF& point) const override;
    CIVector CIFMergeNewPointValue(const QPointF& point, const QVariant& oldValue) const override;

    // --- ICoreImageFilter: the content library (CIFMainContentLibrary.cpp) ---
    QStringList CIFGlassTextureNames() const override;
    PicturePtr CIFGlassTextureWithName(const QString& name) const override;
    QStringList CIFBrushNames() const override;
    PicturePtr CIFBrushWithName(const QString& name) const override;
    QStringList CIFShadingMaterialNames() const override;
    PicturePtr CIFShadingMaterialWithName(const QString& name) const override;
    QStringList CIFMaskNames() const override;
    PicturePtr CIFMaskWithName(const QString& name) const override;
    QStringList CIFGradientNames() const override;
    PicturePtr CIFGradientWithName(const QString& name) const override;
    QStringList CIFBackgroundNames() const override;
    PicturePtr CIFBackgroundWithName(const QString& name) const override;
    CIFImageStorageMap& CIFImageStorage() const override;

    // The content library's folders, built anew on every call.
    static QString sharedContentLibraryPath();
    static QString sharedGlassTexturesPath();
    static QString sharedShadingMaterialsPath();
    static QString sharedBrushTexturesPath();
    static QString sharedMaskPath();
    static QString sharedBordersPath();
    static QString sharedGradientsPath();
    static QString sharedBackgroundsPath();
    // The base names of the picture files directly in a folder; none when the folder is
    // missing or empty.
    static std::optional<QStringList> resourceContentDirectoryAtPath(const QString& folder);
    // A base-name picture of a folder, loaded once and kept; null when none loads.
    static PicturePtr resourceImageWithName(const QString& name, const QString& folder);

    // --- ICoreImageFilter: defaults that depend on the picture (CIFMainDefaults.cpp) ---
    std::optional<QVariantMap> CIFDefaultParametersForFilterName(const QString& name,
                                                                 const QSizeF& pictureSize) const override;
    float actualValueFromPercents(const QString& text, const QSizeF& pictureSize) const override;
    std::optional<CIVector> vectorFromNumberArray(const QVariantList& array) const override;
    bool sizeDependentParameter(const QString& key, const QString& filterName) const override;

    // --- The engine's own steps, open for tests ---

    // The effect's parameters as the cached filter takes them (CIFMainAttributes.cpp):
    // colours become engine colours, points vectors, pictures engine images (a second
    // picture fitted onto the first), generator keys are dropped, and a few inputs that
    // some filters mishandle are corrected.
    QVariantMap prepareAttributes(const CIFAttributes& attributes) const;
    // The filter's output added onto the picture, cropped to the picture's rectangle at the
    // origin; null when the engine has no addition filter.
    CIImagePtr outputAdditionalCompositing(const CIImagePtr& output, const CIImagePtr& background) const;

private:
    // The filter catalogue, effects set 0 (CIFMainCatalog.cpp).
    static QVariantList initCIFList();
    // The output of a filter that moves and scales its picture (the fitting filters),
    // centred on a picture of `size` pixels and scaled to fit it.
    static CIImagePtr fittedOutput(const CIImagePtr& output, const QSizeF& size);
    // The cached filter's current picture input; null when it has none.
    CIImagePtr currentInputImage() const;

    std::vector<QVariantList> _effectsList;
    unsigned int _currEffectsSet = 0;
    std::unique_ptr<IGeneratorFactory> _generators;

    CIImagePtr _CICurrImage;
    QString _currFilterName{QStringLiteral("")};
    std::unique_ptr<CIFilter> _CIFilterInstance;

    std::optional<CIColor> _backgroundColor;
    CEDocument* _document = nullptr;
};
