#include "toolkit/themes/tests/frame_hook_fixture.h"

namespace themetest {

int CaptionStandIn::nCaptionHeight = 0;
LONG CaptionStandIn::lCaptionFontHeight = 0;

namespace {

void* g_pfnMetrics = nullptr;
void* g_pfnParameters = nullptr;

int WINAPI StandInGetSystemMetrics(int nIndex) {
  if (nIndex == SM_CYCAPTION && CaptionStandIn::nCaptionHeight > 0) return CaptionStandIn::nCaptionHeight;
  return reinterpret_cast<int (*)(int)>(g_pfnMetrics)(nIndex);
}

BOOL WINAPI StandInSystemParametersInfo(UINT nAction, UINT nParam, PVOID pv, UINT nWinIni) {
  const BOOL bResult = reinterpret_cast<BOOL (*)(UINT, UINT, PVOID, UINT)>(g_pfnParameters)(nAction, nParam, pv,
                                                                                            nWinIni);
  if (nAction == SPI_GETNONCLIENTMETRICS && pv && CaptionStandIn::lCaptionFontHeight != 0)
    static_cast<NONCLIENTMETRICS*>(pv)->lfCaptionFont.lfHeight = CaptionStandIn::lCaptionFontHeight;
  return bResult;
}

}  // namespace

ScopedCaptionMetrics::ScopedCaptionMetrics(int nCaptionHeight, LONG lCaptionFontHeight) {
  CaptionStandIn::nCaptionHeight = nCaptionHeight;
  CaptionStandIn::lCaptionFontHeight = lCaptionFontHeight;
  platform::ReplaceFunction("user32.dll", "GetSystemMetrics", reinterpret_cast<void*>(&StandInGetSystemMetrics),
                            &m_pPreviousMetrics);
  g_pfnMetrics = m_pPreviousMetrics;
  platform::ReplaceFunction("user32.dll", "SystemParametersInfoA",
                            reinterpret_cast<void*>(&StandInSystemParametersInfo), &m_pPreviousParameters);
  g_pfnParameters = m_pPreviousParameters;
}

ScopedCaptionMetrics::~ScopedCaptionMetrics() {
  platform::ReplaceFunction("user32.dll", "GetSystemMetrics", m_pPreviousMetrics, nullptr);
  platform::ReplaceFunction("user32.dll", "SystemParametersInfoA", m_pPreviousParameters, nullptr);
  CaptionStandIn::nCaptionHeight = 0;
  CaptionStandIn::lCaptionFontHeight = 0;
}

void FrameHookFixture::SetUp() {
  Office2007Fixture::SetUp();
  // The frame painter's caption height is 22.
  metrics = std::make_unique<ScopedCaptionMetrics>(22);
  office->RefreshMetrics();
  hook = new CKTOffice2007FrameHook;
}

void FrameHookFixture::TearDown() {
  delete hook;
  hook = nullptr;
  if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
  frame = nullptr;
  metrics.reset();
  Office2007Fixture::TearDown();
}

CFrameWnd* FrameHookFixture::MakeFrame(int cx, int cy, DWORD dwStyle, DWORD dwExStyle) {
  frame = new CFrameWnd;
  frame->CreateEx(dwExStyle, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "Frame", dwStyle, 0, 0, cx,
                  cy, nullptr, nullptr);
  // A frame window takes a client edge of its own; the tests ask for one.
  if (!(dwExStyle & WS_EX_CLIENTEDGE)) frame->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  return frame;
}

void FrameHookFixture::Attach() { hook->EnableOffice2007Frame(frame, theme); }

HWND FrameHookFixture::AddStatusBarTo(HWND hParent, int nHeight) {
  CRect rc;
  ::GetClientRect(hParent, &rc);
  HWND hBar = ::CreateWindowExA(0, AfxRegisterWndClass(0), "status", WS_CHILD | WS_VISIBLE, 0, rc.bottom - nHeight,
                                rc.Width(), nHeight, hParent, reinterpret_cast<HMENU>(0xE801), nullptr, nullptr);
  Painter()->m_bStatusBarInFrame = TRUE;
  return hBar;
}

CSize FrameHookFixture::FrameSize() const {
  CRect rc;
  frame->GetWindowRect(&rc);
  return rc.Size();
}

}  // namespace themetest
