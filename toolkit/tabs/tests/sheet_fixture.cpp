/*
 * Gives the sheet tests a private profile, pages that log what they are told, and helpers for
 * window geometry and pixels. SetUp points XDG_CONFIG_HOME at a per-process folder before the base
 * fixture starts, and TearDown undoes this after the base has finished. Pixel sizes pass through
 * the dialog unit search into a template, which the page owns and hands to its base class. The
 * page then answers notifications from its public fields, so a test sets those before driving the
 * sheet.
 */
#include "toolkit/tabs/tests/sheet_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/gdi/surface.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/registry.h"
#include "platform/user/display_port.h"

namespace sheettest {

namespace {
// Finds the smallest unit count that reaches px, relying on MulDiv rounding to nearest. For 12
// pixels with base 6 and divisor 4, 7 units give 11 and 8 give 12, so 8 is returned. Zero or
// negative sizes give 0.
short Dlu(int px, int base, int div) {
  for (int d = 0; d < 4000; ++d)
    if (::MulDiv(d, base, div) >= px) return (short)d;
  return 0;
}
}  // namespace

short DluX(int px) { return Dlu(px, LOWORD(::GetDialogBaseUnits()), 4); }
short DluY(int px) { return Dlu(px, HIWORD(::GetDialogBaseUnits()), 8); }

std::unique_ptr<platform::AfxDlgTemplateBuilder> PageTemplate(int w, int h, const char* caption,
                                                              std::initializer_list<Item> items) {
  auto b = std::make_unique<platform::AfxDlgTemplateBuilder>(WS_CHILD, 0, 0, 0, DluX(w), DluY(h), caption, nullptr);
  for (const Item& it : items)
    b->AddItem(it.style | WS_CHILD | WS_VISIBLE, 0, DluX(it.rc.left), DluY(it.rc.top), DluX(it.rc.Width()),
               DluY(it.rc.Height()), it.id, it.classOrdinal, it.text);
  return b;
}

TestPage::TestPage(int w, int h, const char* caption, std::initializer_list<Item> items)
    : tmpl(PageTemplate(w, h, caption, items)), name(caption) {
  // The base class is built before tmpl exists, so the template can only be handed over in the
  // body.
  SetTemplate(tmpl->Get(), tmpl->Size());
}

BOOL TestPage::OnSetActive() {
  if (log) log->push_back(name + " set-active");
  return CKTPropertyPage::OnSetActive();
}
BOOL TestPage::OnKillActive() {
  if (log) log->push_back(name + " kill-active");
  // The base class is not asked, so refuseKill alone decides.
  return !refuseKill;
}
BOOL TestPage::OnApply() { return TRUE; }
void TestPage::OnReset() {}
BOOL TestPage::OnQueryCancel() { return TRUE; }

// Apply and reset end here with the answer in pResult and do not reach the base class; other
// notifications do.
BOOL TestPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* psn = reinterpret_cast<PSHNOTIFY*>(lParam);
  if (psn->hdr.code == PSN_APPLY) {
    lastApplyParam = psn->lParam;
    if (log) log->push_back(name + " apply");
    *pResult = applyAnswer;
    return TRUE;
  }
  if (psn->hdr.code == PSN_RESET) {
    lastResetParam = psn->lParam;
    if (log) log->push_back(name + " reset");
    *pResult = 0;
    return TRUE;
  }
  return CKTPropertyPage::OnNotify(wParam, lParam, pResult);
}

LRESULT TestPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PSM_QUERYSIBLINGS) {
    if (log) log->push_back(name + " siblings");
    return siblingAnswer;
  }
  if (message == WM_KICKIDLE) {
    kickIdles++;
    return 0;
  }
  return CKTPropertyPage::WindowProc(message, wParam, lParam);
}

void SheetFixture::SetUp() {
  dir = (std::filesystem::temp_directory_path() / ("tams_sheet_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
    hadConfig = true;
    oldConfig = old;
  }
  // Must precede the registry reset and the base SetUp, so that the profile opens in the temporary
  // folder.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  platform::ResetRegistryForTests();
  TabFixture::SetUp();
  app->SetRegistryKey("影楼测试");
}

void SheetFixture::TearDown() {
  TabFixture::TearDown();
  if (hadConfig)
    setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  platform::ResetRegistryForTests();
  std::filesystem::remove_all(dir);
}

COLORREF SheetFixture::ScreenPixel(HWND hWnd, CPoint pt) {
  ::ClientToScreen(hWnd, &pt);
  // Reads the composed screen, so callers compose first.
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(pt.x, pt.y));
}

void SheetFixture::SetClientSize(HWND hWnd, int cx, int cy) {
  CRect rc(0, 0, cx, cy);
  ::AdjustWindowRectEx(rc, (DWORD)::GetWindowLongA(hWnd, GWL_STYLE), FALSE,
                       (DWORD)::GetWindowLongA(hWnd, GWL_EXSTYLE));
  ::SetWindowPos(hWnd, nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect SheetFixture::ChildRect(HWND hChild) {
  CRect rc;
  ::GetWindowRect(hChild, rc);
  ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<LPPOINT>(&rc), 2);
  return rc;
}

// Overwrites the whole key table, so an empty list releases everything.
void SheetFixture::HoldKeys(std::initializer_list<int> keys) {
  BYTE state[256] = {0};
  for (int vk : keys) state[vk] = 0x80;
  ::SetKeyboardState(state);
}

MSG SheetFixture::KeyMessage(HWND hWnd, UINT message, WPARAM vk) {
  MSG msg{};
  msg.hwnd = hWnd;
  msg.message = message;
  msg.wParam = vk;
  // A repeat count of one.
  msg.lParam = 1;
  return msg;
}

}  // namespace sheettest
