/*
 * Builds a simple window around a document: a menu bar, and a label in a scroll area that shows
 * the source picture. The constructor may first give the document a sample picture, so refresh()
 * comes last.
 */
#include "PlainDocumentWindow.h"

#include "CEDocument.h"
#include "CEDocumentController.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

PlainDocumentWindow::PlainDocumentWindow(CEDocument& document)
    : document_(document)
    , picture_(new QLabel)
{
    if (CEDocumentController* controller = CEDocumentController::sharedDocumentController())
        controller->installMainMenu(menuBar());
    auto* scroller = new QScrollArea;
    scroller->setAlignment(Qt::AlignCenter);
    scroller->setWidget(picture_);
    // The label keeps its own size, so a large picture scrolls; refresh() therefore has to adjust
    // that size itself.
    scroller->setWidgetResizable(false);
    setCentralWidget(scroller);
    resize(960, 640);
    // As the editing window does: filters mode, and the sample picture for a new document.
    document_.setBFilter(true);
    if (!document_.reserveImage() && !document_.isLiveLink()) {
        if (PicturePtr fish = Picture::imageNamed(QStringLiteral("fish"))) {
            document_.setImage(fish);
            document_.setReserveImage(fish);
        }
    }
    refresh();
}

void PlainDocumentWindow::refresh()
{
    const PicturePtr picture = document_.srcImage();
    // Without a picture the null image clears the label.
    const QImage bitmap = picture ? picture->renderedImage() : QImage();
    picture_->setPixmap(QPixmap::fromImage(bitmap));
    picture_->adjustSize();
}
