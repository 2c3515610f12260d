/*
 * Two adapters pass the picture views' calls on to the document and to the preferences controller
 * through the two interfaces they implement. Each call goes straight through in one step: nothing
 * is cached, checked or converted here, so a read gives whatever the target answers at that
 * moment. Both hold plain references, so an adapter is usable only as long as the object behind it
 * lives.
 */
#pragma once

#include "CEDocument.h"
#include "CEPreferencesController.h"
#include "IEditorDocument.h"
#include "IEditorPreferences.h"

// The picture views' view of the document: its pictures and its mask or frame.
class EditorDocumentBridge : public IEditorDocument {
public:
    // Binding the reference is all that happens here; no call reaches the document until a view
    // makes one.
    explicit EditorDocumentBridge(CEDocument& document)
        : document_(document)
    {
    }
    PicturePtr srcImage() const override { return document_.srcImage(); }
    PicturePtr image() const override { return document_.image(); }
    CIImagePtr outputCIImage() const override { return document_.outputCIImage(); }
    void setOutputCIImage(const CIImagePtr& image) override { document_.setOutputCIImage(image); }
    PicturePtr maskImage() const override { return document_.maskImage(); }
    bool maskIsFrame() const override { return document_.maskIsFrame(); }
    bool frameIsBorder() const override { return document_.frameIsBorder(); }
    bool frameIsVector() const override { return document_.frameIsVector(); }
    double borderInset() const override { return document_.borderInset(); }
    bool borderDropShadow() const override { return document_.borderDropShadow(); }
    CIImagePtr maskCIImage() const override { return document_.maskCIImage(); }
    CIImagePtr maskDropShadowCIImage() const override { return document_.maskDropShadowCIImage(); }
    PicturePtr maskFilterImage() const override { return document_.maskFilterImage(); }
    QString maskName() const override { return document_.maskName(); }
    int maskTransformState() const override { return document_.maskTransformState(); }

    void setImage(const PicturePtr& picture) override { document_.setImage(picture); }
    void setFilterImage(const PicturePtr& picture) override { document_.setFilterImage(picture); }
    void setDPIFactor(const QSizeF& factor) override { document_.setDPIFactor(factor); }
    // Constness covers the bridge alone: document_ is a reference, so a const bridge still hands
    // out an undo manager that can be changed.
    UndoManager* undoManager() const override { return document_.undoManager(); }

private:
    // Not owned. A reference member also means the bridge cannot be pointed at another document
    // later.
    CEDocument& document_;
};

// The picture views' view of the preferences.
class EditorPreferencesBridge : public IEditorPreferences {
public:
    explicit EditorPreferencesBridge(CEPreferencesController& controller)
        : controller_(controller)
    {
    }
    QColor backgroundColor() const override { return controller_.backgroundColor(); }
    bool isZoomByScrollWheel() const override { return controller_.isZoomByScrollWheel(); }

private:
    CEPreferencesController& controller_;
};
