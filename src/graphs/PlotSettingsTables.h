#pragma once

// The tables the "Plot Settings" dialog is built from, shared by the dialog and its tests:
//
// - one layout row per control (161): name, kind, parent group, rectangle in the dialog's
//   content coordinates (children of a group box too), caption, tooltip, tab position and the
//   few looks that differ from the defaults;
// - one descriptor per numeric field (23): the setting it edits, its key filter, parser and
//   domain, its mask, its arrows' steps and bounds, how the graph is redrawn and what else the
//   edit changes (the plan's radiobiology);
// - one row per check box (47), radio button (4) and colour swatch (16).
//
// Settings are reached through plain accessors of the program-wide state, so a table row says
// all there is to know about a control.
#include "base/Color.h"
#include "engine/ClinicalQuantities.h"
#include "kit/NumericKeyFilters.h"
#include "state/GraphFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plotsettings {

enum class Kind : uint8_t {
    GroupBox,
    Label,
    TextField,
    UpDownArrows,
    CheckBox,
    RadioButton,
    PushButton,
    PopupMenu,
    Rectangle,
    Canvas,
    Separator,
};

enum class Align : uint8_t { Left, Centre, Right };

// Font size meaning "the platform's default font".
inline constexpr int kPlatformFont = 0;

struct LayoutRow {
    const char* name = "";
    Kind kind = Kind::Label;
    const char* parent = ""; // "" for the dialog itself
    int left = 0;            // pixels of the dialog's content area
    int top = 0;
    int width = 0;
    int height = 0;
    const char* text = "";
    const char* tooltip = "";
    int fontPixels = 12; // kPlatformFont: the platform's default
    Align align = Align::Left;
    bool bold = false;
    bool tinted = false; // ink on paper instead of the standard field colours
    Color ink;
    Color paper;
};

// Every control, in creation order: each group box directly before its children, the three
// buttons last.
const std::vector<LayoutRow>& Layout();
// The row of name, or nullptr.
const LayoutRow* RowOf(const char* name);

// How a field's text becomes a number.
enum class Parser : uint8_t {
    NonNegativeDouble,
    NonNegativeInteger,
    Double,
    SignedInteger, // a whole number of any sign within 32 bits
};

// Which parsed values are applied; others stay in the field until it is left, then beep and
// give way to the setting.
enum class Domain : uint8_t {
    Any,
    AtLeastOne, // counts, steps, source sizes, decades
    Positive,   // maxima, destination sizes, F, alpha/beta, DT, alpha, k
};

enum class Redraw : uint8_t {
    Plots,    // GraphDrawingChanged: the existing graph window draws again
    BEDGraph, // GraphSettingsChanged: only while the graph window is visible
};

// What an applied value changes besides its setting and the graph.
enum class Chain : uint8_t { None, Alpha, AlphaBeta, DT, DTk };

struct FieldRow {
    const char* field;
    const char* arrows; // nullptr: the field has none
    const char* flag;   // the dirty flag's name
    const char* setting;
    NumericKeyKind keys;
    Parser parser;
    Domain domain;
    const char* mask;
    double step;
    double controlStep; // with the Control key held at the press
    double lower;       // Down never goes below it
    double upper;       // Up never goes above it
    bool refinedSteps;  // HiBED: a tenth below 10, and going down a hundredth below 1
    Redraw redraw;
    Chain chain;
    double (*get)();
    void (*set)(double);
};

// The 23 fields in declaration order of the dialog. The rows of the plan's quantities (alpha,
// alpha/beta, DT, DTk) take their mask, steps and arrow ends from the quantity's declaration.
const std::vector<FieldRow>& Fields();
// The plan's clinical quantity a field edits (its value is written through the quantity's route),
// or none for the graph's own settings.
std::optional<Quantity> PlanQuantity(const FieldRow& row);
int FieldIndex(const char* name); // -1 when none

enum class BoxRole : uint8_t {
    Setting,   // inverts its setting
    XAxisBED,  // inverts gGraph.xAxisBED and re-captions the x axis
    DrawCurve, // inverts the selected stored curve's enable
};

struct CheckRow {
    const char* box;
    const char* flag;
    bool* setting; // nullptr for DrawCurve
    BoxRole role;
};
const std::vector<CheckRow>& CheckBoxes();

struct RadioRow {
    const char* button;
    const char* flag;
    bool* setting;
    bool value;
};
const std::vector<RadioRow>& RadioButtons();

struct SwatchRow {
    const char* swatch;
    Color* setting;
    const char* prompt;
};
// In the order in which UpdateColors fills them.
const std::vector<SwatchRow>& Swatches();

// The x-axis caption for a graph type, or nullptr to leave the caption as it is.
const char* XAxisCaption(int plotType, bool xAxisBED);

// The settings that Cancel writes back, copied when the dialog opens.
struct SavedSettings {
    bool plotAcute = false, plotLate = false, plotAlpha = false, plotBeta = false;
    bool plotLQ = false, plotLQL = false, plotLQLX = false, plotLegend = false;
    bool plotData = false;
    double lowBED = 0, hiBED = 0;
    int32_t firstF = 0, numF = 0;
    double lateF = 0;
    int32_t divisions = 0;
    bool yRangeAuto = false;
    int32_t numYLogs = 0;
    // The plan's radiobiology of the side shown and of the selected course, restored whole.
    double DT = 0, DTk = 0, alpha = 0, abRatio = 0, RBE = 0;
    std::string tissueName;  // the plan's library choice of the side shown
    PictureSettings picture; // the background picture's source and destination
};
SavedSettings TakeSettings();
// Writes the copies back. True when the plan's radiobiology (alpha/beta, DT, DTk, alpha, RBE)
// differed from the copies, so that the plan must be recomputed.
bool RestoreSettings(const SavedSettings& saved);

// The ten settings "Defaults" resets.
void ApplyDefaults();

} // namespace plotsettings
