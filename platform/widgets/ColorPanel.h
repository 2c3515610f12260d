#pragma once

#include <QColor>
#include <QObject>

class QColorDialog;

// The one colour panel of the process: a non-modal colour chooser that sends each colour
// the user picks once, through `colorChanged`. Whoever shows it decides where the colour
// goes (the active colour well, usually).
class ColorPanel : public QObject {
    Q_OBJECT
public:
    static ColorPanel& sharedColorPanel();

    bool isVisible() const;
    void show();
    void close();
    void setShowsAlpha(bool shows);
    bool showsAlpha() const;
    // Shows a colour without sending it.
    void setColor(const QColor& color);
    QColor color() const;
    // As if the user picked a colour in the panel.
    void pickColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);
    void closed();

private:
    ColorPanel();
    QColorDialog* dialog();

    QColorDialog* dialog_ = nullptr;
    bool writing_ = false;
    bool showsAlpha_ = false;
};
