/*
 * Keeps the program's preferences in step across a persistent store, cached members and the
 * controls of a dialog that is built on first use. Construction registers the defaults and then
 * fills the cache from the store. After that, a click or edit in the dialog changes the cached
 * member and the store together, so there is no separate apply step. A new colour redraws the
 * front window at once, and closing the dialog redraws all of them. The update controls bypass the
 * cache and talk to the updater directly, with its interval in seconds translated to and from
 * small menu tags.
 */
#include "CEPreferencesController.h"

#include "CEDocumentController.h"
#include "IWindowController.h"
#include "foundation/Preferences.h"
#include "services/Updater.h"
#include "ui_Preferences.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPixmap>

// Values are stored under these strings, so changing one makes the program lose sight of what the
// user chose before. The document's saving code reads some of the same keys straight from the
// store.
const QString CEPreferencesController::useBackgroundColorKey = QStringLiteral("LMXUseBackgroundColor");
const QString CEPreferencesController::backgroundColorKey = QStringLiteral("LMXBackgroundColorEx");
const QString CEPreferencesController::useWorkPathKey = QStringLiteral("LMXUseWorkPath");
const QString CEPreferencesController::workPathKey = QStringLiteral("LMXWorkPath");
const QString CEPreferencesController::useOpenGLKey = QStringLiteral("LMXUseOpenGL");
const QString CEPreferencesController::zoomByScrollWheelKey = QStringLiteral("LMXZoomByScrollWheel");
const QString CEPreferencesController::requestSaveAsKey = QStringLiteral("LMXRequestSaveAs");
const QString CEPreferencesController::rotateClockwiseKey = QStringLiteral("LMXRotateClockwise");

namespace {

// Where the dialog's place on screen is kept between launches.
const QString windowFrameKey = QStringLiteral("PreferencesWindowGeometry");

// In seconds: 7 × 86400 = 604800 and 30 × 86400 = 2592000.
constexpr double oneDay = 86400, oneWeek = 604800, thirtyDays = 2592000;

} // namespace

QColor CEPreferencesController::defaultBackgroundColor()
{
    return QColor(99, 99, 99);
}

CEPreferencesController& CEPreferencesController::sharedPreferencesController()
{
    // Owned by the application, so its dialog goes before the application does.
    static QPointer<CEPreferencesController> shared;
    // The pointer turns null by itself once the application has deleted the controller, so a stale
    // object is never returned.
    if (!shared)
        shared = new CEPreferencesController(Preferences::standardUserDefaults(), Updater::sharedUpdater(), qApp);
    return *shared;
}

CEPreferencesController::CEPreferencesController(Preferences& preferences, Updater& updater, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , updater_(updater)
{
    // Defaults go in before the cache is read; otherwise a key the user never set would be read
    // without its default.
    writeDefaults();
    readCache();
}

CEPreferencesController::~CEPreferencesController()
{
    // The dialog is created without a parent, so it has to be deleted here; deleting null is
    // harmless when it was never built.
    delete dialog_.data();
}

QDialog* CEPreferencesController::dialog() const
{
    return dialog_.data();
}

void CEPreferencesController::writeDefaults()
{
    preferences_.setDefaultValue(false, useBackgroundColorKey);
    // The colour is registered in its text form, the form a default for this key takes.
    preferences_.setDefaultValue(Preferences::stringFromColor(defaultBackgroundColor()), backgroundColorKey);
    preferences_.setDefaultValue(false, useWorkPathKey);
    preferences_.setDefaultValue(QDir::home().filePath(QStringLiteral("Pictures")), workPathKey);
    preferences_.setDefaultValue(true, useOpenGLKey);
    preferences_.setDefaultValue(false, zoomByScrollWheelKey);
    preferences_.setDefaultValue(false, requestSaveAsKey);
    preferences_.setDefaultValue(false, rotateClockwiseKey);
}

void CEPreferencesController::readCache()
{
    useBackgroundColor_ = preferences_.boolForKey(useBackgroundColorKey);
    backgroundColor_ = preferences_.colorForKey(backgroundColorKey);
    // A stored colour that cannot be read is replaced in the cache only; the store keeps its
    // value.
    if (!backgroundColor_.isValid())
        backgroundColor_ = defaultBackgroundColor();
    useWorkPath_ = preferences_.boolForKey(useWorkPathKey);
    workPath_ = preferences_.stringForKey(workPathKey);
    useOpenGL_ = preferences_.boolForKey(useOpenGLKey);
    zoomByScrollWheel_ = preferences_.boolForKey(zoomByScrollWheelKey);
    saveAsEditor_ = preferences_.boolForKey(requestSaveAsKey);
    rotateClockwise_ = preferences_.boolForKey(rotateClockwiseKey);
}

// --- the dialog

void CEPreferencesController::showDialog()
{
    // Closing only hides the dialog, so it is built once and reused. The update controls are
    // refreshed on each showing, because the updater's state is not cached here.
    if (!dialog_)
        loadDialog();
    setupDialog();
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void CEPreferencesController::loadDialog()
{
    ui_ = std::make_unique<Ui::Preferences>();
    dialog_ = new QDialog;
    ui_->setupUi(dialog_);
    // With no stored bytes this fails and leaves the dialog's geometry alone.
    dialog_->restoreGeometry(preferences_.dataForKey(windowFrameKey));
    // The interval items carry their tags: 0 one day, 1 one week, 2 thirty days.
    for (int index = 0; index < ui_->checkUpdateIntervalPopUp->count(); ++index)
        ui_->checkUpdateIntervalPopUp->setItemData(index, index);

    // The connections below use signals that only user actions send (clicked, textEdited,
    // activated). Filling the controls from code therefore does not write values back to the
    // store.
    connect(ui_->useBackgroundColorCheckBox, &QCheckBox::clicked, this,
            &CEPreferencesController::useBackgroundColorCheckBox);
    connect(ui_->useWorkPathCheckBox, &QCheckBox::clicked, this, &CEPreferencesController::useWorkPathTextField);
    connect(ui_->zoomByScrollWheelCheckBox, &QCheckBox::clicked, this,
            &CEPreferencesController::zoomByScrollWheelButton);
    connect(ui_->useOpenGLCheckBox, &QCheckBox::clicked, this, &CEPreferencesController::useOpenGL);
    connect(ui_->saveAsEditorCheckBox, &QCheckBox::clicked, this, &CEPreferencesController::saveAsEditorButton);
    connect(ui_->rotateClockwiseCheckBox, &QCheckBox::clicked, this,
            &CEPreferencesController::rotateClockwiseButton);
    connect(ui_->workPathField, &QLineEdit::textEdited, this, &CEPreferencesController::controlTextDidChange);
    connect(ui_->backgroundColorWell, &QPushButton::clicked, this, &CEPreferencesController::chooseColor);
    connect(ui_->closeButton, &QPushButton::clicked, this, &CEPreferencesController::closeButton);
    connect(ui_->checkUpdateAtStartCheckBox, &QCheckBox::clicked, this,
            &CEPreferencesController::changeCheckUpdateAtStart);
    connect(ui_->checkUpdateIntervalPopUp, &QComboBox::activated, this, [this](int index) {
        changeCheckUpdateAtStartInterval(ui_->checkUpdateIntervalPopUp->itemData(index).toInt());
    });
    // Finished is sent however the dialog is dismissed, by the close button, Escape or the title
    // bar, so the geometry is saved in each case.
    connect(dialog_, &QDialog::finished, this, &CEPreferencesController::windowWillClose);
    awakeFromNib();
}

void CEPreferencesController::awakeFromNib()
{
    ui_->useBackgroundColorCheckBox->setChecked(useBackgroundColor_);
    showColor();
    ui_->useWorkPathCheckBox->setChecked(useWorkPath_);
    ui_->workPathField->setText(workPath_);
    ui_->workPathField->setEnabled(useWorkPath_);
    ui_->zoomByScrollWheelCheckBox->setChecked(zoomByScrollWheel_);
    ui_->useOpenGLCheckBox->setChecked(useOpenGL_);
    ui_->saveAsEditorCheckBox->setChecked(saveAsEditor_);
    ui_->rotateClockwiseCheckBox->setChecked(rotateClockwise_);
}

void CEPreferencesController::setupDialog()
{
    ui_->checkUpdateAtStartCheckBox->setChecked(updater_.automaticallyChecksForUpdates());
    // Writes the switch just read back to the updater unchanged; the call is needed to enable the
    // interval menu and select its item.
    changeCheckUpdateAtStart();
}

void CEPreferencesController::showColor()
{
    QPixmap swatch(40, 16);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), backgroundColor_);
    painter.setPen(QColor(0, 0, 0, 96));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so 40 × 16 is
    // reduced to 39 × 15 to keep the right and bottom edges inside the swatch.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    ui_->backgroundColorWell->setIcon(QIcon(swatch));
    ui_->backgroundColorWell->setIconSize(swatch.size());
}

void CEPreferencesController::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(backgroundColor_, dialog_, tr("Background Color"));
    // Cancelling the colour dialog gives an invalid colour, which leaves the current one in place.
    if (chosen.isValid())
        changeColor(chosen);
}

// --- the switches

void CEPreferencesController::takeSwitch(const QCheckBox* box, bool& cached, const QString& key)
{
    // The cached member comes in by reference, so one call updates both it and the stored value.
    cached = box->isChecked();
    preferences_.setBool(cached, key);
}

void CEPreferencesController::useBackgroundColorCheckBox()
{
    takeSwitch(ui_->useBackgroundColorCheckBox, useBackgroundColor_, useBackgroundColorKey);
}

void CEPreferencesController::useWorkPathTextField()
{
    takeSwitch(ui_->useWorkPathCheckBox, useWorkPath_, useWorkPathKey);
    ui_->workPathField->setEnabled(useWorkPath_);
}

void CEPreferencesController::zoomByScrollWheelButton()
{
    takeSwitch(ui_->zoomByScrollWheelCheckBox, zoomByScrollWheel_, zoomByScrollWheelKey);
}

void CEPreferencesController::useOpenGL()
{
    takeSwitch(ui_->useOpenGLCheckBox, useOpenGL_, useOpenGLKey);
}

void CEPreferencesController::saveAsEditorButton()
{
    takeSwitch(ui_->saveAsEditorCheckBox, saveAsEditor_, requestSaveAsKey);
}

void CEPreferencesController::rotateClockwiseButton()
{
    takeSwitch(ui_->rotateClockwiseCheckBox, rotateClockwise_, rotateClockwiseKey);
}

void CEPreferencesController::changeColor(const QColor& color)
{
    if (!color.isValid())
        return;
    backgroundColor_ = color;
    preferences_.setColor(color, backgroundColorKey);
    // The colour can change before the dialog has been built; there is no swatch to redraw then.
    if (ui_)
        showColor();
    refreshFrontWindow();
}

void CEPreferencesController::controlTextDidChange(const QString& text)
{
    // Stored at each keystroke, without checking that the folder exists.
    workPath_ = text;
    preferences_.setString(text, workPathKey);
}

void CEPreferencesController::closeButton()
{
    if (dialog_)
        dialog_->close();
}

void CEPreferencesController::windowWillClose()
{
    if (dialog_)
        preferences_.setObject(dialog_->saveGeometry(), windowFrameKey);
    // Colour changes have redrawn only the front window so far; the others catch up here.
    refreshAllWindows();
}

// --- updates

double CEPreferencesController::intervalForTag(int tag)
{
    switch (tag) {
    case 0:
        return oneDay;
    case 1:
        return oneWeek;
    case 2:
        return thirtyDays;
    default:
        // Zero marks an unknown tag, and changeCheckUpdateAtStartInterval then leaves the
        // updater's interval alone.
        return 0;
    }
}

int CEPreferencesController::tagForInterval(double seconds)
{
    // Written as a negation so that NaN is turned away too; the upper bound keeps the conversion
    // to an integer within range.
    if (!(seconds >= 0 && seconds < 1e12))
        return -1;
    // Fractions are dropped before comparing, so 86400.5 still counts as one day and gives tag 0.
    const auto whole = static_cast<long long>(seconds);
    if (whole == static_cast<long long>(thirtyDays))
        return 2;
    if (whole == static_cast<long long>(oneWeek))
        return 1;
    if (whole == static_cast<long long>(oneDay))
        return 0;
    return -1;
}

void CEPreferencesController::changeCheckUpdateAtStart()
{
    if (!ui_)
        return;
    const bool on = ui_->checkUpdateAtStartCheckBox->isChecked();
    QComboBox* popUp = ui_->checkUpdateIntervalPopUp;
    popUp->setEnabled(on);
    updater_.setAutomaticallyChecksForUpdates(on);
    // The selection is cleared first, so an interval outside the menu, such as 3600 seconds, shows
    // as no choice instead of a wrong one.
    popUp->setCurrentIndex(-1);
    const int tag = tagForInterval(updater_.updateCheckInterval());
    if (tag >= 0)
        popUp->setCurrentIndex(popUp->findData(tag));
}

void CEPreferencesController::changeCheckUpdateAtStartInterval(int tag)
{
    const double interval = intervalForTag(tag);
    if (interval > 0)
        updater_.setUpdateCheckInterval(interval);
}

void CEPreferencesController::setUpdaterValues()
{
    // Without a dialog there are no controls to read, and the updater keeps its settings.
    if (!ui_)
        return;
    updater_.setAutomaticallyChecksForUpdates(ui_->checkUpdateAtStartCheckBox->isChecked());
    changeCheckUpdateAtStartInterval(ui_->checkUpdateIntervalPopUp->currentData().toInt());
}

// --- the windows that show the colour

void CEPreferencesController::refreshFrontWindow()
{
    // There may be no front window, for instance when no document is open.
    if (IWindowController* front = CEDocumentController::frontWindowController())
        front->updateView();
}

void CEPreferencesController::refreshAllWindows()
{
    for (IWindowController* window : CEDocumentController::allWindowControllers())
        window->updateView();
}
