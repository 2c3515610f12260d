// The preview pipeline: the current effect run on the document's picture with its
// parameters, a plain mask laid over the result, and the result shown.
#include "CEWindowController.h"

#include "EditorBridges.h"
#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CEDocument.h"
#include "CEImageEditorGLView.h"
#include "CIFMain.h"
#include "IEditorDocument.h"
#include "ImageExtensions.h"

#include "foundation/Preferences.h"
#include "foundation/Random.h"

#include <QtDebug>

namespace {

// The case-sensitive prefix is the only test that separates generators from filters here, so an
// empty identifier counts as a filter. applyFilter uses the answer both to turn away an effect of
// the wrong side and to choose between CIFGenerateLayer and CIFApplyFilter.
bool isGeneratorIdentifier(const QString& identifier)
{
    return identifier.startsWith(QLatin1String("GLIF_"));
}

} // namespace

CIFAttributesPtr CEWindowController::rememberedAttributes(const QString& identifier) const
{
    // An identifier with no entry gives an invalid QVariant, and an entry may also hold a plain
    // map; both come back as null. resetMultiPointsForSize relies on that null to go on and look
    // for the plain map.
    const QVariant remembered = globaLastEditedFilterParams_.value(identifier);
    return remembered.canConvert<CIFAttributesPtr>() ? remembered.value<CIFAttributesPtr>() : nullptr;
}

void CEWindowController::initRandomSeedWithValue(quint64 seed)
{
    // The seed is kept whole, since generators receive all 64 bits as GLIFRandomSeed, while srand
    // gets only the part that fits an unsigned int. With 32-bit ints, a seed of 4294967298 is
    // stored as it is but seeds srand with 2.
    randomSeed_ = seed;
    Random::srand(static_cast<unsigned int>(seed));
}

void CEWindowController::applyCurrentFilter()
{
    if (photoEffectType_ == photoEffectQuartzCompositions) {
        applyCurrentQuartzComposition();
    } else {
        // Seeding again before every run makes the same seed give the same random sequence, so a
        // changed parameter does not also reshuffle the random parts of the effect.
        Random::srand(static_cast<unsigned int>(randomSeed_));
        applyFilter(CIFFilterName_, CIFAttributes_);
    }
    // The new preview is drawn at once (the view need not be nudged by a scroll to redraw).
    refreshMainPicture();
    if (editorGLView_)
        editorGLView_->scrollWheel(nullptr);
}

void CEWindowController::applyFilter(const QString& identifier, const CIFAttributesPtr& attributes)
{
    const bool generator = isGeneratorIdentifier(identifier);
    // An effect that belongs to the other side is dropped before anything changes: the stored
    // preview, the remembered parameters and the controls stay as they were.
    if ((generator && photoEffectType_ == photoEffectFilters)
        || (!generator && photoEffectType_ == photoEffectGenerators))
        return;
    if (!document_)
        return;

    if (!identifier.isEmpty()) {
        const QVariantMap inputs
            = CIFPlugInInstance_->CIFQueryAttributesForFilter(identifier).value_or(QVariantMap());
        // Values go into the caller's shared dictionary, so the pictures and the seed remain there
        // after the run. Without a dictionary they are dropped, and the effect runs on the empty
        // set below.
        const auto store = [&attributes](const QString& key, const QVariant& value) {
            if (attributes)
                attributes->insert(key, value);
        };
        if (inputs.contains(QStringLiteral("inputTexture"))) {
            // A required picture that can't be found ends the run before setFilterImage, so the
            // previous preview stays. The same holds for the material, background and brush below.
            const PicturePtr texture = textureImage();
            if (!texture) {
                qWarning("can't locate glass texture");
                return;
            }
            store(QStringLiteral("inputTexture"), QVariant::fromValue(texture));
        }
        if (inputs.contains(QStringLiteral("inputShadingImage"))) {
            const PicturePtr material = shadedMaterialImage();
            if (!material) {
                qWarning("can't locate shading material");
                return;
            }
            store(QStringLiteral("inputShadingImage"), QVariant::fromValue(material));
        }
        if (inputs.contains(QStringLiteral("inputBackgroundImage"))
            && CIFGroupName_ == compositeFiltersGroup) {
            // The picture well of the group's layout; the engine keeps no stored background
            // pictures yet to fill an empty well from.
            const PicturePtr background = backgroundWellImage();
            if (!background) {
                qWarning("can't locate background image");
                return;
            }
            store(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(background));
        }
        if (generator)
            store(QStringLiteral("GLIFRandomSeed"), QVariant::fromValue<qulonglong>(randomSeed_));
        if (identifier == QLatin1String("GLIF_Dabs")) {
            const PicturePtr brush = brushImage();
            if (!brush) {
                qWarning("can't locate brush image");
                return;
            }
            store(QStringLiteral("GLIFBrush"), QVariant::fromValue(brush));
        }
        // The pointer is stored, not a copy of the dictionary, so later edits made through it also
        // show in rememberedAttributes.
        if (attributes)
            globaLastEditedFilterParams_.insert(identifier, QVariant::fromValue(attributes));
    }

    const PicturePtr mask = documentBridge_ ? documentBridge_->maskImage() : nullptr;
    const bool plainMask = mask && !document_->maskIsFrame();
    // This gives the reference below something to bind to when there are no parameters, and it
    // must live as long as that reference.
    const CIFAttributes none;
    const CIFAttributes& parameters = attributes ? *attributes : none;

    PicturePtr result;
    CIImagePtr resultCI;
    if (editMode_ == 1 && !identifier.isEmpty() && !bHideFilterEffect_) {
        if (generator) {
            QSizeF size(static_cast<float>(preferences_.doubleForKey(CEDocument::generatorWidthKey)),
                static_cast<float>(preferences_.doubleForKey(CEDocument::generatorHeightKey)));
            // One zero side is enough to discard both: 0 by 600 takes the picture's size, not a
            // width of 0.
            if (size.width() == 0 || size.height() == 0)
                size = document_->image() ? document_->image()->size() : QSizeF();
            const PicturePtr layer = CIFPlugInInstance_->CIFGenerateLayer(identifier, parameters, size);
            // The document keeps its own copy of the layer without the mask; only the result below
            // carries it.
            document_->setGeneratorImage(layer ? layer->copy() : nullptr);
            result = plainMask ? applyMaskImage(layer, mask) : layer;
        } else if (bIsOpenGL_ && !plainMask) {
            const CIFApplyResult output = CIFPlugInInstance_->CIFApplyFilter(identifier, parameters,
                document_->image(), document_->imageCI(), document_->filterImage(), false);
            if (const auto* image = std::get_if<CIImagePtr>(&output))
                resultCI = *image;
        } else {
            const CIFApplyResult output = CIFPlugInInstance_->CIFApplyFilter(identifier, parameters,
                document_->image(), document_->imageCI(), document_->filterImage(), true);
            if (const auto* picture = std::get_if<PicturePtr>(&output))
                result = plainMask ? applyMaskImage(*picture, mask) : *picture;
        }
    } else if (plainMask) {
        result = applyMaskImage(document_->image(), mask);
    }

    // When the effect went down the OpenGL branch the result is still null, so this clears the
    // stored picture and the output lives only in resultCI. That is why the view below prefers
    // resultCI.
    document_->setFilterImage(result);
    if (bIsOpenGL_ && pictureView_) {
        const PicturePtr shown = document_->srcImage();
        const QRectF rect(QPointF(0, 0), shown ? shown->size() : QSizeF());
        pictureView_->setOutputImage(resultCI ? resultCI : lumitrope::coreImage(shown), rect);
    }
    updateControls();
}

void CEWindowController::setImage(const PicturePtr& image, bool resetView)
{
    if (image == srcImage_)
        return;
    setSrcImage(image);
    if (resetView) {
        // The point starts in the middle of the new picture: 800 by 600 gives (400, 300).
        if (image)
            point1_ = QPointF(image->size().width() / 2, image->size().height() / 2);
        updateControls();
        adobtZoomToViewSize();
    } else {
        updateControls();
    }
    if (pictureView_)
        pictureView_->resetTrackingRect();
    preferences_.setInteger(1, workspaceCustomizedKey);
}
