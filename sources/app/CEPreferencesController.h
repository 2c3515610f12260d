#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class Preferences;
class QCheckBox;
class QDialog;
class Updater;

namespace Ui {
class Preferences;
class QCheckBox;
}

// The Preferences dialog, and the one object the program asks for the editor's background
// colour, the OpenGL choice, zoom by scroll wheel, the rotation direction and whether Save
// must ask for a file. At creation it writes the defaults of its keys that have no value and
// keeps all of them in memory; each switch of the dialog writes its key at once.
class CEPreferencesController : public QObject {
    Q_OBJECT
public:
    static const QString useBackgroundColorKey; // "LMXUseBackgroundColor"
    static const QString backgroundColorKey;    // "LMXBackgroundColorEx", "#AARRGGBB"
    static const QString useWorkPathKey;        // "LMXUseWorkPath"
    static const QString workPathKey;           // "LMXWorkPath"
    static const QString useOpenGLKey;          // "LMXUseOpenGL"
    static const QString zoomByScrollWheelKey;  // "LMXZoomByScrollWheel"
    static const QString requestSaveAsKey;      // "LMXRequestSaveAs"
    static const QString rotateClockwiseKey;    // "LMXRotateClockwise"

    // The default background: grey 99/255.
    static QColor defaultBackgroundColor();

    // The program's controller, on the standard preferences and the shared updater.
    static CEPreferencesController& sharedPreferencesController();

    CEPreferencesController(Preferences& preferences, Updater& updater, QObject* parent = nullptr);
    ~CEPreferencesController() override;

    // Shows the dialog (made on first use) and brings it to the front.
    void showDialog();
    // The dialog once it has been shown; null before.
    QDialog* dialog() const;

    bool isUseBackgroundColor() const { return useBackgroundColor_; }
    QColor backgroundColor() const { return backgroundColor_; }
    bool isUseWorkPath() const { return useWorkPath_; }
    QString workPath() const { return workPath_; }
    bool isZoomByScrollWheel() const { return zoomByScrollWheel_; }
    bool isSaveAsEditor() const { return saveAsEditor_; }
    bool isRotateClockwise() const { return rotateClockwise_; }
    bool isUseOpenGL() const { return useOpenGL_; }

    // The dialog's actions; the switch actions read their switch.
    void useBackgroundColorCheckBox();
    void useWorkPathTextField();
    void zoomByScrollWheelButton();
    void useOpenGL();
    void saveAsEditorButton();
    void rotateClockwiseButton();
    void changeColor(const QColor& color);
    void controlTextDidChange(const QString& text);
    void closeButton();
    void windowWillClose();
    void changeCheckUpdateAtStart();
    void changeCheckUpdateAtStartInterval(int tag);
    // Applies both update controls at once.
    void setUpdaterValues();

    // The update interval for a pop-up tag (0 one day, 1 one week, 2 thirty days), or 0 for
    // any other tag; and the tag for an interval in whole seconds, -1 for none.
    static double intervalForTag(int tag);
    static int tagForInterval(double seconds);

private:
    // A switch's action: the cached value follows the switch and is written at once.
    void takeSwitch(const QCheckBox* box, bool& cached, const QString& key);
    void writeDefaults();
    void readCache();
    void loadDialog();
    void awakeFromNib();
    void setupDialog();
    void showColor();
    void chooseColor();
    void refreshFrontWindow();
    void refreshAllWindows();

    Preferences& preferences_;
    Updater& updater_;
    std::unique_ptr<Ui::Preferences> ui_;
    QPointer<QDialog> dialog_;

    bool useBackgroundColor_ = false;
    QColor backgroundColor_;
    bool useWorkPath_ = false;
    QString workPath_;
    bool useOpenGL_ = true;
    bool zoomByScrollWheel_ = false;
    bool saveAsEditor_ = false;
    bool rotateClockwise_ = false;
};
