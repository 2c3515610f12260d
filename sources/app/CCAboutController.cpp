#include "CCAboutController.h"

#include "documents/ApplicationInfo.h"
#include "foundation/ResourceLocator.h"
#include "ui_About.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cmath>

// --- the panel

CCAboutPanel::CCAboutPanel(CCAboutController& controller, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , controller_(controller)
{
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void CCAboutPanel::watch(QWidget* widget)
{
    // Child widgets receive mouse presses before the panel does, so each gets the filter. Only
    // children that exist now are found, so the form has to be set up first.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CCAboutPanel::routeEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return controller_.handlesKeyDown(event, this);
    // Qt sends a double click in place of the second press, so it is tested as well. Other
    // buttons, such as the middle one, go on to normal handling.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton)
            return controller_.handlesMouseDown(event, this);
    }
    return false;
}

bool CCAboutPanel::event(QEvent* event)
{
    // The activation is not used up here: it starts the timer if that is idle and then goes on to
    // QDialog.
    if (event->type() == QEvent::WindowActivate)
        controller_.startScrollingAnimation();
    if (routeEvent(event))
        return true;
    return QDialog::event(event);
}

void CCAboutPanel::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(190, 200, 207));
    // A pen 1 wide draws one pixel beyond the rectangle's width and height, so both are cut by 1
    // to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool CCAboutPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (routeEvent(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- the controller

void CCAboutController::orderFrontStandardAboutPanel(const ApplicationInfo& info)
{
    CCAboutController controller(info);
    // This call blocks until the panel is closed, which is why the controller can live on the
    // stack.
    controller.showPanel();
}

CCAboutController::CCAboutController(const ApplicationInfo& info, QObject* parent)
    : QObject(parent)
{
    timer_.setInterval(scrollInterval);
    connect(&timer_, &QTimer::timeout, this, &CCAboutController::scrollOneUnit);
    // The next two calls write into the form's widgets, so the panel comes first.
    createPanelToDisplay();
    displayVersionInfo(info);
    loadTextToScroll();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size is settled before the move, since the centring uses the panel's rectangle.
        panel_->adjustSize();
        panel_->move(screen->availableGeometry().center() - panel_->rect().center());
    }
}

CCAboutController::~CCAboutController()
{
    // A tick uses the form's widgets, so the timer stops before they are deleted with the panel.
    // The panel refers to this controller and must not outlive it.
    stopScrollingAnimation();
    delete panel_.data();
}

void CCAboutController::createPanelToDisplay()
{
    auto* panel = new CCAboutPanel(*this);
    auto* content = new QWidget;
    ui_ = std::make_unique<Ui::About>();
    ui_->setupUi(content);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1); // room for the edge
    layout->addWidget(content);
    // The extra 2 in both directions is the 1 pixel margin on either side.
    panel->setFixedSize(content->size() + QSize(2, 2));
    panel->setWindowTitle(content->windowTitle());
    panel->watch(content);
    panel_ = panel;
}

QString CCAboutController::versionLine(const ApplicationInfo& info)
{
    // A short version of 2.1 and a version of 210 read "Version 2.1 (v210)".
    return tr("Version %1 (v%2)").arg(info.shortVersion(), info.version());
}

void CCAboutController::displayVersionInfo(const ApplicationInfo& info)
{
    ui_->versionField->setText(versionLine(info));
    ui_->versionField->ensurePolished(); // the style sets its palette while polishing
    QPalette colours = ui_->versionField->palette();
    colours.setColor(QPalette::WindowText, QColor(172, 195, 210));
    ui_->versionField->setPalette(colours);
    ui_->copyrightField->setText(info.string(QStringLiteral("NSHumanReadableCopyright")));
}

QString CCAboutController::textToScroll()
{
    QFile file(ResourceLocator::pathForResource(QStringLiteral("Credits"), QStringLiteral("html")));
    // Without a readable credits resource the panel still opens, with only blank lines to show.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString CCAboutController::scrollingText(const QString& credits)
{
    // The blank lines above let the credits start lower down in the view; those below let the last
    // line move up before the text starts over.
    return QStringLiteral("<br>").repeated(6) + credits + QStringLiteral("<br>").repeated(7);
}

void CCAboutController::loadTextToScroll()
{
    ui_->textView->setHtml(scrollingText(textToScroll()));
}

QLabel* CCAboutController::versionField() const
{
    return ui_->versionField;
}

QLabel* CCAboutController::copyrightField() const
{
    return ui_->copyrightField;
}

QTextBrowser* CCAboutController::textView() const
{
    return ui_->textView;
}

void CCAboutController::showPanel()
{
    setScrollAmount(0);
    panel_->show();
    startScrollingAnimation();
    // Runs its own event loop, in which the timer ticks. The stop after it also covers a close
    // that did not go through hidePanel.
    panel_->exec();
    stopScrollingAnimation();
}

void CCAboutController::hidePanel()
{
    stopScrollingAnimation();
    // Ends the event loop in showPanel, which then returns to its caller.
    if (panel_)
        panel_->done(0);
}

bool CCAboutController::handlesKeyDown(QEvent*, QWidget*)
{
    hidePanel();
    return true;
}

bool CCAboutController::handlesMouseDown(QEvent*, QWidget*)
{
    hidePanel();
    return true;
}

// --- scrolling

CCAboutController::ScrollStep CCAboutController::scrollStep(double position, qint64 ticks, double textHeight,
                                                            double viewHeight)
{
    ScrollStep next{position, ticks};
    // Tick 0 only counts, so the text rests for one interval before it moves.
    if (ticks > 0) {
        // With a text 500.6 high in a view of 200 the limit is 300: position 299 moves to 300, and
        // the next step returns to 0. A text that fits has a limit of 0 or less and stays at the
        // top.
        const double limit = std::floor(textHeight - viewHeight);
        if (limit > position) {
            next.position = position + 1;
        } else {
            next.ticks = 0;
            next.position = 0;
        }
    }
    ++next.ticks;
    return next;
}

void CCAboutController::startScrollingAnimation()
{
    // Both showing and activating the panel call this; the second call must not reset the count.
    if (timer_.isActive())
        return;
    timer_.start();
    ticks_ = 0;
}

void CCAboutController::stopScrollingAnimation()
{
    timer_.stop();
    ticks_ = 0;
}

void CCAboutController::scrollOneUnit()
{
    QTextBrowser* view = ui_->textView;
    // Reading the bar at each tick lets the scrolling go on from wherever the user has moved the
    // text.
    const double position = view->verticalScrollBar()->value();
    const double textHeight = view->document()->size().height();
    const double viewHeight = view->viewport()->height();
    const ScrollStep next = scrollStep(position, ticks_, textHeight, viewHeight);
    if (next.position != position)
        setScrollAmount(next.position);
    ticks_ = next.ticks;
}

void CCAboutController::setScrollAmount(double amount)
{
    QTextBrowser* view = ui_->textView;
    view->verticalScrollBar()->setValue(static_cast<int>(std::lround(std::max(0.0, amount))));
    view->viewport()->update();
}

void CCAboutController::setShowsScroller(bool shows)
{
    // Hiding the bar does not stop the scrolling, which still works through the bar's value.
    ui_->textView->setVerticalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
