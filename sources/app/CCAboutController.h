#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class ApplicationInfo;
class QLabel;
class QTextBrowser;

namespace Ui {
class About;
}

class CCAboutController;

// The About panel: borderless and modal. Every key press and every left or right click on
// it, wherever it lands, goes to its controller first, which closes the panel; other events
// (the scroll wheel among them) take their usual way.
class CCAboutPanel : public QDialog {
    Q_OBJECT
public:
    explicit CCAboutPanel(CCAboutController& controller, QWidget* parent = nullptr);

    // Also routes the events of `widget` and its children through the panel.
    void watch(QWidget* widget);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A hairline edge, since the panel has no frame of the window manager's.
    void paintEvent(QPaintEvent* event) override;

private:
    bool routeEvent(QEvent* event);

    CCAboutController& controller_;
};

// Shows the program's About panel: the version line, the copyright line and the credits,
// which scroll slowly upwards and start again from the top once they have scrolled out.
class CCAboutController : public QObject {
    Q_OBJECT
public:
    static constexpr int scrollInterval = 50; // milliseconds between scroll steps

    // Shows a new About panel and returns when a key or click has closed it.
    static void orderFrontStandardAboutPanel(const ApplicationInfo& info);

    explicit CCAboutController(const ApplicationInfo& info, QObject* parent = nullptr);
    ~CCAboutController() override;

    // "Version <short version> (v<bundle version>)".
    static QString versionLine(const ApplicationInfo& info);
    // The credits text (HTML) of the resources, empty when there is none.
    static QString textToScroll();
    // The credits between blank lines: they start below the visible area and scroll out
    // completely before starting again.
    static QString scrollingText(const QString& credits);

    // One step of the scrolling: the position and tick count after a tick at `position` with
    // `ticks` counted, for a text of `textHeight` in a view of `viewHeight`. The first tick
    // only counts; at the end of the text the position returns to the top.
    struct ScrollStep {
        double position;
        qint64 ticks;
    };
    static ScrollStep scrollStep(double position, qint64 ticks, double textHeight, double viewHeight);

    void showPanel();
    void hidePanel();
    void startScrollingAnimation();
    void stopScrollingAnimation();
    void scrollOneUnit();
    void setScrollAmount(double amount);
    void setShowsScroller(bool shows);

    // Whether the controller took the event; both close the panel.
    bool handlesKeyDown(QEvent* event, QWidget* window);
    bool handlesMouseDown(QEvent* event, QWidget* window);

    CCAboutPanel* panel() const { return panel_; }
    QLabel* versionField() const;
    QLabel* copyrightField() const;
    QTextBrowser* textView() const;
    bool isScrolling() const { return timer_.isActive(); }
    qint64 tickCount() const { return ticks_; }

private:
    void createPanelToDisplay();
    void displayVersionInfo(const ApplicationInfo& info);
    void loadTextToScroll();

    std::unique_ptr<Ui::About> ui_;
    QPointer<CCAboutPanel> panel_;
    QTimer timer_;
    qint64 ticks_ = 0;
};
