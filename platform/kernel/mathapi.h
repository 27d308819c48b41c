// MulDiv: a * b / c computed in 64 bits and rounded half away from zero, as
// the platform does; -1 when c is 0 or the result does not fit in an int.
#pragma once

#include "platform/base/wintypes.h"

int MulDiv(int nNumber, int nNumerator, int nDenominator);
