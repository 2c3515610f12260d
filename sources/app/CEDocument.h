#pragma once

#include "DocumentHeader.h"
#include "IWindowController.h"
#include "compositions/QCComposition.h"
#include "documents/Document.h"
#include "graphics/Picture.h"
#include "imaging/CIImage.h"
#include "services/LiveLinkServer.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CExportAccViewController;
class Preferences;
class QMenu;
class QAction;

// The picture document: one per window, owning every picture its window shows or works on.
//
// Filters mode (bFilter true) works on a picture that was opened, pasted or sampled; generator
// mode (bFilter false) lets the generators draw on a blank canvas of the generator size. The
// window decides when the mode changes; the document keeps the pictures of both modes, answers
// the current one (srcImage), and keeps filters mode's file name, type and window title in a
// DocumentHeader while the window shows the generators.
class CEDocument : public Document {
    Q_OBJECT
public:
    static const QString generatorWidthKey;  // "LMXWidthGeneratorImage"
    static const QString generatorHeightKey; // "LMXHeightGeneratorImage"
    static const QString borderShadowKey;    // "RecentBorderShadow"
    static const QString recentExportFormatKey; // "LMXRecentExportFormat"
    static constexpr int defaultGeneratorSide = 600;

    // The window's controller is made by the window's own library, which registers how.
    using WindowControllerFactory = std::function<std::unique_ptr<IWindowController>(CEDocument& document)>;
    static void setWindowControllerFactory(WindowControllerFactory factory);

    // `preferences` defaults to the standard user defaults.
    explicit CEDocument(QObject* parent = nullptr);
    explicit CEDocument(Preferences& preferences, QObject* parent = nullptr);
    ~CEDocument() override;

    // --- windows
    QString windowNibName() const { return QStringLiteral("Document"); }
    void makeWindowControllers() override;
    // Takes the controller; its window becomes one of the document's windows.
    void addWindowController(std::unique_ptr<IWindowController> controller);
    IWindowController* windowController() const; // the first, or null
    std::vector<IWindowController*> windowControllers() const;

    // --- pictures
    PicturePtr image() const { return image_; }
    void setImage(const PicturePtr& picture); // also rebuilds imageCI
    CIImagePtr imageCI() const { return imageCI_; }
    PicturePtr filterImage() const { return filterImage_; }
    void setFilterImage(const PicturePtr& picture);
    // The current picture: in filters mode the working picture, else the source picture; in
    // generator mode the generator result, else the canvas.
    PicturePtr srcImage() const;
    PicturePtr filterImageAsSource() const { return filterImage_ ? filterImage_ : image_; }
    PicturePtr generatorImage() const { return generatorImage_; }
    void setGeneratorImage(const PicturePtr& picture); // also clears the generator result
    PicturePtr maskedGeneratorImage() const { return maskedGeneratorImage_; }
    // A blank canvas of the generator size (writing 600 under a missing size key); null,
    // with a log line, when the stored size is not a usable picture size.
    PicturePtr createGeneratorImage();
    PicturePtr reserveImage() const { return reserveImage_; }
    void setReserveImage(const PicturePtr& picture) { reserveImage_ = picture; }
    PicturePtr generatorToEditImage() const { return generatorToEditImage_; }
    void setGeneratorToEditImage(const PicturePtr& picture); // keeps a copy
    CIImagePtr outputCIImage() const { return outputCIImage_; }
    void setOutputCIImage(const CIImagePtr& image) { outputCIImage_ = image; }
    // The image-filter composition in use (null for none); the document keeps it alive.
    QCCompositionPtr quartzComposition() const { return quartzComposition_; }
    void setQuartzComposition(const QCCompositionPtr& composition) { quartzComposition_ = composition; }
    QSizeF dpiFactor() const { return sourceDPI_; }
    void setDPIFactor(const QSizeF& factor) { sourceDPI_ = factor; }
    // The generator size the preferences hold now, (0, 0) for a missing key.
    QSizeF generatorSize() const;

    // --- mode and file identity
    bool bFilter() const { return bFilter_; }
    void setBFilter(bool filters) { bFilter_ = filters; }
    const DocumentHeader& filtersHeader() const { return filtersHeader_; }
    void pushFiltersHeader();
    void popFiltersHeader();
    void activateGeneratorHeader_save(bool save);
    void activateFiltersHeader();
    void initFiltersHeader() { filtersHeader_.clear(); }
    // While an Export runs the name never changes; otherwise, unless the window shows the
    // generators, every new name is mirrored into the filters header.
    void setFileName(const QString& path) override;
    QString lastFileType() const { return lastFileType_; }
    void setLastFileType(const QString& type) { lastFileType_ = type; }
    void changeTitle() {}
    void replaceTitleFromGenerator() {}
    // The current title of the document's window (empty without a window).
    QString windowTitle() const;
    void setWindowTitle(const QString& title);

    // --- live link (CEDocumentLiveLink.cpp)
    bool isLiveLink() const { return liveLink_; }
    void setLiveLink(bool liveLink) { liveLink_ = liveLink; }
    bool isLinkBack() const { return liveLink_; }
    // A linked document is named after the peer's picture and program (liveLinkTitle).
    QString displayName() const override;
    // The type name of a picture that came over the live link (not a type the program writes).
    static const QString liveLinkType;
    // Keeps `link` for the document's life, becomes its represented object (so the link ends
    // with the document), and starts without undo steps or edits.
    void initWithLiveLinkObject(LiveLink* link);
    // The document's link; null once it has ended.
    LiveLink* liveLinkObject() const { return link_.data(); }
    // A linked window's title: the peer's name for the picture, then its own in parentheses.
    static QString liveLinkTitle(const QString& sourceName, const QString& sourceApplicationName);
    // The Save of a linked document: the source picture, rendered with its frame, goes back
    // over the link as TIFF, and no file is written. When the peer has gone, the user is
    // told and offered Save As, after which the document is an ordinary one.
    bool sendLiveLinkEdit();

    // --- scripting (AppleScriptAdditional.cpp); each writes its log line
    void scriptGenerator(const QString& generatorName);
    void handleApplyFilterScriptCommand();
    // Closes the document, after the question about unsaved edits.
    void handleCloseScriptCommand();

    // --- reading (CEDocumentReading.cpp)
    // Every picture read is redrawn into a fresh bitmap at its pixel size (a vector picture at
    // four times its point size), which becomes the source and the reserve picture; the file's
    // pixels per point are kept as the DPI factor, for writing. A clip-art file is read with
    // its mask as transparency. On failure `error` says why.
    bool readFromData(const QByteArray& data, const QString& type, QString* error) override;
    bool readFromURL(const QString& path, const QString& type, QString* error) override;
    // Reads the file again, then has every window show the source picture again.
    bool revertToContentsOfURL(const QString& path, const QString& type, QString* error) override;

    // --- saving and export state (writing: CEDocumentSaving.cpp)
    // The five types the program writes, in the save panel's order: PDF, TIFF, GIF, JPEG, PNG.
    static QStringList writableTypes();
    // Save writes in place only when the document has a writable type and, while the
    // preference "Save must ask for a file" is on, has been written once; otherwise Save As.
    bool saveDocument() override;
    bool saveDocumentAs() override;
    // Writes a copy (possibly at another size) without renaming the document; the exporting
    // flag and the export size hold while the export runs.
    bool exportDocument() override;
    bool prepareSavePanel(SavePanel& panel, SaveOperation operation) override;
    // A successful write marks the document as written once and remembers the type; a write
    // from generator mode returns the document to its untitled generator state just after.
    bool writeToURL(const QString& path, const QString& type, SaveOperation operation, QString* error) override;
    // The file data of a type, with the export options stored for it.
    QByteArray dataRepresentationOfType(const QString& type, QString* error) override;
    // The encoder: the current picture rendered for export, laid on the background colour
    // when the options ask, given the resolution of the picture that was read, and encoded
    // as `type` with `options`. Empty, with `error` saying why, when nothing can be written.
    QByteArray dataRepresentationOfType(const QString& type, const QVariantMap& options, QString* error);
    // The picture as it is saved: a copy at its pixel size, one pixel per point, scaled to the
    // export size when one is set (`withFrame`); in generator mode the generator's picture.
    // Null without a window.
    PicturePtr renderImage(const PicturePtr& picture, bool withFrame);
    // Returns the document to its untitled generator state (after a write from generator mode).
    void scheduleEvent();
    bool isEditorSaved() const { return editorSaved_; }
    void setEditorSaved(bool saved) { editorSaved_ = saved; }
    QSizeF exportSize() const { return exportSize_; }
    void setExportSize(const QSizeF& size) { exportSize_ = size; }
    QSizeF exportShadowSize() const { return exportShadowSize_; }
    void setExportShadowSize(const QSizeF& size) { exportShadowSize_ = size; }
    bool isSaveAsExport() const { return saveAsExport_; }
    void setSaveAsExport(bool exporting) { saveAsExport_ = exporting; }
    // The save panel's export options, made at the document's first panel (null before).
    CExportAccViewController* exportAccView() const { return exportAccView_; }
    // The save panel's format position chosen last, shared by every document (0 to 4).
    static int recentExportIndex();
    static void setRecentExportIndex(int index, Preferences& preferences);

    // --- sharing (CEDocumentSharing.cpp)
    // The desktop's sharing services in the order the Share menu lists them.
    static QStringList sharingServiceNames();
    // Fills the Share menu with the services the desktop offers; nothing without a menu.
    void createSharingContentForMenu(QMenu* menu);
    // Hands the service of `item` the picture encoded as a JPEG export; false when there is
    // no service or no picture.
    bool sharingMenuItemAction(QAction* item);
    // The Share button's action: pops up the button's menu.
    void saveDocumentMenuShow(QWidget* sender);
    // Where the Share menu opens, relative to the button: 40 points above its top edge.
    static QPoint sharingMenuOrigin() { return QPoint(0, -40); }

    // --- mask and frame (CEDocumentMask.cpp)
    // Lays a mask or frame picture on the document (null takes it off; the prepared forms
    // then stay but are no longer drawn). A paintable frame is redrawn at its fitted size,
    // and the window learns its stretch; the tinted and engine forms and the drop shadow are
    // rebuilt. The frame flags must be set before.
    void setMaskImage(const PicturePtr& mask, const QString& name, int transformState = 0);
    // Rebuilds the prepared forms from `mask`: a border redrawn at its fitted size, tinted
    // with `tint` when it is valid (black takes the tint).
    void updateWithMaskImage(const PicturePtr& mask, const QColor& tint);
    PicturePtr maskImage() const { return maskImage_; }
    CIImagePtr maskCIImage() const { return maskCIImage_; }
    PicturePtr maskFilterImage() const { return maskFilterImage_; }
    CIImagePtr maskDropShadowCIImage() const { return maskDropShadowCIImage_; }
    QColor tintColor() const { return tintColor_; }
    // The stored name, else the mask picture's own name without folder and extension.
    QString maskName() const;
    QString maskFullName() const { return maskFullName_; }
    void setMaskFullName(const QString& name) { maskFullName_ = name; }
    // The frame's natural output size: the frame scaled so that its opening is as large as
    // the fitted part of the picture; empty when the opening has no area.
    QSizeF renderImageDestSize(IWindowController* controller) const;
    // The scale of the drop-shadow picture for a frame of `extent`: the width is tested first.
    static double dropShadowScale(const QSizeF& extent);
    int maskTransformState() const { return maskTransformState_; }
    void setMaskTransformState(int state) { maskTransformState_ = state; }
    bool frameIsVector() const { return frameIsVector_; }
    void setFrameIsVector(bool vector) { frameIsVector_ = vector; }
    bool maskIsFrame() const { return maskIsFrame_; }
    void setMaskIsFrame(bool frame) { maskIsFrame_ = frame; }
    bool frameIsBorder() const { return frameIsBorder_; }
    void setFrameIsBorder(bool border) { frameIsBorder_ = border; }
    double borderInset() const { return borderInset_; }
    void setBorderInset(double inset) { borderInset_ = inset; }
    bool borderDropShadow() const { return borderDropShadow_; }
    void setBorderDropShadow(bool shadow) { borderDropShadow_ = shadow; }

protected:
    Preferences& preferences() const { return preferences_; }

private:
    void init();
    // Makes a picture that was read the source and reserve picture, redrawn at its pixel size.
    bool takeReadPicture(const PicturePtr& picture, QString* error);
    void documentDidRevertInWindows();

    Preferences& preferences_;
    std::vector<std::unique_ptr<IWindowController>> windowControllers_;

    PicturePtr image_;
    CIImagePtr imageCI_;
    PicturePtr filterImage_;
    CIImagePtr outputCIImage_;
    QCCompositionPtr quartzComposition_;
    PicturePtr generatorImage_;
    PicturePtr maskedGeneratorImage_;
    PicturePtr generatorToEditImage_;
    PicturePtr reserveImage_;

    // The frame composed round a copy of the picture, for renderImage; null when the
    // frame cannot be drawn.
    PicturePtr renderFramed(const PicturePtr& picture);
    void makeDropShadow();

    PicturePtr maskImage_;
    CIImagePtr maskCIImage_;
    PicturePtr maskFilterImage_;
    CIImagePtr maskDropShadowCIImage_;
    QString maskName_;
    QString maskFullName_;
    QColor tintColor_;
    int maskTransformState_ = 0;
    bool frameIsVector_ = false;
    bool maskIsFrame_ = false;
    bool frameIsBorder_ = false;
    double borderInset_ = 0;
    bool borderDropShadow_ = false;

    bool bFilter_ = false;
    bool editorSaved_ = false;
    bool liveLink_ = false;
    QPointer<LiveLink> link_;
    QString liveLinkName_; // the display name while linked
    QSizeF sourceDPI_{1, 1};
    QSizeF exportSize_{0, 0};
    QSizeF exportShadowSize_{0, 0};
    bool saveAsExport_ = false;
    DocumentHeader filtersHeader_;
    QString lastFileType_;
    CExportAccViewController* exportAccView_ = nullptr; // a child of the document
};
