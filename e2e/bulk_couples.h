// Couples by the thousand for the scenarios that send to a whole studio:
// written into a program folder's database before the program first
// starts (its start-up keeps a database it finds), then gathered onto the
// SMS page a month at a time through the customer page's record search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/driver.h"

namespace e2e {

// A month searched, and the couples ordered and shot on its days.
struct CoupleMonth {
  int year, month, couples;
};

// How the couples are written: couple i is 客户编号 <idPrefix><100000+i>,
// the husband <husband><i> and the wife <wife><i>, on the numbers
// <husbandPrefix><numberBase+i> and <wifePrefix><numberBase+i>; each
// receives on both.
struct CoupleNames {
  const char* idPrefix;
  const char* husband;
  const char* wife;
  const char* husbandPrefix;
  const char* wifePrefix;
  int numberBase;

  std::string HusbandNumber(int couple) const { return husbandPrefix + std::to_string(numberBase + couple); }
  std::string WifeNumber(int couple) const { return wifePrefix + std::to_string(numberBase + couple); }
};

// The program folder's database, made from the template as the start-up
// makes it, with the months' couples in order.
bool SeedCouples(ProgramFolder& folder, const std::vector<CoupleMonth>& months, const CoupleNames& names);

// The send speed while couples are gathered and stored, in seconds (the
// largest the setting takes), and the interval the queue's first tick is
// armed with at the start, before the speed is set.
constexpr int kSlowestSendSpeed = 999;
constexpr uint64_t kFirstTickMs = 10000;

// Just after the login (`frame`): the send speed set the slowest, and the
// tick armed before it let come, to an empty queue; the next one is a slow
// one away, as a new speed applies from the next tick on.
void SlowTheSendCycle(HWND frame, std::vector<Check>& checks);

// On the customer page (`page`, its list `list`): each month searched by
// its shooting dates, its couples chosen whole (a click on the first row,
// Shift+End) and put on the SMS page through the list's menu. Returns the
// SMS page (短信发送) holding both numbers of every couple, or null.
HWND GatherMonthsOnSmsPage(HWND page, HWND list, const std::vector<CoupleMonth>& months, std::vector<Check>& checks);

// On the SMS page `compose`: 发送全部, and `text` typed into the composer
// (发送短信) that opens. Returns the composer, or null.
HWND OpenComposerWith(HWND compose, const char* text, std::vector<Check>& checks);

}  // namespace e2e
