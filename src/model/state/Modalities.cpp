/*
 * Looks up rows of the constexpr modality table by code, name or menu row. FindModality indexes
 * directly, which holds only while row i carries code i, so a compile-time check enforces that
 * order. The name and menu row searches scan the table and return an empty optional when nothing
 * matches.
 */
#include "state/Modalities.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr bool RowsInCodeOrder() {
    for (std::size_t i = 0; i < kCourseModalities.size(); ++i) {
        if (StoredCode(kCourseModalities[i].type) != static_cast<int32_t>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInCodeOrder(), "row i of the modality table is the modality of code i");

// Counting holders catches gaps and duplicates alike: were SBRT given menuRow 2, row 1 would have
// no holder and the build would stop.
constexpr bool MenuRowsOnceEach() {
    for (std::size_t row = 0; row < kCourseModalities.size(); ++row) {
        int holders = 0;
        for (const Modality& m : kCourseModalities) {
            holders += m.menuRow == static_cast<int>(row) ? 1 : 0;
        }
        if (holders != 1) {
            return false;
        }
    }
    return true;
}
static_assert(MenuRowsOnceEach(), "every menu row lists one modality");

bool SameText(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const Modality* FindModality(CourseType type) {
    const int32_t code = StoredCode(type);
    // Stored codes convert unchecked, so a negative one or 6 can arrive here and must not become
    // an index.
    if (code < 0 || code >= static_cast<int32_t>(kCourseModalities.size())) {
        return nullptr;
    }
    return &kCourseModalities[static_cast<std::size_t>(code)];
}

std::string CourseTypeName(CourseType type) {
    const Modality* modality = FindModality(type);
    return modality ? std::string(modality->name) : std::string("?");
}

std::optional<CourseType> CourseTypeNamed(std::string_view name) {
    for (const Modality& m : kCourseModalities) {
        if (SameText(name, m.name)) {
            return m.type;
        }
    }
    return std::nullopt;
}

std::optional<CourseType> CourseTypeOfMenuRow(int row) {
    for (const Modality& m : kCourseModalities) {
        if (m.menuRow == row) {
            return m.type;
        }
    }
    return std::nullopt;
}

int MenuRowOfCourseType(CourseType type) {
    const Modality* modality = FindModality(type);
    return modality ? modality->menuRow : -1;
}
