// The statistics pages' year condition on a stored date column.
#pragma once

#include <string>

// The condition that the stored date in `column` holds "<year>-": anywhere
// in its text (as `column like '%<year>-%'` selects) or, with atStart, at
// its start (as `column like '<year>-%'`). It selects the same rows as that
// comparison, written so that the column's indexes find them: the texts
// that start with "<year>-" by a range of texts, and those not shaped as a
// whole date ('yyyy-mm-dd') by the comparison itself (the partial index of
// the column's other texts finds those). A year that is not four digits
// keeps the comparison as it is.
std::string YearInDateCondition(const char* column, const char* yearText, bool atStart);
