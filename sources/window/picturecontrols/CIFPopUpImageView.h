#pragma once

#include "CIFImageWellDataSource.h"

#include "graphics/Picture.h"

#include <QByteArray>
#include <QFrame>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>

class CIFPopUpImageController;
class CIFPopUpImageView;
class QMimeData;

// What an image well tells about its picture. Every operation is optional: the defaults answer
// "not handled" (false), and the well then tries the next form or does nothing.
class CIFPopUpImageViewDelegate {
public:
    virtual ~CIFPopUpImageViewDelegate() = default;
    // The well's picture changed to `image` (possibly null): after a drop, paste or open-panel
    // choice when the data form below is not handled, and after a pick in the pop-up.
    virtual bool imageViewWithImagePicker(CIFPopUpImageView* well, const PicturePtr& image);
    // The same change as file data (possibly empty), preferred over the picture form.
    virtual bool imageViewWithImagePicker(CIFPopUpImageView* well, const QByteArray& data);
    // cut() has copied the well's picture.
    virtual bool deleteInImageViewWithImagePicker(CIFPopUpImageView* well);
};

// The image well of one picture input of the current effect. It shows its picture (a
// "Gradient" well as a strip, a "Shading" well as a sphere), a pop-up triangle in its lower
// right corner, and opens the picture pop-up on a click. It takes pictures dropped on it,
// pasted into it or chosen in an open panel, always through the limits of opened files (a
// picture that cannot be read or is too large is refused with a message and the well keeps
// its picture), scaled down to maxSize when larger; it copies its picture to the clipboard.
//
// The well sends its action (the signal edited()) after every picture the user gives it: a
// pick in the pop-up, a drop, a paste and an open-panel choice. setImage() sends nothing.
// Main thread only.
class CIFPopUpImageView : public QFrame, public CIFPopUpImageViewDelegate {
    Q_OBJECT
public:
    static inline const QString gradientType = QStringLiteral("Gradient");
    static inline const QString shadingType = QStringLiteral("Shading");

    explicit CIFPopUpImageView(QWidget* parent = nullptr);
    ~CIFPopUpImageView() override;

    // --- The picture ---
    PicturePtr image() const { return image_; }
    // Shows `image` (null empties the well); tells nobody.
    void setImage(const PicturePtr& image);

    // --- Set up by the panel that makes the well ---
    // Not owned. The panel makes each well its own delegate (setDelegate(well)).
    CIFPopUpImageViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CIFPopUpImageViewDelegate* delegate) { delegate_ = delegate; }
    // The pop-up's label; "Title" while none is set.
    QString title() const;
    void setTitle(const QString& title) { title_ = title; }
    // gradientType, shadingType or empty for the other picture inputs.
    QString type() const { return type_; }
    void setType(const QString& type);
    // The input the well names: an input key (also kept as the property "representedObject",
    // which the window's handlers read).
    QVariant controlParameterKey() const { return property("representedObject"); }
    void setControlParameterKey(const QVariant& key) { setProperty("representedObject", key); }
    // The picture list; set once, right after creation (the lists are cached on first use).
    const CIFImageWellDataSource& dataSource() const { return dataSource_; }
    void setDataSource(CIFImageWellDataSource dataSource) { dataSource_ = std::move(dataSource); }

    // Largest picture taken by drop, paste or open panel; 0 in a dimension sets no limit
    // there. 0 × 0 after creation; the pop-up sets 256 × 256 when it opens.
    QSizeF maxSize() const { return maxSize_; }
    void setMaxSize(const QSizeF& size) { maxSize_ = size; }

    // The well's own enabled flag (Qt's enabled state is left alone): NO after creation, YES
    // once the pop-up has been opened. A pick in the pop-up counts only while it is on, and
    // "Gradient" thumbnails are drawn at 0.6 opacity while it is off. A change drops the
    // cached thumbnails.
    bool isWellEnabled() const { return wellEnabled_; }
    void setWellEnabled(bool enabled);

    // --- The picture list ---
    // The number of names the list gives, asked anew at every call (0 without a names operation).
    int imagesCount() const;
    // The list's pictures, names without a picture left out; built on first use, kept.
    const QList<PicturePtr>& fullImages();
    // Thumbnails of at most 30 × 30 of fullImages; built on first use, kept until the
    // enabled flag changes.
    const QList<PicturePtr>& smallImages();

    // --- Commands ---
    // Opens the picture pop-up below the well; the well's flag is then on.
    CIFPopUpImageController* showPopUp();
    // Runs the open panel ("Select Image") for a picture file.
    void showImagePicker();
    // What the well does with the file chosen in the open panel; an empty path is a cancel.
    void openPanelDidEnd(const QString& path);
    void copy();
    void cut();
    void paste();
    // What the well does with dropped data.
    bool concludeDragOperation(const QMimeData& data);

    bool isHovered() const { return hovered_; }

    // The well answers the picture form itself: the given well takes the picture.
    using CIFPopUpImageViewDelegate::imageViewWithImagePicker;
    bool imageViewWithImagePicker(CIFPopUpImageView* well, const PicturePtr& image) override;

    // The open panel in use: shows a file chooser over `parent` and calls `done` with the
    // chosen path, or an empty one on cancel. Tests put their own in place; an empty runner
    // restores the file dialog.
    using OpenPanelRunner = std::function<void(QWidget* parent, std::function<void(const QString& path)> done)>;
    static void setOpenPanelRunner(OpenPanelRunner runner);

    // The thumbnail side and the size the pop-up gives wells.
    static constexpr int thumbnailSide = 30;
    static constexpr double popUpMaxSide = 256;

signals:
    // The well's action: the user gave the well a picture.
    void edited();
    // A picture was refused (cannot be read, too large); the message is also shown.
    void pictureRefused(const QString& message);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A picture the user gave, with the file data that goes with it.
    void takePicture(PicturePtr picture, QByteArray data);
    void notify(const PicturePtr& picture, const QByteArray& data);
    void refuse(const QString& message);
    bool isOverSize(const PicturePtr& picture) const;

    PicturePtr image_;
    CIFPopUpImageViewDelegate* delegate_ = nullptr;
    QString title_;
    QString type_;
    QSizeF maxSize_ { 0, 0 };
    bool wellEnabled_ = false;
    bool hovered_ = false;
    CIFImageWellDataSource dataSource_;
    bool fullImagesBuilt_ = false;
    bool smallImagesBuilt_ = false;
    QList<PicturePtr> fullImages_;
    QList<PicturePtr> smallImages_;
};
