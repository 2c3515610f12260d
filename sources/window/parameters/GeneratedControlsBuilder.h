#pragma once

#include <QRect>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

class ICoreImageFilter;
struct CIFImageWellDataSource;
class QWidget;

// One control of a panel built from an effect's description of its inputs. The frame is in
// the builder's own coordinates: origin at the bottom left of the panel, y growing upward;
// the installer turns it into widget coordinates once.
struct GeneratedControl {
    std::unique_ptr<QWidget> widget;
    QRect frame;
};

// The handler a built control's edits go to; kept on the control as the property "action".
inline constexpr char kGeneratedActionProperty[] = "action";

// What the panel gives a picture input, by its key: the handler of its well, the well's type
// ("Gradient", "Shading" or none) and the content library's list its pop-up offers (none for
// an input outside the library's kinds, whose well has the action "additionalImageButton").
struct PictureInputKind {
    const char* action;
    QString type;
    CIFImageWellDataSource (*list)(const ICoreImageFilter& engine);
};
PictureInputKind CIFImageInputKinds(const QString& key);

// Builds the rows of the effect `name` for a panel `width` points wide: colours at the bottom,
// then pictures, check boxes, vectors, offsets, numbers and the transform group at the top,
// each section in the effect's input order from top to bottom. Each value control names its
// input in the property "representedObject" (the input key, or [key, part]); every colour
// well's tag is stored in `colorRepObjects` as text with its input key. The controls come in
// the order they were made; the caller owns them.
std::vector<GeneratedControl> CIFControlsForFilterName(ICoreImageFilter& engine, const QString& name,
    double width, const QVariantMap& documentDefaults, QVariantMap& colorRepObjects);

// The height in points the rows of `name` take (0 for an effect without inputs).
double CIFHeightForControlsOfFilterName(ICoreImageFilter& engine, const QString& name);
