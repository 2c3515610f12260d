/*
 * Shows a folder of masks or frames as a grid of thumbnails inside a scroll area. setup() turns
 * file names into cells, then fixes the grid and the widget's size; later resizes of the enclosing
 * view arrive through the event filter and change only the number of columns. Cells lie in one
 * row-by-row list, and painting, clicks and tooltips all find them through cellAt(), with
 * cellFrameAtRow() and getRow() as opposite conversions between positions and points. The widget
 * must already have its parent when setup() runs, since the filter and the scroll bar test depend
 * on it.
 */
#include "CEPictCatalog.h"

#include "CIFContentLibrary.h"
#include "CIFMain.h"
#include "FrameCompositing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Thumbnails are registered among the named pictures under a prefix of their own, so that
// a catalog name can never stand for a picture of the interface.
const QString thumbnailPrefix = QStringLiteral("CEPictCatalog:");

// The optional tells a folder not yet asked for from one that is known, so the path is fetched
// once and kept until the reset for tests.
std::optional<QString>& keptMaskFolder()
{
    static std::optional<QString> folder;
    return folder;
}

std::optional<QString>& keptBordersFolder()
{
    static std::optional<QString> folder;
    return folder;
}

// The extensions of the picture files the catalog shows: every bitmap format Qt reads, then PDF.
const QStringList& pictureFileTypes()
{
    static const QStringList types = [] {
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            list << QString::fromLatin1(format).toLower();
        list << QStringLiteral("pdf");
        return list;
    }();
    return types;
}

// Every file below the folder, as a path relative to it, in the listing order of the program.
QStringList relativeFilePaths(const QString& folder)
{
    QStringList paths;
    const QDir root(folder);
    // A folder that does not exist gives an empty list, and so an empty catalog.
    if (!root.exists())
        return paths;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << root.relativeFilePath(it.next());
    // The directory iterator promises no order, so the sorting is what keeps the cells in the same
    // places from run to run.
    std::sort(paths.begin(), paths.end(), CIFContentLibrary::naturalLessThan);
    return paths;
}

QString withExtension(const QString& path, const QString& extension)
{
    // Only the last extension is replaced, and the subfolder is kept: "a/b.c.png" with "jpg"
    // becomes "a/b.c.jpg". A bare file name gets no "./" in front.
    const QFileInfo info(path);
    const QString folder = info.path() == QLatin1String(".") ? QString() : info.path() + QLatin1Char('/');
    return folder + info.completeBaseName() + QLatin1Char('.') + extension;
}

} // namespace

CEPictCatalog::CEPictCatalog(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    sizeToCells();
}

QString CEPictCatalog::maskFolder()
{
    if (!keptMaskFolder())
        keptMaskFolder() = CIFMain::sharedMaskPath();
    return *keptMaskFolder();
}

QString CEPictCatalog::bordersFolder()
{
    if (!keptBordersFolder())
        keptBordersFolder() = CIFMain::sharedBordersPath();
    return *keptBordersFolder();
}

QString CEPictCatalog::maskFramesFolder()
{
    return QDir(CIFMain::sharedContentLibraryPath()).filePath(QStringLiteral("MaskFrames"));
}

void CEPictCatalog::forgetFoldersForTesting()
{
    keptMaskFolder().reset();
    keptBordersFolder().reset();
}

QScrollArea* CEPictCatalog::scrollView() const
{
    // The catalog lies in the scroll view's viewport.
    QWidget* viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

QWidget* CEPictCatalog::enclosingView() const
{
    return parentWidget();
}

void CEPictCatalog::watchEnclosingView()
{
    // Called at each setup(), so the filter moves along when the catalog has been put into another
    // view. The early return keeps the present filter when nothing has changed.
    QWidget* view = enclosingView();
    if (view == watched_)
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = view;
    if (view)
        view->installEventFilter(this);
}

// Tag 101 shows the mask frames; tag 100, or an empty folder, shows the masks; otherwise the
// folder given is shown and its last part becomes the category. Given file names replace the
// listing of the folder but pass the same checks. The new cells replace the old ones only at the
// end, while the selected position is left alone.
void CEPictCatalog::setup(const QString& folder, int tag, const std::optional<QStringList>& fileNames)
{
    watchEnclosingView();
    QString shown, thumbnails, category;
    if (tag == 101) {
        shown = QDir(maskFramesFolder()).filePath(QStringLiteral("Images"));
        thumbnails = QDir(maskFramesFolder()).filePath(QStringLiteral("Thumbnails"));
    } else if (tag == 100 || folder.isEmpty()) {
        shown = QDir(maskFolder()).filePath(QStringLiteral("Images"));
        thumbnails = QDir(maskFolder()).filePath(QStringLiteral("Thumbnails"));
    } else {
        shown = folder;
        category = QFileInfo(folder).fileName();
        // The thumbnails lie in a tree beside the pictures: for "/x/Images/Wood" this gives
        // "/x/Thumbnails/Wood".
        thumbnails = QDir(QDir::cleanPath(folder + QStringLiteral("/../..")))
                         .filePath(QStringLiteral("Thumbnails/") + category);
    }
    const QStringList entries = fileNames ? *fileNames : relativeFilePaths(shown);

    // Overlay scrollers take no room of their own, so the cells keep further apart.
    bool overlay = false;
    if (QScrollArea* area = scrollView())
        overlay
            = area->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, area->verticalScrollBar());
    spacing_ = overlay ? QSizeF(10, 2) : QSizeF(2, 2);

    const std::optional<QVariantMap> descriptions = getBordersDesc();
    const QDir shownDir(shown), thumbnailDir(thumbnails);
    std::vector<Cell> kept;
    for (const QString& entry : entries) {
        // Names come from a property list too: only paths that stay below the folder.
        if (!CIFContentLibrary::isSafeRelativePath(entry))
            continue;
        const QString name = category.isEmpty() ? entry : category + QLatin1Char('/') + entry;
        // A picture registered by an earlier setup() is used again without touching the disk. The
        // category is part of the name, so files of the same name in two categories do not share a
        // thumbnail.
        PicturePtr picture = Picture::imageNamed(thumbnailPrefix + name);
        if (!picture) {
            if (!pictureFileTypes().contains(QFileInfo(entry).suffix().toLower()))
                continue;
            const QString thumbnail = withExtension(entry, QStringLiteral("jpg"));
            const QString thumbnailPath = thumbnailDir.filePath(thumbnail);
            picture = Picture::fromFile(
                QFileInfo(thumbnailPath).isFile() ? thumbnailPath : shownDir.filePath(thumbnail));
            // Entries without a loadable picture are left out, so the grid has no holes and the
            // count below matches the cells.
            if (!picture)
                continue;
            picture->setName(thumbnailPrefix + name);
        }
        const QString base = QFileInfo(entry).completeBaseName();
        const QString title = descriptions
            ? descriptions->value(base).toMap().value(QStringLiteral("title")).toString()
            : QString();
        kept.push_back({ picture, name, title.isEmpty() ? base : title });
    }
    countImages_ = qint64(kept.size());
    cells_ = std::move(kept);
    fitSize();
    update();
}

void CEPictCatalog::renewRows(int rows, int columns)
{
    // At least one column is kept because other methods divide by or multiply with this number.
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 1);
}

void CEPictCatalog::sizeToCells()
{
    // There is one gap fewer than there are cells. The 9.5 and 7.5 cover the 4.5 and 2.5 before
    // the first cell and leave 5 after the last, enough for the further shift in paintEvent().
    // Rounding up keeps a fraction from being cut off.
    const double width = columns_ * cellWidth + std::max(columns_ - 1, 0) * spacing_.width() + 9.5;
    const double height = rows_ * cellHeight + std::max(rows_ - 1, 0) * spacing_.height() + 7.5;
    resize(int(std::ceil(width)), int(std::ceil(height)));
}

void CEPictCatalog::fitSize()
{
    // A fresh catalog starts with two columns, and an odd last picture gets a row of its own: 7
    // pictures give 4 rows.
    renewRows(int((countImages_ + 1) / 2), 2);
    sizeToCells();
}

// Chooses the columns for a new width in steps of 77. A remainder up to the threshold is ignored,
// a larger one adds a column, and the threshold is higher while growing. At 265 the remainder is
// 34, which gives 3 columns when growing but 4 when shrinking. In a live resize, shrinking never
// adds a column and growing never removes one, so the grid does not flicker between two layouts.
double CEPictCatalog::fitMatrixWithSize(double width, double oldWidth, bool liveResize)
{
    const int n = int(width / 77);
    const double remainder = width - 77.0 * n;
    const double threshold = width > oldWidth ? 38.5 : 30.8;
    int columns = std::max(n != 0 && remainder <= threshold ? n : n + 1, 1);
    if (liveResize)
        columns = oldWidth > width ? std::min(columns, columns_) : std::max(columns, columns_);
    if (columns != columns_)
        renewRows(int((columns + countImages_ - 1) / columns), columns);
    sizeToCells();
    return width;
}

QRectF CEPictCatalog::cellFrameAtRow(int row, int column) const
{
    return QRectF(column * (cellWidth + spacing_.width()) + 4.5, row * (cellHeight + spacing_.height()) + 2.5,
        cellWidth, cellHeight);
}

bool CEPictCatalog::getRow(int* row, int* column, const QPointF& point) const
{
    const QPointF p = point - QPointF(4.5, 2.5);
    // Tested before the division, because conversion to int cuts towards zero and a point just
    // outside would otherwise count as the first row or column.
    if (p.x() < 0 || p.y() < 0)
        return false;
    const int c = int(p.x() / (cellWidth + spacing_.width()));
    const int r = int(p.y() / (cellHeight + spacing_.height()));
    if (c >= columns_ || r >= rows_)
        return false;
    // Between cells is no cell.
    if (p.x() - c * (cellWidth + spacing_.width()) >= cellWidth
        || p.y() - r * (cellHeight + spacing_.height()) >= cellHeight)
        return false;
    if (row)
        *row = r;
    if (column)
        *column = c;
    return true;
}

const CEPictCatalog::Cell* CEPictCatalog::cellAt(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return nullptr;
    // The last row may be partly filled, so a position inside the grid can still have no cell;
    // callers must expect null.
    const size_t index = size_t(row) * size_t(columns_) + size_t(column);
    return index < cells_.size() ? &cells_[index] : nullptr;
}

PicturePtr CEPictCatalog::cellImage(int row, int column) const
{
    const Cell* cell = cellAt(row, column);
    return cell ? cell->picture : nullptr;
}

QString CEPictCatalog::cellImageName(int row, int column) const
{
    const Cell* cell = cellAt(row, column);
    return cell ? cell->name : QString();
}

QString CEPictCatalog::cellToolTip(int row, int column) const
{
    const Cell* cell = cellAt(row, column);
    return cell ? cell->toolTip : QString();
}

void CEPictCatalog::selectCell(int row, int column)
{
    // Negative values become 0. A position without a cell is accepted and simply shows no ring. No
    // signal is sent, so selecting from code does not look like a click.
    selectedRow_ = std::max(row, 0);
    selectedColumn_ = std::max(column, 0);
    update();
}

void CEPictCatalog::scrollCellToVisible(int row, int column)
{
    if (QScrollArea* area = scrollView()) {
        const QRectF frame = cellFrameAtRow(row, column);
        // The margins are half a cell plus 6, so the whole cell comes into view with a little room
        // around it, not just its centre.
        area->ensureVisible(int(frame.center().x()), int(frame.center().y()), int(frame.width() / 2) + 6,
            int(frame.height() / 2) + 6);
    }
}

void CEPictCatalog::setFocused(bool focused)
{
    bFocused_ = focused;
    update();
}

void CEPictCatalog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fetched once for each paint rather than for each cell; without it the thumbnails are drawn
    // on the bare background.
    const PicturePtr backdrop = Picture::imageNamed(QStringLiteral("masks_plashka"));
    const QImage backdropImage = backdrop ? backdrop->renderedImage() : QImage();
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const Cell* cell = cellAt(row, column);
            if (!cell || !cell->picture)
                continue;
            // The cell draws in its frame moved once more by (4.5, 2.5).
            const QRectF frame = cellFrameAtRow(row, column).translated(4.5, 2.5);
            if (!backdropImage.isNull())
                painter.drawImage(QPointF(std::ceil(frame.x()), std::ceil(frame.y())), backdropImage);
            const QRectF area(
                std::ceil(frame.x() + 5), frame.y() + 6, frame.width() - 10, frame.height() - 12);
            const QImage thumbnail = cell->picture->renderedImage();
            if (!thumbnail.isNull()) {
                // Scaled down proportionally, centred, never enlarged.
                QSizeF size = QSizeF(thumbnail.size());
                if (size.width() > area.width() || size.height() > area.height())
                    size.scale(area.size(), Qt::KeepAspectRatio);
                const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
                painter.drawImage(target, thumbnail);
            }
            // The ring comes after the thumbnail so that it lies on top. Save and restore keep its
            // pen and antialiasing from the cells that follow.
            if (row == selectedRow_ && column == selectedColumn_) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                const QColor ring = bFocused_ ? palette().color(QPalette::Active, QPalette::Highlight)
                                              : palette().color(QPalette::Disabled, QPalette::Text);
                painter.setPen(QPen(ring, 3));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(frame.adjusted(1, 2, -1, -2), 5, 5);
                painter.restore();
            }
        }
    }
}

void CEPictCatalog::mousePressEvent(QMouseEvent* event)
{
    int row = 0, column = 0;
    // Gaps, empty positions and other buttons are ignored and leave the selection as it is.
    if (event->button() != Qt::LeftButton || !getRow(&row, &column, event->position())
        || !cellImage(row, column))
        return;
    // The selection changes before the signal, so a receiver that asks the catalog finds the
    // clicked cell.
    selectCell(row, column);
    emit cellClicked(this);
}

bool CEPictCatalog::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int row = 0, column = 0;
        const QString tip = getRow(&row, &column, help->pos()) ? cellToolTip(row, column) : QString();
        // Hiding the text on an empty tip removes the tip of the previous cell when the pointer
        // rests on a gap.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

bool CEPictCatalog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        fitMatrixWithSize(resize->size().width(), resize->oldSize().width(), true);
    }
    // The resize is only observed here, and the base class lets it go on to the view itself.
    return QWidget::eventFilter(watched, event);
}
