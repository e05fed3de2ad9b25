#pragma once

// The default values of the tissue model and the graph settings, one reset function per group.
// Start-up (InitGlobals), the plan window's New and the Default buttons of the dialogs all call
// these, so that a default is written in one place only. Where start-up and New differ on
// purpose, the function takes the difference as an argument; every other variable of the group
// is set alike by all callers. The tissue model's defaults are those of kDefaultTissue
// (state/Tissue.h).

// Alpha/beta ratio in Gy of a tissue with no library set chosen: 10 acute, 3 late.
double DefaultABRatio(bool acute);

// Start-up only: both tissues at their default alpha/beta and transition dose (acute 10 and
// 20 Gy, late 3 and 6 Gy), no library tissue named, the acute tissue shown. New resets only
// the tissue shown, through the plan window, with DefaultABRatio.
void ResetTissueDefaults();

// The model: linear-quadratic BED for the program and both tissues, DTk 1, gamma/alpha 5, the
// automatic DT and gamma/alpha on, no repopulation, repopulation by the rate k. Start-up and
// New alike.
void ResetModelDefaults();

// The ten range settings of the graphs: acute and late curves drawn, BED 0 to 200 Gy,
// fractions 0 and 50, dose reduction factor 1, 10 divisions, automatic y range. The x range of
// the NTCP graph is the one difference: start-up and the graph settings' Defaults button leave
// it fixed (false), New makes it automatic (true).
void ResetGraphRanges(bool xRangeAuto);

// The look of the graphs: the NTCP graph over BED, the default curve, grid and BED-family
// colours, the standard font. Start-up and New alike. The colour constants must be set first.
void ResetGraphAppearance();
