#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <memory>

class CEWindowController;
class QDialog;

namespace Ui {
class ImageInfoTool;
}

// The picture-size dialog, one per process. Each run builds fresh controls, is modal, and
// answers whether the user accepted a size, which imageSize() then holds. Sizes with a side
// below 1 or above the limit are refused with the "Size Limit" alert and the dialog stays open.
class CCImageInfoController : public QObject {
    Q_OBJECT
public:
    static CCImageInfoController& sharedImageInfoTool();

    CCImageInfoController();
    ~CCImageInfoController() override;

    bool changeSize(const QSizeF& size, bool constrainProportions, bool makeThumbnail, bool disableFitToSize,
        CEWindowController* mainWindowController);
    QSizeF imageSize() const { return imageSize_; }
    bool isMakeThumbnail() const;
    bool isConstrainProportions() const;
    // 3000 a side while the window shows the generators, else 16000.
    int pictureSizeLimit() const;
    bool isNewSizeValid() const;

    // The dialog of the current run (null between runs) and its controls, for the window's
    // own tests and for the run's handlers.
    QDialog* dialog() const { return dialog_.get(); }
    Ui::ImageInfoTool* ui() const { return ui_.get(); }

    // The dialog's handlers; `tag` 1 is the width field, 2 the height field.
    void close(int buttonTag);
    void makeThumbnailButton();
    void controlTextDidChange(int tag);
    void selectPercentPopUpButton(int index);

private:
    // The size that OK would answer from the fields as they stand.
    QSizeF sizeFromFields() const;

    QPointer<CEWindowController> mainWindowController_;
    std::unique_ptr<QDialog> dialog_;
    std::unique_ptr<Ui::ImageInfoTool> ui_;
    QSizeF realSizePixel_;
    double dImageSizeRate_ = 1.0;
    QSizeF tempSizePercent_ { 100, 100 };
    QSizeF imageSize_;
    int currUnitsPopUpIndex_ = 0;
    // The check boxes of the last run, answered once its controls are gone.
    bool lastThumbnail_ = false;
    bool lastConstrain_ = true;
};
