#pragma once

#include "base/Color.h"
#include "state/GraphSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;

// One stored curve of the radiobiology graphs: the model parameters of a course and tissue at
// one effect level, with the switches, colours and line styles that draw it.
class IsoEffectClass {
public:
    // Number of curves the program keeps (gIsoCurves).
    static constexpr int kCurveCount = 16;

    double abRatio = 0; // Gy
    double DT = 0;      // LQ-L transition dose, Gy
    double gaRatio = 0; // gamma/alpha
    double RE1 = 0;     // RBE + DT / abRatio
    double BED = 0;     // effect level of the curve, Gy
    double RBE = 0;
    bool enable = false;
    int64_t courseNum = 0; // plan course 0 to 7 the values came from
    bool plotLQL = true;
    bool plotLQ = true;
    double DTk = 0;
    double alpha = 0; // 1/Gy
    bool plotLQLX = false;
    bool plotAlpha = false;
    bool plotBeta = false;
    // The styles the curves are drawn in: the acute and late curves, their second curves, the
    // alpha and beta components. Heavy and dashed of acute2Style and late2Style are not stored:
    // Read leaves them as they are.
    CurveStyle acuteStyle;
    CurveStyle lateStyle;
    CurveStyle acute2Style;
    CurveStyle late2Style;
    CurveStyle alphaStyle;
    CurveStyle betaStyle;
    double beta = 0;  // alpha / abRatio, 1/Gy^2
    double gamma = 0; // final slope of the LQ-L log survival curve, 1/Gy
    double n = 0;     // extrapolation number of the LQ-L tail
    double D0 = 0;    // 1 / gamma, Gy

    // The defaults: plotLQ and plotLQL on, every other flag off, numbers 0, colours black.
    IsoEffectClass() = default;

    // The switches and styles the survival graph draws the curve with, from the graph settings:
    // the five curves' switches, the acute, late and second curves' styles, and as the alpha and
    // beta styles those of BED curves 4 and 5. PutStylesInto writes the same back.
    void TakeStylesFrom(const GraphSettings& graph);
    void PutStylesInto(GraphSettings& graph) const;

    // Appends the stored form of the record.
    void Write(BinaryStream& stream) const;
    // Takes one stored record. A record cut short throws BinaryStreamError and changes neither
    // the record nor the stream's position.
    void Read(BinaryStream& stream);

private:
    void ReadStaged(BinaryStream& stream);
};

// "&hRRGGBB", upper-case hexadecimal: the stored text of a colour.
std::string ColorText(const Color& color);

// The curves of a plan document: their count as an Int32, then each record.
void WriteIsoCurves(BinaryStream& stream, const std::vector<IsoEffectClass>& curves);
// Reads the count and as many records, into curves 0, 1, ... in turn; records beyond the
// existing curves are read and dropped. Throws BinaryStreamError when the stream ends inside a
// record, and then no curve is changed.
void ReadIsoCurves(BinaryStream& stream, std::vector<IsoEffectClass>& curves);
