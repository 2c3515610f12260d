// The picture pop-up of an image well: layout, placement, thumbnails, the pick and closing.
#include "CIFPopUpImageController.h"

#include "CIFBorderlessWindow.h"
#include "CIFColoredView.h"
#include "CIFPopUpImageView.h"
#include "PictureDrawing.h"
#include "ui_ImagePicker.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int labelHeight = 18;

} // namespace

// The anchor is in screen coordinates. The window can be placed only after the constructor has
// laid it out, as the placement uses its final size. The returned controller belongs to the window
// and is gone once that closes, so callers must not keep the pointer beyond that.
CIFPopUpImageController* CIFPopUpImageController::showWindowFromPoint(QPoint anchor, CIFPopUpImageView* well)
{
    if (!well)
        return nullptr;
    auto* controller = new CIFPopUpImageController(well);
    controller->positionFromPoint(anchor);
    controller->window()->setMoveable(false);
    controller->window()->show();
    controller->window()->activateWindow();
    return controller;
}

CIFPopUpImageController::CIFPopUpImageController(CIFPopUpImageView* well)
    : popupImageView_(well)
{
    window_ = new CIFBorderlessWindow(well);
    // The window owns its controller; both go when the window closes.
    window_->setAttribute(Qt::WA_DeleteOnClose);
    // As the window's child, the controller is deleted along with it.
    setParent(window_);
    connect(window_, &CIFBorderlessWindow::resignedActive, this, &CIFPopUpImageController::fadeOutAndClose);
    if (well) {
        wellWindow_ = well->window();
        // The filter watches for the close event of the window that holds the well, so the pop-up
        // does not outlast it.
        wellWindow_->installEventFilter(this);
        connect(well, &QObject::destroyed, this, &CIFPopUpImageController::parentWindowWillClose);
    }
    // Where the window manager does not make the pop-up the active window, a press anywhere
    // else in the program, or the program losing the focus, still ends it.
    qApp->installEventFilter(this);
    // Any state but active, such as hidden or suspended, ends the pop-up. With this controller as
    // context, the connection goes when the controller does.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            fadeOutAndClose();
    });

    // The parts come from the interface file "ImagePicker"; the window is its top widget.
    ui_ = std::make_unique<Ui::ImagePicker>();
    ui_->setupUi(window_);
    coloredBox_ = ui_->coloredBox;
    label_recentIcons_ = ui_->label_recentIcons;
    gridScroller_ = ui_->imageGridScrollView;
    // Lets the coloured box behind the scroller show through between the pictures; the grid paints
    // no background by default either.
    gridScroller_->viewport()->setAutoFillBackground(false);
    imageGridView_ = ui_->imageGridView;
    menuItemView_ = ui_->menuItemView;
    commands_ = new QMenu(window_);
    commands_->addAction(ui_->chooseIconAction);
    connect(ui_->chooseIconAction, &QAction::triggered, this, &CIFPopUpImageController::chooseIcon);
    // Comes last because it uses the box, label, grid, menu view and commands set above.
    windowDidLoad();
}

CIFPopUpImageController::~CIFPopUpImageController()
{
    // The application's filter sees the events of the whole program, so it is taken off before the
    // members it reads are destroyed.
    qApp->removeEventFilter(this);
    if (wellWindow_)
        wellWindow_->removeEventFilter(this);
}

// Fills the parts from the well and connects the two views to this controller. Each view calls
// back as soon as its delegate or menu is set, so the parts and the well pointer must already be
// in place.
void CIFPopUpImageController::windowDidLoad()
{
    imageGridView_->setImageSize(QSizeF(30, 30));
    coloredBox_->setColor(window_->palette().color(QPalette::Window));
    if (popupImageView_) {
        label_recentIcons_->setText(popupImageView_->title());
        popupImageView_->setMaxSize(QSizeF(CIFPopUpImageView::popUpMaxSide, CIFPopUpImageView::popUpMaxSide));
    }
    window_->resize(windowWidth, labelHeight);
    imageGridView_->setDelegate(this);
    menuItemView_->resize(windowWidth - 2, 0);
    // The delegate must be set before the menu: setMenu() calls menuItemViewDidChangeMenu(), which
    // fits the height. The single command makes that 19 × 1 − 2 = 17 points instead of the 0 set
    // above.
    menuItemView_->setDelegate(this);
    menuItemView_->setMenu(commands_);
    layOut();
    currentHoveredIndex_ = -1;
}

// Works from the top down: label, grid, then commands. The grid's height follows from its width,
// so it is laid out before the window is sized. The command list's height is taken as it is, so it
// must have been fitted earlier.
void CIFPopUpImageController::layOut()
{
    // The parts sit inside the box's hairline edge. The grid shows at most visibleRows rows;
    // more scroll, and the scroll bar takes its room.
    const int inner = windowWidth - 2;
    // The frame's height of 0 has no effect, as the grid works out its own.
    imageGridView_->setFrame(QRect(0, 0, inner, 0));
    const double pitch = imageGridView_->imageSize().height() + imageGridView_->padding().height();
    // Follows the grid's own height formula, so the last visible row keeps the padding below it.
    // With 30-point pictures and padding 3, each row adds 33 points and the end adds 3.
    const int visibleHeight = int(pitch * visibleRows + imageGridView_->padding().height());
    int gridHeight = imageGridView_->height();
    if (gridHeight > visibleHeight) {
        const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The second layout uses the width left beside the scroll bar, so columns and padding may
        // change; the visible height stays as worked out for the full width.
        imageGridView_->setFrame(QRect(0, 0, inner - bar, 0));
        gridHeight = visibleHeight;
    }
    // An empty grid may come out with no height; the scroller still gets one point.
    gridHeight = std::max(gridHeight, 1);
    const int menuHeight = menuItemView_->height();
    const int height = labelHeight + gridHeight + menuHeight;
    window_->resize(windowWidth, height);
    coloredBox_->setGeometry(0, 0, windowWidth, height);
    label_recentIcons_->setGeometry(1, 0, inner, labelHeight);
    gridScroller_->setGeometry(1, labelHeight, inner, gridHeight);
    // The command list sits on the window's bottom edge, one point above it.
    menuItemView_->setGeometry(1, height - 1 - menuHeight, inner, menuHeight);
}

// The window's top right corner goes to the anchor, then is moved to fit. With a visible area of
// 1000 × 800 at the origin and a size of 200 × 300, anchor (900, 600) gives x = 700, and y = 600
// would end at 900, so y becomes 500. Anchor (150, 100) gives x = −50, which becomes 0.
QRect CIFPopUpImageController::frameForPoint(QPoint anchor, QSize size, const QRect& visible)
{
    int x = anchor.x() - size.width();
    if (visible.x() > x)
        x = visible.x();
    else if (anchor.x() > visible.x() + visible.width())
        x = visible.x() + visible.width() - size.width();
    int y = anchor.y();
    if (y + size.height() > visible.y() + visible.height())
        y = visible.y() + visible.height() - size.height();
    return QRect(QPoint(x, y), size);
}

void CIFPopUpImageController::positionFromPoint(QPoint anchor)
{
    // screenAt() is null for a point outside all screens; the well's own screen then serves.
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen && popupImageView_)
        screen = popupImageView_->screen();
    const QRect visible = screen ? screen->availableGeometry() : QRect(0, 0, 0, 0);
    window_->move(frameForPoint(anchor, window_->size(), visible).topLeft());
}

QList<PicturePtr> CIFPopUpImageController::recentPictures() const
{
    return popupImageView_ ? popupImageView_->fullImages() : QList<PicturePtr>();
}

QList<PicturePtr> CIFPopUpImageController::recentSmallIcons() const
{
    return popupImageView_ ? popupImageView_->smallImages() : QList<PicturePtr>();
}

int CIFPopUpImageController::numberOfImagesInImageGridView(CIFImageGridView*)
{
    return popupImageView_ ? popupImageView_->imagesCount() : 0;
}

PicturePtr CIFPopUpImageController::imageGridViewImageAtIndex(CIFImageGridView*, int index)
{
    const QList<PicturePtr> thumbnails = recentSmallIcons();
    // The count comes from imagesCount() but the pictures from smallImages(), so an index can lie
    // past the thumbnails; it then gets a plain grey square.
    if (index < 0 || index >= thumbnails.size())
        return PictureDrawing::paintedPicture(QSizeF(32, 32), [](QPainter& painter) {
            painter.fillRect(QRectF(0, 0, 32, 32), Qt::lightGray);
        });
    const PicturePtr& thumbnail = thumbnails[index];
    const QSizeF size = thumbnail->size();
    // The hover tint and border are painted into the picture itself, so a change of hover shows
    // only when the grid asks for the picture again.
    const bool hovered = index == currentHoveredIndex_;
    return PictureDrawing::paintedPicture(size, [&](QPainter& painter) {
        const QRectF bounds(QPointF(0, 0), size);
        PictureDrawing::drawInWidgetRect(painter, thumbnail, bounds);
        if (hovered)
            painter.fillRect(bounds, QColor::fromRgbF(0, 0, 1, 0.3f));
        painter.setPen(QPen(hovered ? Qt::blue : Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half a point so that the one-point line lies wholly inside the picture and
        // is not cut in half at its edge.
        painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

void CIFPopUpImageController::imageGridViewCursorIsHoveringImageAtIndex(CIFImageGridView* grid, int index)
{
    const int old = currentHoveredIndex_;
    currentHoveredIndex_ = index;
    grid->setNeedsDisplayOfImageAtIndex(old);
    grid->setNeedsDisplayOfImageAtIndex(index);
}

// The index chosen among the thumbnails is used in the list of full pictures, so both lists must
// keep the same order. The well's delegate gets the picture before edited() is emitted. With a
// disabled well the pick is ignored and the pop-up stays open; an index past the full pictures
// reports nothing but still closes it.
void CIFPopUpImageController::imageGridViewSelectionDidChange(CIFImageGridView* grid)
{
    CIFPopUpImageView* well = popupImageView_;
    if (!well || !well->isWellEnabled())
        return;
    const int index = grid->selectedIndex();
    const QList<PicturePtr>& pictures = well->fullImages();
    if (index >= 0 && index < pictures.size()) {
        if (CIFPopUpImageViewDelegate* delegate = well->delegate())
            delegate->imageViewWithImagePicker(well, pictures[index]);
        emit well->edited();
    }
    fadeOutAndClose();
}

void CIFPopUpImageController::chooseIcon()
{
    if (popupImageView_)
        popupImageView_->showImagePicker();
    fadeOutAndClose();
}

void CIFPopUpImageController::clearRecentPictures()
{
    // The pictures are the well's; here the grid is only laid out again from the well's present
    // count.
    imageGridView_->reloadData();
}

void CIFPopUpImageController::fadeOutAndClose()
{
    window_->fadeOutAndClose();
}

// Closes at once, without the fade, as the well or its window is going away.
void CIFPopUpImageController::parentWindowWillClose()
{
    window_->close();
}

void CIFPopUpImageController::menuItemViewDidChangeMenu(CIFMenuItemView* view)
{
    // The old height is kept so that the whole pop-up is laid out again only when the number of
    // rows has really changed it.
    const int old = view->height();
    view->sizeToFit();
    if (view->height() != old)
        layOut();
}

bool CIFPopUpImageController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wellWindow_ && event->type() == QEvent::Close)
        parentWindowWillClose();
    else if (event->type() == QEvent::MouseButtonPress)
        if (auto* pressed = qobject_cast<QWidget*>(watched); pressed && pressed->window() != window_)
            fadeOutAndClose();
    // The base class does not consume the event, so the press that ends the pop-up still reaches
    // its target.
    return QObject::eventFilter(watched, event);
}
