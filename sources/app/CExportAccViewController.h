#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <memory>

class CEDocument;
class NumberField;
class Preferences;
class QComboBox;
class QLabel;
class QSlider;
class QStackedWidget;
class QWidget;

namespace Ui {
class ExportAccessoryView;
}

// The export options below the file chooser of the save panel: the format pop-up, one page
// of options per format, the bleed controls (in their own small window), the background
// switch and, for an Export, the size of the exported picture, kept in proportion while the
// user edits it. The controls are filled from the stored export options; confirming the
// panel checks the size and stores the options back.
//
// One controller per document, made at its first save panel; each panel loads a fresh view
// (`loadView`), which the panel owns.
class CExportAccViewController : public QObject {
    Q_OBJECT
public:
    static constexpr int sizeLimit = 16000;
    // How much shorter the layout is for a format whose page has one row fewer than JPEG's.
    static constexpr int shorterPageReduction = 20;

    CExportAccViewController(CEDocument& document, Preferences& preferences, QObject* parent = nullptr);
    ~CExportAccViewController() override;

    // Loads the interface file into a new accessory view and connects its controls; null
    // when it cannot be made. The caller (the save panel) owns the view.
    QWidget* loadView();

    void prepare();
    // Lays the view out for the selected format, then fills the controls.
    void saveOptions();
    void reset();
    // The format pop-up's action.
    void savePopUp();
    // Checks the export size and stores the options for the write that follows; false (after
    // the "Size Limit" alert) when the size cannot be exported.
    bool exportOK();
    // Brings the size fields in proportion and checks the export size; false (after the
    // "Size Limit" alert) when it cannot be exported. True while no panel is on screen.
    bool exportSizeIsValid();
    void newSizeNotValid();
    void exportSizeWidthChanged();
    void exportSizeHeightChanged();
    void exportBleeds();
    void exportSizeStepper();
    void compressionFactorChanged();
    void exportOptionsButtonValidate();
    // Shows the bleed controls in their window until it is closed.
    void showOptionsWindow();
    void exportCancel();

    // --- the view's parts (null while no view is loaded)
    QWidget* saveView() const { return saveView_; }
    QComboBox* savePopup() const;
    QWidget* saveOptionsButton() const;
    QStackedWidget* tabView() const;
    QWidget* pictureSizeView() const;
    NumberField* widthField() const;
    NumberField* heightField() const;
    QDialog* optionsWindow() const { return optionsWindow_; }
    // The alert of the last refused size while it is on screen.
    QMessageBox* sizeAlert() const { return sizeAlert_; }

    QSizeF pictureSize() const { return pictureSize_; }
    QSizeF customSize() const { return customSize_; }

    // The accessory's full height, taken from the first view laid out (0 before).
    static float optionsViewOriginalHeight();

private:
    enum class Format { PDF, TIFF, GIF, JPEG, PNG };
    Format selectedFormat() const;
    QString selectedType() const;
    bool isJPEGSelected() const;
    void selectPage(const QString& identifier);
    void setFieldInteger(NumberField* field, double value);
    double jpegSliderValue() const;
    void setJpegSliderValue(double factor);
    void keepFieldInteger(NumberField* field);

    CEDocument& document_;
    Preferences& preferences_;
    std::unique_ptr<Ui::ExportAccessoryView> ui_;
    QPointer<QWidget> saveView_;
    QPointer<QDialog> optionsWindow_;
    QPointer<QMessageBox> sizeAlert_;
    // The fields of the selected format (none for formats without them).
    QPointer<NumberField> currentResolutionField_;
    QPointer<QSlider> currentCompressionSlider_;
    QPointer<QLabel> currentFileSizeField_;
    int fullTabViewHeight_ = 0;
    QSizeF pictureSize_{0, 0};
    QSizeF customSize_{0, 0};
};
