/*
 * Divides magnitudes as unsigned numbers and restores the sign last, so both signs round alike.
 */
#include "platform/kernel/mathapi.h"

#include <climits>

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
  bool negative = (product < 0) != (nDenominator < 0);
  uint64_t p = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
  uint64_t d = nDenominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(nDenominator))
                                 : static_cast<uint64_t>(nDenominator);
  // 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
  uint64_t q = (p + d / 2) / d;
  // A negative result may have a magnitude one larger than INT_MAX.
  if (negative ? q > static_cast<uint64_t>(INT_MAX) + 1 : q > static_cast<uint64_t>(INT_MAX)) return -1;
  return negative ? static_cast<int>(0 - static_cast<int64_t>(q)) : static_cast<int>(q);
}
