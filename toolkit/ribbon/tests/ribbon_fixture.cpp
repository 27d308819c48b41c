/*
 * Builds the frame window the ribbon tests act on and tears it down again. The frame writes down
 * control notifications and minimised-state messages for a test to read back, and lets optional
 * hooks react to notifications and control creation. MakeRibbonFrame makes the window, its theme
 * and its ribbon in that order; TearDown destroys the windows before the paint manager and
 * application object go.
 */
#include "toolkit/ribbon/tests/ribbon_fixture.h"

#include <cstring>

#include "toolkit/foundation/resource_images.h"

namespace ribbontest {

BEGIN_MESSAGE_MAP(RibbonFrame, CKTFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotify)
  ON_MESSAGE(WM_KT_RIBBONMINIMIZED, OnRibbonMinimized)
  ON_MESSAGE(WM_KT_CREATECONTROL, OnCreateControl)
  ON_MESSAGE(WM_KT_CONTROLCREATED, OnControlCreated)
END_MESSAGE_MAP()

LRESULT RibbonFrame::OnCreateControl(WPARAM, LPARAM lParam) {
  return onCreateControl ? onCreateControl(WM_KT_CREATECONTROL, reinterpret_cast<KT_CONTROL_CREATE_REQUEST*>(lParam))
                         : 0;
}

LRESULT RibbonFrame::OnControlCreated(WPARAM, LPARAM lParam) {
  return onCreateControl ? onCreateControl(WM_KT_CONTROLCREATED, reinterpret_cast<KT_CONTROL_CREATE_REQUEST*>(lParam))
                         : 0;
}

int RibbonFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CKTFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // A -1 makes the creation of the window fail, so a frame that loads has its command bars ready
  // for MakeRibbonFrame.
  return InitCommandBars() ? 0 : -1;
}

LRESULT RibbonFrame::OnRibbonMinimized(WPARAM wParam, LPARAM) {
  minimizedMessages.push_back(wParam);
  return 0;
}

LRESULT RibbonFrame::OnControlNotify(WPARAM, LPARAM lParam) {
  NMKTCONTROL* pNotify = reinterpret_cast<NMKTCONTROL*>(lParam);
  const int nCode = static_cast<int>(pNotify->hdr.code);
  CKTRibbonTab* pTab = nullptr;
  if (nCode == KT_RIBBON_NOTIFY_TAB_CHANGING || nCode == KT_RIBBON_NOTIFY_TAB_CHANGED)
    pTab = reinterpret_cast<NMKTRIBBONTAB*>(lParam)->pTab;
  notes.push_back({nCode, pNotify->pControl, pTab});
  if (onNotify) onNotify(nCode);
  // Read after onNotify ran, so the hook can still set the answer to this very notification.
  if (nCode == KT_RIBBON_NOTIFY_TAB_CHANGING) return vetoAnswer;
  return nCode == KT_CONTROL_NOTIFY_EXECUTE ? 1 : 0;
}

std::vector<int> RibbonFrame::Codes() const {
  std::vector<int> codes;
  for (const Note& note : notes) codes.push_back(note.nCode);
  return codes;
}

void RibbonFixture::SetUp() {
  BarFixture::SetUp();
  app = std::make_unique<CWinApp>("功能区测试");
  // The tests carry a resource-image package; only the picture tests load it.
  GetResourceImages()->SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
}

void RibbonFixture::TearDown() {
  // Handles are kept rather than pointers because an MFC frame deletes its object when its window
  // is destroyed, and a test may already have closed it.
  for (HWND hWnd : frames)
    if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
  frames.clear();
  wmtest::Pump();
  CKTPaintManager::ReleaseInstance();
  app.reset();
  BarFixture::TearDown();
}

CKTPaintManager* RibbonFixture::MakeTestTheme() {
  CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(ktThemeDefault);
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  pTheme->SetCommandBarsFont(&lf, FALSE);
  pTheme->RefreshMetrics();
  return pTheme;
}

RibbonFrame* RibbonFixture::MakeRibbonFrame(CRuntimeClass* pRibbonClass) {
  RibbonFrame* pFrame = new RibbonFrame;
  if (!pFrame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) return nullptr;
  // Stored at once, so TearDown destroys the window even when a later step returns null.
  frames.push_back(pFrame->m_hWnd);
  pFrame->SetWindowPos(nullptr, 100, 100, 600, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  pFrame->ShowWindow(SW_SHOW);
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  pBars->SetPaintManager(MakeTestTheme());
  // The class pointer is static and so shared by all command bars. It is swapped just for SetMenu
  // and put back before the null check, so a failure cannot carry the ribbon class into later
  // tests.
  CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
  CKTCommandBars::m_pMenuBarClass = pRibbonClass ? pRibbonClass : RUNTIME_CLASS(CKTRibbonBar);
  CKTMenuBar* pMenuBar = pBars->SetMenu("Ribbon", 0);
  CKTCommandBars::m_pMenuBarClass = pOld;
  if (!pMenuBar) return nullptr;
  pBars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  return pFrame;
}

CKTRibbonBar* RibbonFixture::RibbonOf(RibbonFrame* pFrame) const {
  return KTGetRibbonBar(pFrame->GetCommandBars()->GetMenuBar());
}

}  // namespace ribbontest
