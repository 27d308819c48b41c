/*
 * Writes couples straight into the program's SQLite database, then drives its windows to collect
 * them for a bulk send. SeedCouples works on the database file; the other functions need the
 * program running and hand windows on, GatherMonthsOnSmsPage returning the SMS page that
 * OpenComposerWith takes. Seeding and search share one rule: shooting dates stay within days 1 to
 * 28. Window steps record their outcome in `checks` and go on after a failed one.
 */
#include "e2e/bulk_couples.h"

#include <sqlite3.h>

#include <cstdio>

#include "app/res/contact_ids.h"
#include "app/res/records_ids.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"

namespace e2e {

bool SeedCouples(ProgramFolder& folder, const std::vector<CoupleMonth>& months, const CoupleNames& names) {
  auto db = DatabaseFromTemplate(folder);
  if (!db) return false;
  sqlite3* h = db->Handle();
  if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // The literal is GBK while sqlite3_prepare_v2 reads UTF-8, so it is converted first, as are the
  // names below.
  const std::string sql = platform::GbkToUtf8(
      "INSERT INTO list (客户编号,先生姓名,小姐姓名,先生电话,小姐电话,接收短信,咨询日期,拍摄日期) "
      "VALUES (?,?,?,?,?,?,?,?)");
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  const std::string husband = platform::GbkToUtf8(names.husband), wife = platform::GbkToUtf8(names.wife),
                    both = platform::GbkToUtf8("都接收");
  bool ok = true;
  // Runs on across months so that ids differ: after a first month of 3 couples, the second starts
  // at couple 3, id number 100003.
  int couple = 0;
  for (const CoupleMonth& m : months) {
    for (int i = 0; i < m.couples && ok; ++i, ++couple) {
      char day[16];
      // Days cycle through 1 to 28, which every month has: i = 27 gives 28, i = 28 gives 1 again.
      std::snprintf(day, sizeof day, "%04d-%02d-%02d", m.year, m.month, 1 + i % 28);
      const std::string texts[] = {names.idPrefix + std::to_string(100000 + couple),
                                   husband + std::to_string(couple),
                                   wife + std::to_string(couple),
                                   names.HusbandNumber(couple),
                                   names.WifeNumber(couple),
                                   both,
                                   day,
                                   day};
      // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy each text, since `texts`
      // dies at the end of this pass.
      for (int k = 0; k < 8; ++k) sqlite3_bind_text(st, k + 1, texts[k].c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(st) == SQLITE_DONE;
      // A stepped statement takes new bindings only after a reset.
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  // One failed insert undoes the whole batch, and `&& ok` keeps a successful ROLLBACK from reading
  // as success.
  return sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

HWND GatherMonthsOnSmsPage(HWND page, HWND list, const std::vector<CoupleMonth>& months, std::vector<Check>& checks) {
  ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 1);
  HWND pane = ::GetParent(Item(page, IDC_LISTFIND_BY_SHOOT_DATE));
  checks.push_back({"the search offers the husband's name", ChooseInCombo(Item(pane, IDC_LISTFIND_FIELD), "先生姓名")});
  TypeInto(Item(pane, IDC_LISTFIND_KEYWORD), "");
  HWND compose = nullptr;
  int listed = 0;
  for (const CoupleMonth& m : months) {
    const std::string month = std::to_string(m.year) + "-" + std::to_string(m.month);
    SetDate(Item(pane, IDC_LISTFIND_FROM), m.year, m.month, 1);
    SetDate(Item(pane, IDC_LISTFIND_TO), m.year, m.month, 28);
    Click(Item(pane, IDOK));
    checks.push_back({"the search lists the couples of " + month,
                      WaitUntil([&] { return ListCount(list) == m.couples; }, 60000)});
    ClickRow(list, 0);
    Key(VK_END, platform::display::kModShift);
    checks.push_back({"Shift+End selects them all",
                      ::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == static_cast<LRESULT>(m.couples)});
    Key(VK_APPS);
    checks.push_back({"the list's menu opens", WaitForMenu() != nullptr});
    Key('S');
    // The SMS page keeps earlier months' rows, so the expected count accumulates: months of 3 and
    // 2 couples give 6, then 10.
    listed += 2 * m.couples;
    compose = WaitForTop("短信发送");
    checks.push_back({"the SMS page lists both numbers of every couple so far",
                      compose && WaitUntil([&] { return ListCount(Item(compose, IDC_MSGSEND_LIST)) == listed; },
                                           30000)});
    checks.push_back({"the rows are deselected", ::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0});
  }
  // The page found in the last month's pass; null when `months` is empty.
  return compose;
}

void SlowTheSendCycle(HWND frame, std::vector<Check>& checks) {
  checks.push_back({"the send speed is set slow", SetSendSpeed(frame, std::to_string(kSlowestSendSpeed))});
  platform::FakeClock::Advance(kFirstTickMs);
  Settle();
}

HWND OpenComposerWith(HWND compose, const char* text, std::vector<Check>& checks) {
  Click(Item(compose, IDOK));
  HWND composer = WaitForTop("发送短信");
  checks.push_back({"the composer opens", composer != nullptr});
  if (composer) TypeInto(Item(composer, IDC_MSG_CONTENT), text);
  return composer;
}

}  // namespace e2e
