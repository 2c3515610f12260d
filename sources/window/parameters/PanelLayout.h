#pragma once

#include <QString>

#include <optional>

// Which fixed layout of the parameter panel an effect gets from its catalogue tag.
struct PanelLayout {
    // The identifier of the panel page shown.
    QString tab;
    // The rows made current, by layout suffix ("" for the four rows of layout "0", "10",
    // "20", "30", "31"); nothing when the rows made current before stay current.
    std::optional<QString> rows;
    // The group-member pop-up of the layout, when it has one ("30", "31" or "70").
    QString groupPopUp;
};

// Tags 1, 10, 20, 31/32, 33, 50 and 70 have layouts of their own; any other tag gets layout
// "0", or the generated layout "50" while the window edits compositions.
PanelLayout panelLayoutForTag(int tag, bool editingCompositions);

// The proportion a crop selection has: 1 for 1:1, 2 for 2:1, 3 for 4:3, 4 for 16:9, 5 for
// 16:10, each within one unit, else 0 (free).
int cropRatioTag(double width, double height);
