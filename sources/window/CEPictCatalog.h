#pragma once

#include "graphics/Picture.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;

// The grid of thumbnails in the frames and masks panel from which the user picks a mask, a
// mask frame or a frame. It lists the pictures of one folder (or the file names a frame
// category lists), shows each on a backdrop, keeps one cell selected, fits its number of
// columns to the width of the scroll view it lies in, and reports a click on a picture
// (cellClicked). Cells are 74 × 76 points, laid out from the top left.
class CEPictCatalog : public QWidget {
    Q_OBJECT
public:
    static constexpr double cellWidth = 74;
    static constexpr double cellHeight = 76;

    explicit CEPictCatalog(QWidget* parent = nullptr);

    // Fills the catalog. Tag 101 shows the mask frames, 100 (or no folder) the masks, any
    // other tag the frame category in `folder`, whose thumbnails lie two folders up under
    // "Thumbnails"/<category>. `fileNames` replaces the folder's listing when given.
    void setup(const QString& folder, int tag, const std::optional<QStringList>& fileNames);

    // Two columns at the enclosing view's width.
    void fitSize();
    // Fits the column count to a new width of the enclosing view; answers the new width.
    double fitMatrixWithSize(double width, double oldWidth, bool liveResize);
    // The size the cells need: the matrix's own plus 9.5 by 7.5 points.
    void sizeToCells();

    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }
    qint64 countImages() const { return countImages_; }
    QSizeF intercellSpacing() const { return spacing_; }

    // The frame of a cell, moved by (4.5, 2.5) from the plain matrix position.
    QRectF cellFrameAtRow(int row, int column) const;
    // The cell under a point, hit-tested at the point moved back by (4.5, 2.5).
    bool getRow(int* row, int* column, const QPointF& point) const;

    // The picture, its catalog name (empty for none) and tooltip of a cell.
    PicturePtr cellImage(int row, int column) const;
    QString cellImageName(int row, int column) const;
    QString cellToolTip(int row, int column) const;

    int selectedRow() const { return selectedRow_; }
    int selectedColumn() const { return selectedColumn_; }
    // The catalog name of the selected cell's picture (empty when it has none).
    QString selectedImageName() const { return cellImageName(selectedRow_, selectedColumn_); }
    void selectCell(int row, int column);
    void scrollCellToVisible(int row, int column);

    void setFocused(bool focused);
    bool focused() const { return bFocused_; }

    // The catalogs' folders, kept for the process after the first answer.
    static QString maskFolder();
    static QString bordersFolder();
    static QString maskFramesFolder();
    static void forgetFoldersForTesting();

signals:
    // A cell with a picture was clicked and is now selected.
    void cellClicked(CEPictCatalog* catalog);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cell {
        PicturePtr picture;
        QString name;
        QString toolTip;
    };
    const Cell* cellAt(int row, int column) const;
    void renewRows(int rows, int columns);
    QScrollArea* scrollView() const;
    QWidget* enclosingView() const;
    void watchEnclosingView();

    std::vector<Cell> cells_;
    int rows_ = 1;
    int columns_ = 2;
    int selectedRow_ = 0;
    int selectedColumn_ = 0;
    qint64 countImages_ = 0;
    QSizeF spacing_ { 3, 3 };
    bool bFocused_ = false;
    QObject* watched_ = nullptr;
};
