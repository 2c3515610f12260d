#pragma once

#include "CIFImageGridView.h"
#include "CIFMenuItemView.h"

#include "graphics/Picture.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>

class CIFBorderlessWindow;
class CIFColoredView;
class CIFPopUpImageView;
class QLabel;
class QMenu;
class QScrollArea;
namespace Ui {
class ImagePicker;
}

// One opening of an image well's picture pop-up: a borderless window hanging below the well,
// its right edge on the well's, with the well's title, its pictures as a grid of 30 × 30
// thumbnails and a list of commands. A pick makes the picture the well's, sends the well's
// action and fades the pop-up out; so does losing activation. The pop-up closes at once when
// the well's window closes or the well goes away. The window owns its controller and both are
// deleted when the window closes. Main thread only.
class CIFPopUpImageController : public QObject, public CIFImageGridViewDelegate, public CIFMenuItemViewDelegate {
    Q_OBJECT
public:
    // Opens a new pop-up for `well` with its top right corner at `anchor` (global coordinates).
    static CIFPopUpImageController* showWindowFromPoint(QPoint anchor, CIFPopUpImageView* well);

    // Makes and lays out the pop-up window for `well` (not shown yet).
    explicit CIFPopUpImageController(CIFPopUpImageView* well);
    ~CIFPopUpImageController() override;

    CIFBorderlessWindow* window() const { return window_; }
    CIFPopUpImageView* popupImageView() const { return popupImageView_; }
    CIFImageGridView* imageGridView() const { return imageGridView_; }
    CIFColoredView* coloredBox() const { return coloredBox_; }
    CIFMenuItemView* menuItemView() const { return menuItemView_; }
    QLabel* labelRecentIcons() const { return label_recentIcons_; }
    int currentHoveredIndex() const { return currentHoveredIndex_; }

    // Places the window with its top right corner at `anchor`, kept on the screen.
    void positionFromPoint(QPoint anchor);
    // The pop-up's frame of `size` for `anchor` on a screen whose free area is `visible`: right
    // edge on the anchor, top on it; moved right to the free area's left edge, left when the
    // anchor lies past its right edge, and up to rest on its bottom. No limit at the top.
    static QRect frameForPoint(QPoint anchor, QSize size, const QRect& visible);

    // The well's pictures and thumbnails.
    QList<PicturePtr> recentPictures() const;
    QList<PicturePtr> recentSmallIcons() const;

    // --- Grid ---
    int numberOfImagesInImageGridView(CIFImageGridView* grid) override;
    // The thumbnail framed (white, blue on the hovered cell), or a light grey placeholder for a
    // name whose picture could not be made.
    PicturePtr imageGridViewImageAtIndex(CIFImageGridView* grid, int index) override;
    void imageGridViewCursorIsHoveringImageAtIndex(CIFImageGridView* grid, int index) override;
    // The pick: ignored while the well's flag is off, else the picture goes to the well, the
    // well sends its action and the pop-up fades out.
    void imageGridViewSelectionDidChange(CIFImageGridView* grid) override;

    // --- Commands ---
    // Runs the well's open panel and fades out.
    void chooseIcon();
    // There is no list of recent pictures on this platform: the grid is shown again.
    void clearRecentPictures();
    void fadeOutAndClose();
    // The well's window is closing: the pop-up closes at once.
    void parentWindowWillClose();

    // --- Command list ---
    void menuItemViewDidChangeMenu(CIFMenuItemView* view) override;

    // Width of the pop-up window and the most rows of thumbnails shown without scrolling.
    static constexpr int windowWidth = 200;
    static constexpr int visibleRows = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowDidLoad();
    void layOut();

    QPointer<CIFPopUpImageView> popupImageView_;
    CIFBorderlessWindow* window_ = nullptr;
    std::unique_ptr<Ui::ImagePicker> ui_;
    CIFColoredView* coloredBox_ = nullptr;
    QLabel* label_recentIcons_ = nullptr;
    QScrollArea* gridScroller_ = nullptr;
    CIFImageGridView* imageGridView_ = nullptr;
    CIFMenuItemView* menuItemView_ = nullptr;
    QMenu* commands_ = nullptr;
    QPointer<QWidget> wellWindow_;
    int currentHoveredIndex_ = -1;
};
