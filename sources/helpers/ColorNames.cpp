/*
 * Looks up named colours in tables that are fixed at compile time. Each table is an array of name
 * and colour pairs; a short outer array puts the tables in search order, and colorFromString walks
 * it from front to back and stops at the first equal name. That order is a rule: a name that
 * stands in two tables takes its colour from the earlier one. No state is kept between calls, so
 * lookups from several threads do not disturb each other.
 */
#include "ColorNames.h"

#include <array>
#include <span>

namespace LMAdditional {

namespace {

// One table entry. Both members are plain constants, so the tables need no code at start-up and
// hold no QString or QColor objects.
struct NamedColor {
    // ASCII text, compared as Latin-1; a space belongs to the name, as in "Sea Foam".
    const char* name;
    QRgb rgba; // non-premultiplied, 0xAARRGGBB
};

// Turns 0xRRGGBB into a full QRgb by setting the alpha byte: opaque(0x996633) is 0xff996633.
// Without it alpha would be 0 and the colour fully transparent, which is why clearColor alone is
// written without this call.
constexpr QRgb opaque(unsigned rgb)
{
    return 0xff000000u | rgb;
}

// The basic named colours.
constexpr NamedColor basicList[] = {
    { "Black", opaque(0x000000) },
    { "Blue", opaque(0x0000ff) },
    { "Brown", opaque(0x996633) },
    { "Cyan", opaque(0x00ffff) },
    { "Green", opaque(0x00ff00) },
    { "Magenta", opaque(0xff00ff) },
    { "Orange", opaque(0xff8000) },
    { "Purple", opaque(0x800080) },
    { "Red", opaque(0xff0000) },
    { "Yellow", opaque(0xffff00) },
    { "White", opaque(0xffffff) },
};

// The standard colours by their accessor names, then the interface's colours in a light
// appearance.
constexpr NamedColor systemList[] = {
    { "blackColor", opaque(0x000000) },
    { "blueColor", opaque(0x0000ff) },
    { "brownColor", opaque(0x996633) },
    { "clearColor", 0x00000000u },
    { "cyanColor", opaque(0x00ffff) },
    { "darkGrayColor", opaque(0x555555) },
    { "grayColor", opaque(0x808080) },
    { "greenColor", opaque(0x00ff00) },
    { "lightGrayColor", opaque(0xaaaaaa) },
    { "magentaColor", opaque(0xff00ff) },
    { "orangeColor", opaque(0xff8000) },
    { "purpleColor", opaque(0x800080) },
    { "redColor", opaque(0xff0000) },
    { "whiteColor", opaque(0xffffff) },
    { "yellowColor", opaque(0xffff00) },
    { "alternateSelectedControlColor", opaque(0x3875d7) },
    { "alternateSelectedControlTextColor", opaque(0xffffff) },
    { "controlBackgroundColor", opaque(0xffffff) },
    { "controlColor", opaque(0xffffff) },
    { "controlDarkShadowColor", opaque(0x000000) },
    { "controlHighlightColor", opaque(0xd9d9d9) },
    { "controlLightHighlightColor", opaque(0xffffff) },
    { "controlShadowColor", opaque(0x808080) },
    { "controlTextColor", opaque(0x000000) },
    { "disabledControlTextColor", opaque(0x808080) },
    { "gridColor", opaque(0xcccccc) },
    { "headerColor", opaque(0xffffff) },
    { "headerTextColor", opaque(0x000000) },
    { "highlightColor", opaque(0xffffff) },
    { "keyboardFocusIndicatorColor", opaque(0x3b99fc) },
    { "knobColor", opaque(0x8da6ca) },
    { "labelColor", opaque(0x000000) },
    { "scrollBarColor", opaque(0xd9d9d9) },
    { "secondarySelectedControlColor", opaque(0xd4d4d4) },
    { "selectedControlColor", opaque(0xb3d7ff) },
    { "selectedControlTextColor", opaque(0x000000) },
    { "selectedKnobColor", opaque(0x6e8fc2) },
    { "selectedMenuItemColor", opaque(0x3875d7) },
    { "selectedMenuItemTextColor", opaque(0xffffff) },
    { "selectedTextBackgroundColor", opaque(0xb3d7ff) },
    { "selectedTextColor", opaque(0x000000) },
    { "shadowColor", opaque(0x000000) },
    { "textBackgroundColor", opaque(0xffffff) },
    { "textColor", opaque(0x000000) },
    { "windowBackgroundColor", opaque(0xededed) },
    { "windowFrameColor", opaque(0xaaaaaa) },
    { "windowFrameTextColor", opaque(0x000000) },
};

// The crayon box, in its usual order: greys, darks, full colours, pastels.
constexpr NamedColor crayonList[] = {
    { "Licorice", opaque(0x000000) },
    { "Lead", opaque(0x191919) },
    { "Tungsten", opaque(0x333333) },
    { "Iron", opaque(0x4c4c4c) },
    { "Steel", opaque(0x666666) },
    { "Tin", opaque(0x7f7f7f) },
    { "Nickel", opaque(0x808080) },
    { "Aluminum", opaque(0x999999) },
    { "Magnesium", opaque(0xb3b3b3) },
    { "Silver", opaque(0xcccccc) },
    { "Mercury", opaque(0xe6e6e6) },
    { "Snow", opaque(0xffffff) },
    { "Cayenne", opaque(0x800000) },
    { "Mocha", opaque(0x804000) },
    { "Asparagus", opaque(0x808000) },
    { "Fern", opaque(0x408000) },
    { "Clover", opaque(0x008000) },
    { "Moss", opaque(0x008040) },
    { "Teal", opaque(0x008080) },
    { "Ocean", opaque(0x004080) },
    { "Midnight", opaque(0x000080) },
    { "Eggplant", opaque(0x400080) },
    { "Plum", opaque(0x800080) },
    { "Maroon", opaque(0x800040) },
    { "Maraschino", opaque(0xff0000) },
    { "Tangerine", opaque(0xff8000) },
    { "Lemon", opaque(0xffff00) },
    { "Lime", opaque(0x80ff00) },
    { "Spring", opaque(0x00ff00) },
    { "Sea Foam", opaque(0x00ff80) },
    { "Turquoise", opaque(0x00ffff) },
    { "Aqua", opaque(0x0080ff) },
    { "Blueberry", opaque(0x0000ff) },
    { "Grape", opaque(0x8000ff) },
    { "Magenta", opaque(0xff00ff) },
    { "Strawberry", opaque(0xff0080) },
    { "Salmon", opaque(0xff6666) },
    { "Cantaloupe", opaque(0xffcc66) },
    { "Banana", opaque(0xffff66) },
    { "Honeydew", opaque(0xccff66) },
    { "Flora", opaque(0x66ff66) },
    { "Spindrift", opaque(0x66ffcc) },
    { "Ice", opaque(0x66ffff) },
    { "Sky", opaque(0x66ccff) },
    { "Orchid", opaque(0x6666ff) },
    { "Lavender", opaque(0xcc66ff) },
    { "Bubblegum", opaque(0xff66ff) },
    { "Carnation", opaque(0xff6fcf) },
};

// Lets tables of different lengths stand in one array. The span is only a pointer and a count; the
// constexpr arrays it points into last as long as the program.
struct ColorList {
    const char* name;
    std::span<const NamedColor> colors;
};

// The search order. "Magenta" stands in both Basic and Crayons and is answered from Basic; the two
// hold the same value, so the order would show only if one of them were edited. Adding a table
// means raising the array's size too.
constexpr std::array<ColorList, 3> colorLists { {
    { "Basic", basicList },
    { "System", systemList },
    { "Crayons", crayonList },
} };

} // namespace

QColor colorFromString(const QString& name)
{
    // The comparison is case-sensitive and trims nothing: "Blue" ends at the second entry of
    // Basic, while "blue" runs through every list and matches nothing.
    for (const ColorList& list : colorLists)
        for (const NamedColor& color : list.colors)
            if (name == QLatin1String(color.name))
                return QColor::fromRgba(color.rgba);
    // Invalid, and so different from clearColor, which is a valid colour with alpha 0; isValid()
    // tells them apart. fromRgba above keeps that alpha, where the QColor constructor taking a
    // QRgb would ignore it.
    return QColor();
}

} // namespace LMAdditional
