#pragma once

// The kinds of resource picture, one file each. Every function draws its pictures into
// the output; the mask and frame kinds also answer their entries of the property lists.

#include <QImage>
#include <QStringList>
#include <QVariantMap>

class ResourceOutput;

void drawGlassTextures(ResourceOutput& out);
void drawShadingMaterials(ResourceOutput& out);
void drawBrushes(ResourceOutput& out);
void drawGradients(ResourceOutput& out);
void drawBackgrounds(ResourceOutput& out);

// Frame descriptions keyed by picture name without extension, as the "Borders" list holds
// them under "Description".
using FrameDescriptions = QVariantMap;

struct MaskResources {
    QStringList maskList; // paths below "Masks", in the order the mask well offers them
    FrameDescriptions descriptions;
};
// Masks and mask frames with their thumbnails; `sample` is the picture shown through them
// in the thumbnails.
MaskResources drawMasks(ResourceOutput& out, const QImage& sample);

struct BorderResources {
    QVariantMap entryList; // category → file names in display order
    FrameDescriptions descriptions;
};
BorderResources drawBorders(ResourceOutput& out, const QImage& sample);

// The backdrop of a catalogue cell.
QImage drawCatalogueCellBackdrop();
