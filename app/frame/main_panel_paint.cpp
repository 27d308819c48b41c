// The main panel's layout (the tab control and the pages over the client
// area, from the first paint on) and its painting: the six status texts of
// the logged-in user beside the banner.
#include <algorithm>
#include <climits>
#include <cstring>

#include "app/frame/main_panel.h"
#include "app/frame/main_panel_internal.h"
#include "app/user_rights.h"
#include "controls/list_helpers.h"
#include "platform/base/mbcs.h"

using namespace main_panel;

namespace {

const char* Mark(int granted) { return granted ? "√" : "×"; }

// The least space between the widest text of a column and the next column.
constexpr int kStatusColumnGap = 8;
// The first row's top, clear of the menu bar above the panel, and the
// rows' spacing.
constexpr int kStatusTop = 4;
constexpr int kStatusRow = 15;

}  // namespace

std::string dlg_main::ShortUserName(const char* userName) {
  if (!userName) return std::string();
  const size_t length = std::strlen(userName);
  if (length <= static_cast<size_t>(kUserNameShownBytes)) return userName;
  // Whole characters only: a double-byte character that would be split at
  // the limit is left out.
  size_t cut = 0;
  while (cut < length) {
    const size_t step =
        ::IsDBCSLeadByte(static_cast<BYTE>(userName[cut])) && userName[cut + 1] != '\0' ? 2 : 1;
    if (cut + step > static_cast<size_t>(kUserNameShownBytes)) break;
    cut += step;
  }
  return std::string(userName, cut) + "..";
}

std::vector<dlg_main::StatusText> dlg_main::StatusTexts(const char* userName, DWORD rights) {
  struct Line {
    int x, y;
    const char* format;
    int (*granted)(const DWORD*);
  };
  static const Line kLines[] = {
      {800, kStatusTop, "当前用户:%s", nullptr},
      {800, kStatusTop + kStatusRow, "客户资料编辑:%s", CanEditCustomers},
      {800, kStatusTop + 2 * kStatusRow, "客户资料导出:%s", CanExportCustomers},
      {910, kStatusTop, "会员卡编辑:%s", CanEditCards},
      {910, kStatusTop + kStatusRow, "会员卡导出:%s", CanExportCards},
      {910, kStatusTop + 2 * kStatusRow, "登陆管理:%s", CanManageLogins},
  };
  const std::string name = ShortUserName(userName);
  std::vector<StatusText> texts;
  for (const Line& line : kLines) {
    CString text;
    text.Format(line.format, line.granted ? Mark(line.granted(&rights)) : name.c_str());
    texts.push_back(StatusText{line.x, line.y, text.GetString()});
  }
  return texts;
}

void dlg_main::KeepColumnsApart(std::vector<StatusText>& texts, const std::vector<int>& widths) {
  // The columns' positions as given, left to right.
  std::vector<int> columns;
  for (const StatusText& t : texts)
    if (std::find(columns.begin(), columns.end(), t.x) == columns.end()) columns.push_back(t.x);
  std::sort(columns.begin(), columns.end());
  std::vector<int> placedAt(texts.size());
  int reach = INT_MIN;  // the right end of the column before, with the gap
  for (int column : columns) {
    const int placed = std::max(column, reach);
    int right = placed;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].x != column) continue;
      placedAt[i] = placed;
      if (i < widths.size()) right = std::max(right, placed + widths[i]);
    }
    reach = right + kStatusColumnGap;
  }
  for (size_t i = 0; i < texts.size(); ++i) texts[i].x = placedAt[i];
}

void dlg_main::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutPages();
}

void dlg_main::LayoutPages() {
  if (!m_bLaidOut) return;
  CRect client;
  GetClientRect(&client);
  if (m_tabs.GetSafeHwnd())
    m_tabs.MoveWindow(client.left, client.top + kTabsTop, client.Width() + kTabsExtraWidth,
                      client.bottom - (client.top + kTabsTop));
  if (m_pCustomers) {
    for (int tab = 0; tab < kTabCount; ++tab) {
      CWnd* page = PageOfTab(tab);
      if (page && page->GetSafeHwnd()) page->MoveWindow(PageRect());
    }
  }
  InvalidateMainPanel();
}

CRect dlg_main::PageRect() {
  CRect client;
  GetClientRect(&client);
  return CRect(client.left, client.top + kPagesTop, client.right, client.bottom);
}

void dlg_main::OnPaint() {
  // The first paint lays the tab control and the pages out before it
  // begins: what the layout invalidates (the panel itself included) is
  // painted now, not once more after this paint.
  if (!m_bLaidOut) {
    m_bLaidOut = 1;
    LayoutPages();
  }
  CPaintDC dc(this);
  if (m_tabs.GetSafeHwnd()) m_tabs.Invalidate(FALSE);
  for (int tab = 0; tab < kTabCount; ++tab) {
    CWnd* page = PageOfTab(tab);
    if (page && page->GetSafeHwnd()) page->Invalidate(FALSE);
  }
  DrawStatusTexts(&dc);
}

void dlg_main::DrawStatusTexts(CDC* dc) {
  CFont* old = dc->SelectObject(GetFont());
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  std::vector<StatusText> texts = StatusTexts(g_szUserName, g_dwRights);
  std::vector<int> widths;
  for (const StatusText& t : texts) widths.push_back(dc->GetTextExtent(CString(t.text.c_str())).cx);
  KeepColumnsApart(texts, widths);
  for (const StatusText& t : texts) dc->TextOut(t.x, t.y, t.text.c_str());
  dc->SetBkMode(oldMode);
  if (old) dc->SelectObject(old);
}
