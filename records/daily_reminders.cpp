#include "records/daily_reminders.h"

#include <algorithm>
#include <cstdio>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/frame/main_panel.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "contact/sms_queue_window.h"
#include "controls/fit_to_text.h"
#include "platform/data/database.h"
#include "platform/data/sqlquote.h"
#include "records/customer_page.h"

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";
// From a button's side to its caption: the face's edge (2 pixels) and 4
// pixels clear of it, so that no caption touches its border.
constexpr int kQueryCaptionRoom = 6;
// The count the buttons are made wide enough for at the least; a larger
// one shown makes them as wide as its number of digits needs.
constexpr int kWidestCount = 999;
// The groups' captions.
constexpr const char* kQuickQueryGroup = "快速查询";
constexpr const char* kSmsGroup = "短信队列";
// The SMS buttons' texts: the queue's counts, and while they could not be
// read (the database busy, the queue window not yet connected), a mark in
// their place until the next tick reads them.
constexpr const char* kSmsWaitingText = "%d 条待发";
constexpr const char* kSmsFailedText = "%d 条失败";
constexpr const char* kSmsWaitingUnreadText = "? 条待发";
constexpr const char* kSmsFailedUnreadText = "? 条失败";
// A reminder's count in its text while none could be read.
constexpr const char* kUnreadCount = "?";
// Posted by the counter once a count asked has ended.
constexpr UINT kMsgRemindersCounted = WM_APP + 1;

// One reminder: the text of its count.
struct ReminderRow {
  ReminderKind kind;
  const char* text;
};
constexpr ReminderRow kReminders[kReminderKindCount] = {
    {ReminderKind::Shooting, "有 %d 个拍照客户 [察看]"},
    {ReminderKind::Proof, "有 %d 个看样客户 [察看]"},
    {ReminderKind::Layout, "有 %d 个看版客户 [察看]"},
    {ReminderKind::Pickup, "有 %d 个客户可以取件 [察看]"},
    {ReminderKind::Bridal, "有 %d 个客户化新娘妆 [察看]"},
    {ReminderKind::Birthday, "有 %d 个过生日客户 [察看]"},
    {ReminderKind::BabyBirthday, "有 %d 个宝宝过生日 [察看]"},
    {ReminderKind::Anniversary, "有 %d 个客户结婚或周年庆 [察看]"},
};

// The widest count of as many digits as `count` (all nines), kWidestCount
// at the least.
int WidestOfDigits(int count) {
  int widest = 9;
  while (widest < count && widest < 999999999) widest = widest * 10 + 9;
  return std::max(widest, kWidestCount);
}

// A control's rectangle in its parent's client area.
CRect PlacedIn(HWND control) {
  CRect r;
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void MoveRight(HWND control, int by) {
  const CRect r = PlacedIn(control);
  ::SetWindowPos(control, nullptr, r.left + by, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// One of the SMS buttons: its text with the count, tinted above zero, or
// the mark of a count not read.
void ShowSmsCount(CXPButton& button, bool read, const char* format, const char* unread, int count) {
  CString text = unread;
  if (read) text.Format(format, count);
  button.SetHighlight(read && count > 0);
  button.SetWindowText(text);
  button.Invalidate();
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_meiritixing, CDialog)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_REMIND_DATE, OnDateChanged)
ON_BN_CLICKED(IDC_REMIND_SHOOT, OnShooting)
ON_BN_CLICKED(IDC_REMIND_PROOF, OnProof)
ON_BN_CLICKED(IDC_REMIND_LAYOUT, OnLayout)
ON_BN_CLICKED(IDC_REMIND_PICKUP, OnPickup)
ON_BN_CLICKED(IDC_REMIND_BRIDAL, OnBridal)
ON_BN_CLICKED(IDC_REMIND_BIRTHDAY, OnBirthday)
ON_BN_CLICKED(IDC_REMIND_BABY_BIRTHDAY, OnBabyBirthday)
ON_BN_CLICKED(IDC_REMIND_ANNIVERSARY, OnAnniversary)
ON_BN_CLICKED(IDC_REMIND_RECENT, OnRecent)
ON_BN_CLICKED(IDC_REMIND_SMS_WAITING, OnSmsWaiting)
ON_BN_CLICKED(IDC_REMIND_SMS_FAILED, OnSmsFailed)
ON_WM_DESTROY()
ON_MESSAGE(kMsgRemindersCounted, OnRemindersCounted)
END_MESSAGE_MAP()

dlg_meiritixing::dlg_meiritixing(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_meiritixing::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_REMIND_ANNIVERSARY, m_btnAnniversary);
  DDX_Control(pDX, IDC_REMIND_BABY_BIRTHDAY, m_btnBabyBirthday);
  DDX_Control(pDX, IDC_REMIND_PROOF, m_btnProof);
  DDX_Control(pDX, IDC_REMIND_PICKUP, m_btnPickup);
  DDX_Control(pDX, IDC_REMIND_SHOOT, m_btnShooting);
  DDX_Control(pDX, IDC_REMIND_BRIDAL, m_btnBridal);
  DDX_Control(pDX, IDC_REMIND_BIRTHDAY, m_btnBirthday);
  DDX_Control(pDX, IDC_REMIND_LAYOUT, m_btnLayout);
  DDX_Control(pDX, IDC_REMIND_DATE, m_date);
  DDX_Control(pDX, IDC_REMIND_SMS_WAITING, m_btnSmsWaiting);
  DDX_Control(pDX, IDC_REMIND_SMS_FAILED, m_btnSmsFailed);
}

BOOL dlg_meiritixing::OnInitDialog() {
  CDialog::OnInitDialog();
  m_date.SetFormat(kDateFormat);
  HWND quick = ChildWithText(m_hWnd, kQuickQueryGroup), sms = ChildWithText(m_hWnd, kSmsGroup);
  if (quick && sms) m_nGroupGap = PlacedIn(sms).left - PlacedIn(quick).right;
  m_nWidestReminder = m_nWidestSms = kWidestCount;
  FitButtonsToCounts();
  return TRUE;
}

void dlg_meiritixing::FitButtonsToCounts() {
  // The quick queries stand in three columns of three; each column is made
  // as wide as its widest count text, taken from its neighbours' spare
  // width, and the group grows with them.
  const int widest = m_nWidestReminder;
  const CString shooting = CountText(ReminderKind::Shooting, widest),
                pickup = CountText(ReminderKind::Pickup, widest),
                baby = CountText(ReminderKind::BabyBirthday, widest),
                proof = CountText(ReminderKind::Proof, widest),
                bridal = CountText(ReminderKind::Bridal, widest),
                anniversary = CountText(ReminderKind::Anniversary, widest),
                layout = CountText(ReminderKind::Layout, widest),
                birthday = CountText(ReminderKind::Birthday, widest);
  CWnd* recent = GetDlgItem(IDC_REMIND_RECENT);
  HWND quick = ChildWithText(m_hWnd, kQuickQueryGroup), sms = ChildWithText(m_hWnd, kSmsGroup);
  FitRowInGroup(
      quick,
      {{{m_btnShooting.m_hWnd, shooting}, {m_btnPickup.m_hWnd, pickup}, {m_btnBabyBirthday.m_hWnd, baby}},
       {{m_btnProof.m_hWnd, proof}, {m_btnBridal.m_hWnd, bridal}, {m_btnAnniversary.m_hWnd, anniversary}},
       {{m_btnLayout.m_hWnd, layout}, {m_btnBirthday.m_hWnd, birthday}, {recent ? recent->m_hWnd : nullptr}}},
      kQueryCaptionRoom);
  if (!quick || !sms) return;
  // The SMS group keeps its gap right of the quick queries' group, and its
  // buttons hold their texts with the widest count.
  const int by = PlacedIn(quick).right + m_nGroupGap - PlacedIn(sms).left;
  if (by > 0)
    for (HWND control : {sms, m_btnSmsWaiting.m_hWnd, m_btnSmsFailed.m_hWnd}) MoveRight(control, by);
  CString waiting, failed;
  waiting.Format(kSmsWaitingText, m_nWidestSms);
  failed.Format(kSmsFailedText, m_nWidestSms);
  FitRowInGroup(sms, {{{m_btnSmsWaiting.m_hWnd, waiting}, {m_btnSmsFailed.m_hWnd, failed}}}, kQueryCaptionRoom);
}

void dlg_meiritixing::FitButtonsToShown(const int counts[], int n, int waiting, int failed) {
  int most = 0;
  for (int i = 0; i < n; ++i) most = std::max(most, counts[i]);
  const int reminder = WidestOfDigits(most), sms = WidestOfDigits(std::max(waiting, failed));
  if (reminder <= m_nWidestReminder && sms <= m_nWidestSms) return;
  m_nWidestReminder = std::max(m_nWidestReminder, reminder);
  m_nWidestSms = std::max(m_nWidestSms, sms);
  FitButtonsToCounts();
}

void dlg_meiritixing::OnOK() {}
void dlg_meiritixing::OnCancel() {}

std::string dlg_meiritixing::Query(ReminderKind kind, const ReminderDate& d, bool afterToday,
                                   const ReminderDate* lunar) {
  return ReminderQuery(kind, d, afterToday, lunar);
}

std::string dlg_meiritixing::CountsQuery(const ReminderDate& d, bool afterToday, const ReminderDate* lunar) {
  return ReminderCountsQuery(d, afterToday, lunar);
}

CString dlg_meiritixing::CountText(ReminderKind kind, int count) {
  CString text;
  if (count < 0) {
    text = kReminders[static_cast<int>(kind)].text;
    text.Replace("%d", kUnreadCount);
  } else {
    text.Format(kReminders[static_cast<int>(kind)].text, count);
  }
  return text;
}

std::vector<CString> dlg_meiritixing::FixedTexts() {
  std::vector<CString> texts;
  for (const ReminderRow& row : kReminders) texts.push_back(CountText(row.kind, 0));
  for (const char* text : {kSmsWaitingUnreadText, kSmsFailedUnreadText}) texts.emplace_back(text);
  return texts;
}

CXPButton& dlg_meiritixing::ButtonOf(ReminderKind kind) {
  switch (kind) {
    case ReminderKind::Shooting:
      return m_btnShooting;
    case ReminderKind::Proof:
      return m_btnProof;
    case ReminderKind::Layout:
      return m_btnLayout;
    case ReminderKind::Pickup:
      return m_btnPickup;
    case ReminderKind::Bridal:
      return m_btnBridal;
    case ReminderKind::Birthday:
      return m_btnBirthday;
    case ReminderKind::BabyBirthday:
      return m_btnBabyBirthday;
    case ReminderKind::Anniversary:
      break;
  }
  return m_btnAnniversary;
}

ReminderChoice dlg_meiritixing::ReadChosen() {
  int year = 0, month = 0, day = 0;
  CString text;
  m_date.GetWindowText(text);
  std::sscanf(text.GetString(), "%d-%d-%d", &year, &month, &day);
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return ChooseReminderDate(year, month, day, {now.wYear, now.wMonth, now.wDay});
}

void dlg_meiritixing::RefreshSummary() { ShowSummary(true); }

LRESULT dlg_meiritixing::OnRemindersCounted(WPARAM, LPARAM) {
  // Not asked again from here: a count that failed (another program's
  // lock) is asked at the next look (RefreshShownReminders).
  ShowSummary(false);
  return 0;
}

void dlg_meiritixing::OnDestroy() {
  m_counter.Stop();
  CDialog::OnDestroy();
}

void dlg_meiritixing::ShowSummary(bool askCount) {
  if (!GetSafeHwnd()) return;
  CSingleLock lock(&m_lock, TRUE);
  // No count here waits for another connection's lock (the queue's writer
  // storing on a slow disk, another program): what cannot be read at once
  // is read at a later look (RefreshShownReminders).
  platform::data::LocksNotWaitedFor noWait;
  m_date.SetFormat(kDateFormat);
  // Asked before the counts: a change committed while they run moves the
  // version past this one, and the next look counts again.
  m_nCountedVersion = g_pDb ? g_pDb->DataVersion() : 0;
  const ReminderChoice chosen = ReadChosen();
  int counts[kReminderKindCount];
  const ReminderCountsRead reminders = KeptReminderCounts(chosen, counts);
  m_bRemindersCurrent = reminders == ReminderCountsRead::Current;
  if (!m_bRemindersCurrent && askCount) m_counter.Ask(chosen, m_hWnd, kMsgRemindersCounted);
  for (const ReminderRow& row : kReminders) {
    const int n = reminders == ReminderCountsRead::Unread ? -1 : counts[static_cast<int>(row.kind)];
    CXPButton& button = ButtonOf(row.kind);
    button.SetHighlight(n > 0);
    button.SetWindowText(CountText(row.kind, n));
    button.Invalidate();
  }

  int waiting = 0, failed = 0;
  bool current = true;
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  const bool read =
      panel && panel->m_pQueueWindow && panel->m_pQueueWindow->GetQueueCounts(&waiting, &failed, &current);
  // Without a panel there is no queue to count. Counts the window last
  // told (its writer at work) show, and are not current for the version.
  m_bCountsRead = read || !panel || !panel->m_pQueueWindow;
  m_bQueueCountsCurrent = current;
  ShowSmsCount(m_btnSmsWaiting, m_bCountsRead, kSmsWaitingText, kSmsWaitingUnreadText, waiting);
  ShowSmsCount(m_btnSmsFailed, m_bCountsRead, kSmsFailedText, kSmsFailedUnreadText, failed);
  FitButtonsToShown(counts, kReminderKindCount, m_bCountsRead ? waiting : 0, m_bCountsRead ? failed : 0);
}

bool dlg_meiritixing::ShowsCurrentCounts() {
  return m_bRemindersCurrent && m_bCountsRead && m_bQueueCountsCurrent && g_pDb &&
         g_pDb->DataVersion() == m_nCountedVersion;
}

void dlg_meiritixing::ShowRecords(ReminderKind kind) {
  const ReminderChoice c = ReadChosen();
  const bool birthday = kind == ReminderKind::Birthday || kind == ReminderKind::BabyBirthday;
  if (birthday && !c.hasLunar) {
    MessageBox("错误日期!");
    return;
  }
  const std::string sql = Query(kind, c.date, c.afterToday, c.hasLunar ? &c.lunar : nullptr);
  LoadQueryIntoList(sql.c_str(), g_ColCustomer, kColCustomerCount, g_pCustomerList, false);
}

void dlg_meiritixing::OnDateChanged(NMHDR*, LRESULT* pResult) {
  RefreshSummary();
  *pResult = 0;
}

void dlg_meiritixing::OnShooting() { ShowRecords(ReminderKind::Shooting); }
void dlg_meiritixing::OnProof() { ShowRecords(ReminderKind::Proof); }
void dlg_meiritixing::OnLayout() { ShowRecords(ReminderKind::Layout); }
void dlg_meiritixing::OnPickup() { ShowRecords(ReminderKind::Pickup); }
void dlg_meiritixing::OnBridal() { ShowRecords(ReminderKind::Bridal); }
void dlg_meiritixing::OnBirthday() { ShowRecords(ReminderKind::Birthday); }
void dlg_meiritixing::OnBabyBirthday() { ShowRecords(ReminderKind::BabyBirthday); }
void dlg_meiritixing::OnAnniversary() { ShowRecords(ReminderKind::Anniversary); }
void dlg_meiritixing::OnRecent() { ReloadCustomerPage(); }

void dlg_meiritixing::OnSmsWaiting() { ShowSmsQueueWindow(dlg_ShortMsgDengDai::kTabSending); }
void dlg_meiritixing::OnSmsFailed() { ShowSmsQueueWindow(dlg_ShortMsgDengDai::kTabFailed); }

void RefreshReminderSummary() {
  dlg_clientdata* page = ZV_Common::Singleton<dlg_clientdata>::InstancePtr();
  if (page && page->m_pRemindersPane && page->m_pRemindersPane->GetSafeHwnd()) page->m_pRemindersPane->RefreshSummary();
}

void RefreshShownReminders() {
  dlg_clientdata* page = ZV_Common::Singleton<dlg_clientdata>::InstancePtr();
  dlg_meiritixing* pane = page ? page->m_pRemindersPane : nullptr;
  if (!pane || !pane->GetSafeHwnd() || !pane->IsWindowVisible() || pane->ShowsCurrentCounts()) return;
  pane->RefreshSummary();
}
