/*
 * Stores iso-effect curves in a binary stream, reads them back, and exchanges their drawing
 * switches and styles with the graph settings. Write and ReadStaged walk one fixed field order, so
 * a change to either must be made in the other and in kMinRecordBytes. Reading works on copies: a
 * record or a curve list reaches its target only after its last byte was read, and a
 * BinaryStreamError puts the stream back where the read began.
 */
#include "state/IsoEffectClass.h"

#include "base/BinaryStream.h"
#include "base/ParseColor.h"

#include <cstdio>

namespace {

// The text of the two reserved items that close a record.
constexpr const char* kReservedText = "000000";

// The fewest bytes a stored record takes: 16 flags, 8 Int32, 16 Doubles, six colour texts of
// at least their length byte, and the two reserved texts of 7 bytes each.
constexpr std::size_t kMinRecordBytes = 16 + 8 * 4 + 16 * 8 + 6 + 2 * 7;

} // namespace

// Red 255, green 128 and blue 0 give "&hFF8000". Each part is padded to two digits, so the text
// keeps a fixed length of eight characters.
std::string ColorText(const Color& color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&h%02X%02X%02X", color.r, color.g, color.b);
    return buffer;
}

void IsoEffectClass::TakeStylesFrom(const GraphSettings& graph) {
    plotLQ = graph.plotLQ;
    plotLQL = graph.plotLQL;
    plotLQLX = graph.plotLQLX;
    plotAlpha = graph.plotAlpha;
    plotBeta = graph.plotBeta;
    // Styles are copied whole, so heavy and dashed of the second curves come across here although
    // a stored record leaves them out.
    acuteStyle = graph.acute;
    lateStyle = graph.late;
    acute2Style = graph.acute2;
    late2Style = graph.late2;
    alphaStyle = graph.bed[4];
    betaStyle = graph.bed[5];
}

void IsoEffectClass::PutStylesInto(GraphSettings& graph) const {
    graph.plotLQ = plotLQ;
    graph.plotLQL = plotLQL;
    graph.plotLQLX = plotLQLX;
    graph.plotAlpha = plotAlpha;
    graph.plotBeta = plotBeta;
    graph.acute = acuteStyle;
    graph.late = lateStyle;
    graph.acute2 = acute2Style;
    graph.late2 = late2Style;
    graph.bed[4] = alphaStyle;
    graph.bed[5] = betaStyle;
}

void IsoEffectClass::Write(BinaryStream& stream) const {
    // The list order is the stored order. The two closing false values fill the places that
    // ReadStaged passes with Skip(2).
    for (bool flag : {enable, plotLQ, plotLQL, acuteStyle.heavy, lateStyle.heavy, acuteStyle.dashed,
                      lateStyle.dashed, plotLQLX, plotAlpha, plotBeta, alphaStyle.heavy,
                      alphaStyle.dashed, betaStyle.heavy, betaStyle.dashed, false, false}) {
        stream.WriteBoolean(flag);
    }
    // Only the low 32 bits of the course number are stored.
    stream.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(courseNum)));
    // With the course number these seven zeros make up the eight Int32 of a record; ReadStaged
    // skips their 28 bytes.
    for (int i = 0; i < 7; ++i) {
        stream.WriteInt32(0);
    }
    // Twelve model values, then four zeros that hold the places ReadStaged skips as 32 bytes.
    for (double value : {abRatio, BED, DT, gaRatio, RBE, RE1, DTk, alpha, beta, gamma, n, D0, 0.0,
                         0.0, 0.0, 0.0}) {
        stream.WriteDouble(value);
    }
    for (const CurveStyle* style :
         {&acuteStyle, &lateStyle, &acute2Style, &late2Style, &alphaStyle, &betaStyle}) {
        stream.WriteText(ColorText(style->colour));
    }
    stream.WriteText(kReservedText);
    stream.WriteText(kReservedText);
}

void IsoEffectClass::Read(BinaryStream& stream) {
    const std::size_t start = stream.Position();
    try {
        ReadStaged(stream);
    } catch (const BinaryStreamError&) {
        stream.SetPosition(start);
        throw;
    }
}

void IsoEffectClass::ReadStaged(BinaryStream& stream) {
    // Starting from the present values keeps what the record does not store, such as heavy and
    // dashed of acute2Style and late2Style.
    IsoEffectClass staged = *this;
    for (bool* flag :
         {&staged.enable, &staged.plotLQ, &staged.plotLQL, &staged.acuteStyle.heavy,
          &staged.lateStyle.heavy, &staged.acuteStyle.dashed, &staged.lateStyle.dashed,
          &staged.plotLQLX, &staged.plotAlpha, &staged.plotBeta, &staged.alphaStyle.heavy,
          &staged.alphaStyle.dashed, &staged.betaStyle.heavy, &staged.betaStyle.dashed}) {
        *flag = stream.ReadBoolean();
    }
    stream.Skip(2);
    staged.courseNum = stream.ReadInt32();
    stream.Skip(7 * 4);
    for (double* value :
         {&staged.abRatio, &staged.BED, &staged.DT, &staged.gaRatio, &staged.RBE, &staged.RE1,
          &staged.DTk, &staged.alpha, &staged.beta, &staged.gamma, &staged.n, &staged.D0}) {
        *value = stream.ReadDouble();
    }
    stream.Skip(4 * 8);
    for (Color* color :
         {&staged.acuteStyle.colour, &staged.lateStyle.colour, &staged.acute2Style.colour,
          &staged.late2Style.colour, &staged.alphaStyle.colour, &staged.betaStyle.colour}) {
        *color = ParseColor(stream.ReadText());
    }
    // The reserved texts are read, not skipped by a byte count, because a text carries its own
    // length; what they say is ignored.
    stream.ReadText();
    stream.ReadText();
    *this = staged;
}

void WriteIsoCurves(BinaryStream& stream, const std::vector<IsoEffectClass>& curves) {
    stream.WriteInt32(static_cast<int32_t>(curves.size()));
    for (const IsoEffectClass& curve : curves) {
        curve.Write(stream);
    }
}

void ReadIsoCurves(BinaryStream& stream, std::vector<IsoEffectClass>& curves) {
    const std::size_t start = stream.Position();
    const int32_t count = stream.ReadInt32();
    // Zero or a negative count leaves the curves as they are, with the stream just past the count.
    if (count <= 0) {
        return;
    }
    // A count that the remaining bytes cannot hold fails before any loop runs on it.
    if (static_cast<std::size_t>(count) > stream.Remaining() / kMinRecordBytes) {
        // A record takes at least 196 bytes, so with 400 bytes left a count of 2 passes and 3 ends
        // here.
        stream.SetPosition(start);
        stream.Fail("more iso-effect curves announced than the stream holds");
    }
    std::vector<IsoEffectClass> staged = curves;
    IsoEffectClass dropped;
    try {
        // Surplus records go through dropped so that the stream still ends up behind the last one.
        // With fewer records than curves, the later curves keep their values.
        for (int32_t i = 0; i < count; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            (slot < staged.size() ? staged[slot] : dropped).Read(stream);
        }
    } catch (const BinaryStreamError&) {
        stream.SetPosition(start);
        throw;
    }
    curves = std::move(staged);
}
