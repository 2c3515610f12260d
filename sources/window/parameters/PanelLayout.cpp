/*
 * Maps a catalogue tag to a panel page, its rows and its group pop-up, and sorts a crop size into
 * a numbered proportion, both as lookups without state.
 */
#include "PanelLayout.h"

#include <cmath>

PanelLayout panelLayoutForTag(int tag, bool editingCompositions)
{
    switch (tag) {
    case 20:
        return { QStringLiteral("20"), QStringLiteral("20"), {} };
    case 10:
        return { QStringLiteral("10"), QStringLiteral("10"), {} };
    case 1:
        return { QStringLiteral("1"), QString(), {} };
    case 31:
    case 32:
        return { QStringLiteral("31"), QStringLiteral("31"), QStringLiteral("31") };
    case 33:
        return { QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("30") };
    case 50:
        return { QStringLiteral("50"), std::nullopt, {} };
    default:
        break;
    }
    // Only tags without a case above get here, so while compositions are edited tag 70 gets page
    // 50 too.
    if (editingCompositions)
        return { QStringLiteral("50"), std::nullopt, {} };
    if (tag == 70)
        return { QStringLiteral("70"), std::nullopt, QStringLiteral("70") };
    return { QStringLiteral("0"), QString(), {} };
}

int cropRatioTag(double w, double h)
{
    if (std::fabs(w - h) < 1)
        return 1;
    if (std::fabs(w - 2 * h) < 1)
        return 2;
    // Multiplying out avoids dividing by h, but scales the tolerance: 640 by 480 gives 0, while
    // 641 by 480 gives 3 and falls through.
    if (std::fabs(3 * w - 4 * h) < 1)
        return 3;
    if (std::fabs(9 * w - 16 * h) < 1)
        return 4;
    if (std::fabs(10 * w - 16 * h) < 1)
        return 5;
    return 0;
}
