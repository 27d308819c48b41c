#include "reports/year_condition.h"

#include "platform/data/jetsql.h"
#include "platform/data/sqlquote.h"

std::string YearInDateCondition(const char* column, const char* yearText, bool atStart) {
  const std::string c = column, year = yearText;
  const std::string like = c + " like '" + (atStart ? "" : "%") + platform::data::SqlEscape(year) + "-%'";
  constexpr size_t kYearDigits = 4;
  bool plainYear = year.size() == kYearDigits && year[0] >= '1';
  for (char ch : year) plainYear = plainYear && ch >= '0' && ch <= '9';
  if (!plainYear) return like;
  // "<year>-" up to "<year>." (the next character) is every text that
  // starts with "<year>-", under the columns' collation too.
  const std::string range = "(" + c + " >= '" + year + "-' AND " + c + " < '" + year + ".')";
  if (atStart) return range;
  // Every text of the range holds "<year>-"; outside it, a whole date never
  // does (its only "dddd-" is its start), so only the other texts are
  // compared, found through their partial index.
  const std::string shape = "glob('" + std::string(platform::data::kFullDateShape) + "', " + c + ")";
  return "(" + range + " OR (" + c + " >= '' AND NOT " + shape + " AND " + like + "))";
}
