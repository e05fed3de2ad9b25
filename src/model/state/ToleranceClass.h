#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

class BinaryStream;

// One row of the normal-tissue tolerance table. Doses in cGy; volume index 0 one third,
// 1 two thirds, 2 whole organ (index 3 exists and is never used).
class ToleranceClass {
public:
    std::string organ;
    std::string endpoint;
    std::string volume; // carried by neither line
    std::array<double, 4> TD5_5{};
    std::array<double, 4> TD50_5{};
    int32_t index = 0;             // carried by neither line
    double abRatio = 0;            // Gy
    std::array<double, 4> alpha{}; // NTCP slope, 1/Gy
    std::array<std::string, 4> TD5_comment;
    std::array<std::string, 4> TD50_comment;
    double LateRepair = 0; // per year
    bool useLateRepair = false;
    double unused3 = 0;
    double unused1 = 0;
    double unused4 = 0;
    double unused2 = 0;
    double DT = 0; // Gy
    double DTk = 0;

    // The item line of row n (from 1) of the tolerance file, ended by CR LF.
    void Write(std::ostream& stream, int64_t n) const;
    // Rows have no binary form: reads nothing, changes nothing.
    void Read(BinaryStream& stream);
    // The comment line (column labels) of row n, ended by CR LF.
    void WriteComments(std::ostream& stream, int64_t n) const;

    // What the save command writes for row n: the item line, then the comment line whenever
    // a label would otherwise be lost (HasCustomLabels), not only when the first one differs.
    void WriteLines(std::ostream& stream, int64_t n) const;

    // The two lines without their line end.
    std::string ItemLine(int64_t n) const;
    std::string CommentLine(int64_t n) const;

    // True when a label differs from what the file reader gives a row without a comment line
    // ("1/3", "2/3", "Whole"), so saving must write the comment line to keep it.
    bool HasCustomLabels() const;

    // The labels the file reader gives each volume index 0 to 2 by default.
    static const std::array<std::string, 3>& DefaultLabels();
};

// Volume index of a tolerance column: 0 for 5 and 8, 1 for 6 and 9, 2 for any other column.
int32_t ToleranceVolumeIndex(int32_t column);
// The row's alpha at the volume of the tolerance column given (the window's choice); 0 for a
// null row.
double GetToleranceValue(const ToleranceClass* row, int32_t column);
// Stores value, limited to 0 to 100 per Gy, as the row's alpha at the volume of the tolerance
// column given; a null row is left alone.
void SetToleranceValue(ToleranceClass* row, double value, int32_t column);
