/*
 * Lets picture views read a document whose state a test sets by hand. The getters return the
 * public fields as they stand and the setters write to the same fields, so a test can prepare a
 * value before the view runs and inspect it afterwards. The source, working and filter pictures
 * are linked: setImage and setFilterImage both recompute srcImageValue, whereas writing the fields
 * directly doesn't.
 */
#pragma once

#include "IEditorDocument.h"
#include "IEditorPreferences.h"

// A picture document for tests of the picture views: it answers from its public fields.
class FakeEditorDocument : public IEditorDocument {
public:
    PicturePtr srcImageValue;
    PicturePtr imageValue;
    CIImagePtr output;
    PicturePtr mask;
    bool maskIsFrameValue = false;
    bool frameIsBorderValue = false;
    bool frameIsVectorValue = false;
    double borderInsetValue = 0;
    bool borderDropShadowValue = false;
    CIImagePtr maskCI;
    CIImagePtr maskShadowCI;
    PicturePtr maskFilter;
    QString maskNameValue;
    int maskTransformStateValue = 0;
    PicturePtr filterImageValue;
    QSizeF dpiFactorValue = QSizeF(1, 1);
    // A plain pointer that this class doesn't delete; it is null until a test assigns a manager,
    // which must outlive its use here.
    UndoManager* undo = nullptr;
    // Grows with every setImage call, even for a null or repeated picture; setFilterImage leaves
    // it alone.
    int setImageCount = 0;

    PicturePtr srcImage() const override { return srcImageValue; }
    PicturePtr image() const override { return imageValue; }
    CIImagePtr outputCIImage() const override { return output; }
    void setOutputCIImage(const CIImagePtr& image) override { output = image; }
    PicturePtr maskImage() const override { return mask; }
    bool maskIsFrame() const override { return maskIsFrameValue; }
    bool frameIsBorder() const override { return frameIsBorderValue; }
    bool frameIsVector() const override { return frameIsVectorValue; }
    double borderInset() const override { return borderInsetValue; }
    bool borderDropShadow() const override { return borderDropShadowValue; }
    CIImagePtr maskCIImage() const override { return maskCI; }
    CIImagePtr maskDropShadowCIImage() const override { return maskShadowCI; }
    PicturePtr maskFilterImage() const override { return maskFilter; }
    QString maskName() const override { return maskNameValue; }
    int maskTransformState() const override { return maskTransformStateValue; }
    // The document's own rule for the current picture: the working picture when there is
    // one, else the source picture.
    void setImage(const PicturePtr& picture) override
    {
        imageValue = picture;
        ++setImageCount;
        // A filter picture set earlier keeps priority: with F as filter picture, setImage(A)
        // stores A in imageValue while srcImage still returns F.
        srcImageValue = filterImageValue ? filterImageValue : imageValue;
    }
    void setFilterImage(const PicturePtr& picture) override
    {
        filterImageValue = picture;
        // Passing null drops the filter picture, so srcImage falls back to what imageValue holds.
        srcImageValue = filterImageValue ? filterImageValue : imageValue;
    }
    void setDPIFactor(const QSizeF& factor) override { dpiFactorValue = factor; }
    UndoManager* undoManager() const override { return undo; }
};

// The editor's preferences for tests.
class FakeEditorPreferences : public IEditorPreferences {
public:
    QColor background = QColor(40, 40, 40);
    bool zoomByScrollWheel = false;

    QColor backgroundColor() const override { return background; }
    bool isZoomByScrollWheel() const override { return zoomByScrollWheel; }
};
