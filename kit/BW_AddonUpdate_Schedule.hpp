// The automatic check's schedule as plain arithmetic on whole seconds, apart
// from the check so that any clock reading and any stored time can be tried
// against it.
#pragma once

// The wall clock's reading in whole seconds, kept within a long whatever the
// clock says (0 for NaN).
long BW_AddonUpdate_WallClockSeconds(double wallClock);

// Whether the automatic check's interval has passed between last and now,
// for any two longs. A stored time ahead of now (a clock set back) has not.
bool BW_AddonUpdate_IntervalPassed(long now, long last);
