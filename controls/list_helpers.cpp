// Helpers shared by the list pages and the edit dialogs; none of them keeps
// state or touches the database.
#include "controls/list_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "controls/list_marks.h"
#include "controls/lock_wait_window.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/afx/afx_win.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/timeapi.h"

namespace {

// Keys meant for the progress window (Esc = Cancel) reach it even while an
// operation pumps instead of the application's loop.
bool ForProgressWindow(MSG* msg) {
  if (!g_pProgressDlg) return false;
  HWND dlg = g_pProgressDlg->GetSafeHwnd();
  if (!dlg || !msg->hwnd || (msg->hwnd != dlg && !::IsChild(dlg, msg->hwnd))) return false;
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  return ::IsDialogMessageA(dlg, msg) != FALSE;
}

constexpr const char* kSortStatus = "正在排序";

CWnd* MainPanel() {
  if (!g_pProgressDlg || !::IsWindow(g_pProgressDlg->GetSafeHwnd())) return nullptr;
  HWND owner = ::GetWindow(g_pProgressDlg->m_hWnd, GW_OWNER);
  return owner && ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
}

}  // namespace

// ---- message pump and the main panel ----

int PeekAndPump() {
  // What it lets in came through the running work (its peek, too, hands
  // over what other threads send). Inside a wait for another program's
  // lock the user's input stays queued (lock_wait_window.h).
  RunningWork::Pumping pumping;
  MSG msg;
  const UINT which = LockWaitHoldsInput() ? PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE : 0;
  if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | which)) return 1;
  if (msg.message == WM_QUIT) return 0;
  if (!ForProgressWindow(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 1;
}

void PumpWaitingMessages(int most) {
  RunningWork::Pumping pumping;
  MSG msg;
  for (int m = 0; m < most && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++m)
    if (!PeekAndPump()) break;
}

void InvalidateMainPanel() {
  if (CWnd* panel = MainPanel()) panel->Invalidate(FALSE);
}

// ---- report lists ----

bool IsDigitsOnly(const char* text) {
  if (!text) return true;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

int CompareCellTexts(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  if (IsDigitsOnly(a) && IsDigitsOnly(b)) {
    double x = std::strtod(a, nullptr), y = std::strtod(b, nullptr);
    return x > y ? 1 : (x < y ? -1 : 0);
  }
  int c = std::strcmp(a, b);  // compares as unsigned bytes
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

void SortListByColumn(CListCtrl* list, bool* ascending, int* lastColumn, int column, bool fromClick) {
  if (!list || !ascending || !lastColumn || !list->GetSafeHwnd()) return;
  // The list and the page's sort state are held until the last swap.
  RunningWork work(kSortStatus);
  if (!work.AdmittedOrSaid(list->GetSafeHwnd())) return;
  if (fromClick) {
    if (*lastColumn == column)
      *ascending = !*ascending;
    else
      *lastColumn = column;
  }
  CHeaderCtrl* header = list->GetHeaderCtrl();
  int cols = header ? header->GetItemCount() : 0;
  int n = list->GetItemCount();
  if (column < 0 || column >= cols) return;

  // Only texts move: the rows' marks are read first, by the texts of
  // column 0, and follow them.
  const ReportListMarks marks = ReportListMarks::Read(*list);
  // The sort column's texts are read once; the list only sees the swaps.
  std::vector<CString> keys(n > 0 ? n : 0);
  for (int r = 0; r < n; ++r) keys[r] = list->GetItemText(r, column);

  ShowProgress(kSortStatus);
  for (int i = 0; i < n - 1; ++i) {
    PeekAndPump();
    if (ProgressCancelled()) break;
    SetProgressStep(i, n);
    int best = i;
    for (int j = i + 1; j < n; ++j) {
      int c = CompareCellTexts(keys[best].GetString(), keys[j].GetString());
      if (*ascending ? c > 0 : c < 0) best = j;
    }
    if (best == i) continue;
    // The pump may have let a handler change the list meanwhile.
    if (best >= list->GetItemCount()) break;
    for (int c = 0; c < cols; ++c) {
      CString a = list->GetItemText(i, c), b = list->GetItemText(best, c);
      list->SetItemText(i, c, b.GetString());
      list->SetItemText(best, c, a.GetString());
    }
    std::swap(keys[i], keys[best]);
  }
  if (list->GetSafeHwnd()) marks.PutBack(*list, RefillView::kMarksOnly);
  HideProgress();
  InvalidateMainPanel();
}

void ReplaceColumnText(CListCtrl* list, int column, CString oldText, CString newText) {
  if (!list || !list->GetSafeHwnd()) return;
  list->ShowWindow(SW_HIDE);
  for (int r = 0, n = list->GetItemCount(); r < n; ++r)
    if (std::strcmp(list->GetItemText(r, column).GetString(), oldText.GetString()) == 0)
      list->SetItemText(r, column, newText.GetString());
  list->ShowWindow(SW_SHOWNORMAL);
}

// ---- date and time pickers ----

void SetDateCtrlText(CDateTimeCtrl* control, CString text) {
  if (!control || text.IsEmpty() || text.GetString()[0] == '-') return;
  SYSTEMTIME st{};
  int y = 0, m = 0, d = 0;
  // A text that is no date at all must not clear the picker.
  if (std::sscanf(text.GetString(), "%d-%d-%d", &y, &m, &d) != 3) return;
  if (y < 1601 || y > 30827 || m < 1 || m > 12 || d < 1 || d > 31) return;
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  control->SetTime(&st);
}

void SetTimeCtrlText(CDateTimeCtrl* control, CString text) {
  if (!control || text.IsEmpty() || text.GetString()[0] == ':') return;
  SYSTEMTIME st{};
  st.wYear = 2000;
  st.wMonth = 1;
  st.wDay = 1;
  int h = 0, m = 0, s = 0;
  if (std::sscanf(text.GetString(), "%d:%d:%d", &h, &m, &s) != 3) return;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return;
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(m);
  st.wSecond = static_cast<WORD>(s);
  control->SetTime(&st);
}

// ---- texts ----

void PadCardNumber(CString& number) {
  int len = number.GetLength();
  if (len == 0 || len >= 9) return;
  number = CString(std::string(9 - len, '0').c_str()) + number;
}

void SetStarMark(CString& text, bool set) {
  if (text.IsEmpty()) return;
  bool marked = text.GetString()[0] == '*';
  if (set && !marked)
    text = CString("*") + text;
  else if (!set && marked)
    text = CString(text.GetString() + 1);
}

bool ContainsAsterisk(const CString& text) { return std::strchr(text.GetString(), '*') != nullptr; }

// ---- files ----

bool CreateFolderPath(CString path, bool skipLast) {
  std::string p = path.GetString();
  // Whole characters only: the second byte of a double-byte character may
  // be 0x5C and is no separator.
  for (size_t i = 0, step = 0; i < p.size(); i += step) {
    step = platform::MbCharLen(p.c_str() + i);
    if (i >= 1 && step == 1 && (p[i] == '\\' || p[i] == '/'))
      ::CreateDirectoryA(p.substr(0, i).c_str(), nullptr);
  }
  if (!skipLast && !p.empty()) ::CreateDirectoryA(p.c_str(), nullptr);
  return !p.empty() && ::GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ChooseExportFile(CString& path) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  path.Format("%04d%02d%02d%02d%02d%02d.xls", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
              now.wSecond);
  CString all;
  if (!all.LoadString(AFX_IDS_ALLFILTER)) all = "所有文件(*.*)";
  CString filter = CString("Excel文件(*.xls)|*.xls|") + all + "|*.*||";
  CFileDialog dlg(FALSE, ".xls", path.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.GetString());
  dlg.m_ofn.lpstrTitle = "导出";
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return false;
  path = dlg.GetPathName();
  CreateFolderPath(path, true);
  if (::GetFileAttributesA(path.GetString()) != INVALID_FILE_ATTRIBUTES && !::DeleteFileA(path.GetString())) {
    AfxMessageBox("覆盖文件时出错！");
    return false;
  }
  return true;
}

CString FindExcelDriverName() {
  using GetDrivers = BOOL (*)(LPSTR, WORD, WORD*);
  HMODULE installer = ::LoadLibraryA("odbccp32.dll");
  if (!installer) return CString();
  auto fn = reinterpret_cast<GetDrivers>(
      reinterpret_cast<void (*)()>(::GetProcAddress(installer, "SQLGetInstalledDrivers")));
  CString found;
  char buf[2000] = {};
  WORD used = 0;
  if (fn && fn(buf, sizeof buf - 2, &used)) {
    // The list is names each ended by a NUL, the last one by two; a list
    // cut at the buffer's end is still bounded by the two NULs kept above.
    for (const char* p = buf; *p && p < buf + sizeof buf; p += std::strlen(p) + 1)
      if (std::strstr(p, "Excel")) {
        found = p;
        break;
      }
  }
  ::FreeLibrary(installer);
  return found;
}
