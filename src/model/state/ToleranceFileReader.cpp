/*
 * Reads the tolerance table from its tab-separated keyed file into gToleranceItems.
 * ToleranceFileName turns the preference into a plain file name, and ReadToleranceFile looks for
 * that name folder by folder. It hands the lines of the first file found to ParseToleranceLines,
 * which takes the version and row count and has ParseRow build each row with the field positions
 * LayoutOfVersion gives. The global table and its loaded flag change only after a successful read,
 * while the key search window is set by every parse.
 */
#include "state/ToleranceFileReader.h"

#include "base/NumericGuards.h"
#include "base/UserAlerts.h"
#include "settings/KeptFiles.h"
#include "state/Globals.h"
#include "state/KeyedDataFile.h"
#include "state/KeyedLines.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Turns the file's doses into the table's: 45 in the file becomes 4500. ToleranceClass::ItemLine
// multiplies by 0.01 on the way out, so the two must change together.
constexpr double kCgyPerGy = 100;

// Field positions of one row in the layout of a file version.
struct ItemLayout {
    // Field numbers count from 1, and the key itself is field 1, so a row's data begins at field
    // 2.
    int alpha[3]; // 0: copy of alpha slot 0
    int TD5[3];
    int TD50[3];
    int lateRepair; // 0: not in this layout
    // Read only when lateRepair is not 0.
    int useLateRepair;
    int DT;
    int DTk;
    // Read, like DTk, only when DT is not 0, so a layout gives all six of these fields or none.
    int unused[4]; // unused1 to unused4
    int endpoint;
    // Field of the first TD5 label on the comment line; the three TD50 labels follow directly, so
    // 7 means 7 to 9 and 10 to 12.
    int commentColumn;
};

ItemLayout LayoutOfVersion(int32_t version) {
    // These positions match the 21 fields that ToleranceClass::ItemLine and CommentLine write, so
    // a change of the field order there must be made here too. Later versions use this layout as
    // well.
    if (version >= 143) {
        return {{4, 5, 6}, {7, 8, 9}, {10, 11, 12}, 13, 14, 15, 16, {17, 18, 19, 20}, 21, 7};
    }
    if (version == 142) {
        return {{4, 0, 0}, {5, 6, 7}, {8, 9, 10}, 11, 12, 13, 14, {15, 16, 17, 18}, 19, 5};
    }
    // Has the late repair pair but not DT, DTk and the unused fields, so the endpoint moves up to
    // field 13.
    if (version == 141) {
        return {{4, 0, 0}, {5, 6, 7}, {8, 9, 10}, 11, 12, 0, 0, {0, 0, 0, 0}, 13, 5};
    }
    // Each version below 141 ends here, with neither late repair nor DT fields.
    return {{4, 0, 0}, {5, 6, 7}, {8, 9, 10}, 0, 0, 0, 0, {0, 0, 0, 0}, 11, 5};
}

// Builds row i from its "item" and "*item" lines. Slot 3 of the four-slot arrays is not filled and
// keeps its initial value.
ToleranceClass ParseRow(const KeyedLines& lines, int32_t version, int32_t i) {
    const ItemLayout layout = LayoutOfVersion(version);
    const std::string key = "item" + std::to_string(i);
    auto number = [&](int field) { return LenientNumber(lines.Value(key, field)); };

    ToleranceClass row;
    row.organ = lines.Value(key, 2);
    row.abRatio = number(3);
    for (int slot = 0; slot < 3; ++slot) {
        // Layouts before 143 hold a single alpha, so slots 1 and 2 both read field 4 and all three
        // volumes start out equal.
        const int alphaField = layout.alpha[slot] != 0 ? layout.alpha[slot] : layout.alpha[0];
        row.alpha[static_cast<size_t>(slot)] = number(alphaField);
        // The file holds Gy, the table cGy.
        row.TD5_5[static_cast<size_t>(slot)] = FiniteOrZero(number(layout.TD5[slot]) * kCgyPerGy);
        row.TD50_5[static_cast<size_t>(slot)] = FiniteOrZero(number(layout.TD50[slot]) * kCgyPerGy);
    }
    if (layout.lateRepair != 0) {
        row.LateRepair = number(layout.lateRepair);
        row.useLateRepair = number(layout.useLateRepair) != 0;
    }
    // DT stands for the whole group: where it has a position, DTk and the unused fields have one
    // too.
    if (layout.DT != 0) {
        row.DT = number(layout.DT);
        row.DTk = number(layout.DTk);
        row.unused1 = number(layout.unused[0]);
        row.unused2 = number(layout.unused[1]);
        row.unused3 = number(layout.unused[2]);
        row.unused4 = number(layout.unused[3]);
    } else {
        // Layouts without these fields: the transition dose follows alpha/beta, as the program
        // does for a tissue whose DT is automatic.
        row.DT = FiniteOrZero(2 * row.abRatio);
        // Fixed values for layouts without these fields; unused2 to unused4 stay 0. With an
        // alpha/beta of 3, the line above gives a DT of 6.
        row.DTk = 1;
        row.unused1 = 1;
    }
    row.endpoint = lines.Value(key, layout.endpoint);

    const std::string commentKey = "*item" + std::to_string(i);
    const auto& labels = ToleranceClass::DefaultLabels();
    for (int slot = 0; slot < 3; ++slot) {
        const std::string td5 = lines.Value(commentKey, layout.commentColumn + slot);
        const std::string td50 = lines.Value(commentKey, layout.commentColumn + 3 + slot);
        // A "0" is replaced by the default label of that volume, so a label that is really the
        // text "0" also comes back as "1/3", "2/3" or "Whole".
        row.TD5_comment[static_cast<size_t>(slot)] = td5 == "0" ? labels[slot] : td5;
        row.TD50_comment[static_cast<size_t>(slot)] = td50 == "0" ? labels[slot] : td50;
    }
    return row;
}

} // namespace

std::string ToleranceFileName(const std::string& preference) {
    if (preference.empty() || EqualsIgnoringCase(preference, "none")) {
        return "VelquinTolerance.txt";
    }
    // The explicit length of 3 keeps the null character in the searched set; without it the string
    // would end after the backslash.
    if (preference == "." || preference == ".." ||
        preference.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        // ReadToleranceFile answers NotFound for an empty name without looking in any folder.
        return {};
    }
    return preference;
}

std::vector<ToleranceClass> ParseToleranceLines(const std::vector<std::string>& lines) {
    gKeyLineStart = 0;
    // The window's end is inclusive: five lines give 0 to 4, and an empty list gives -1.
    gKeyLineEnd = static_cast<int64_t>(lines.size()) - 1;
    const KeyedLines keyed(lines, gKeyLineStart, gKeyLineEnd);
    const int32_t version = LenientWholeNumber(keyed.Value("version", 2));
    const int32_t count = LenientCount(keyed.Value("numItems", 2));
    std::vector<ToleranceClass> rows;
    rows.reserve(static_cast<size_t>(count));
    // Rows are numbered from 1 and follow numItems, not the lines present, so a number without an
    // item line still gets a row.
    for (int32_t i = 1; i <= count; ++i) {
        rows.push_back(ParseRow(keyed, version, i));
    }
    return rows;
}

ToleranceReadStatus ReadToleranceFile(const std::vector<fs::path>& folders,
                                      const std::string& fileName) {
    if (fileName.empty()) {
        return ToleranceReadStatus::NotFound;
    }
    // The order of folders is their priority. The first folder holding the file decides the
    // result: if that file cannot be opened or is damaged, later folders are not tried.
    for (const fs::path& folder : folders) {
        std::error_code error;
        const fs::path file = folder / fileName;
        // A folder that cannot be examined counts as one without the file.
        if (!fs::exists(file, error) || error) {
            continue;
        }
        std::vector<std::string> lines;
        FileIdentity identity;
        switch (ReadKeyedDataFile(file, "VelquinTolerance", lines, &identity)) {
        case KeyedFileStatus::CannotOpen:
            return ToleranceReadStatus::NotFound;
        case KeyedFileStatus::Unreadable:
            return ToleranceReadStatus::Unreadable;
        case KeyedFileStatus::Refused:
            return ToleranceReadStatus::Damaged;
        case KeyedFileStatus::Damaged:
            Beep();
            ShowMessage("The VelquinTolerance file appears to be damaged.");
            return ToleranceReadStatus::Damaged;
        case KeyedFileStatus::Read:
            break;
        }
        // Reached only after a full read, so each failure above leaves the earlier table in place.
        gToleranceItems = ParseToleranceLines(lines);
        gToleranceLoaded = true;
        // A save over this file asks first once another program has changed it.
        KeepFileIdentity(file, identity);
        return ToleranceReadStatus::Loaded;
    }
    return ToleranceReadStatus::NotFound;
}
