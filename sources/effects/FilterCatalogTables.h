// The fixed part of the filter catalogue as data: its categories in display order and their
// entries as the builder stores them (FilterCatalog.cpp).
#pragma once

#include <optional>
#include <vector>

namespace FilterCatalog::tables {

// Which platform-version answer lets an entry in.
enum class Shown { Always, MountainLion, Mavericks, ElCapitan, Sierra, NotElCapitan };

// CIFTag: absent, a number, or (for the panels built at run time, and one tile member) the
// decimal string of the number.
struct Tag {
    bool present = false;
    int value = 0;
    bool asString = false;
};
inline constexpr Tag noTag{};
inline constexpr Tag tag(int value) { return {true, value, false}; }
inline constexpr Tag tagString(int value) { return {true, value, true}; }
inline constexpr Tag tag50 = tagString(50);

using RegisterOwnFilter = void (*)();

struct Row {
    const char* name = nullptr;
    const char* identifier = nullptr;
    int style = 0;
    Tag tag = noTag;
    std::vector<double> defaults = {}; // CIFFilterDefValue1 onward
    std::optional<double> max = {};    // CIFFilterMaxValue
    bool multiPoints = false;          // CIFMultiPoints "YES"
    Shown shown = Shown::Always;
    bool localised = false;            // the name is stored translated
    RegisterOwnFilter registerOwn = nullptr; // the program's own filter, registered before it is listed
    std::optional<int> bits = {};      // CIFBits
    // A group entry: its members in their menu's order, and its GROUP_TAG.
    std::vector<Row> members = {};
    int groupTag = 0;
};

struct Category {
    const char* name;
    bool sorted;
    std::vector<Row> rows;
};

// The fixed categories up to, not including, "Composite Operations".
const std::vector<Category>& fixedCategories();

} // namespace FilterCatalog::tables
