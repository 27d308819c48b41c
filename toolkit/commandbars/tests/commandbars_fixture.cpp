/*
 * Gives the command-bar tests real windows to work on and a record of what reaches them. SetUp
 * makes the application object, the Make functions build frames and bars on top of it, and
 * TearDown destroys the remaining frames before what they depend on. A TestFrame notes commands,
 * help requests and bar messages in its vectors, and passes commands and status texts on to its
 * base class. The counters and the auto-complete call list are process-wide, and SetUp resets only
 * the live counts.
 */
#include "toolkit/commandbars/tests/commandbars_fixture.h"

#include "platform/kernel/modules.h"

#include <cstring>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/themes/default_theme.h"

namespace cbtest {

int CountingCommandBars::live = 0;
int CountingCommandBars::everMade = 0;
IMPLEMENT_DYNCREATE(CountingCommandBars, CKTCommandBars)

BEGIN_MESSAGE_MAP(TestFrame, CKTFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
  ON_MESSAGE(WM_KT_DRAGCONTROLCHANGED, OnDragControlChanged)
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_KT_TOOLBARVISIBLECHANGED, OnToolBarVisibleChanged)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
END_MESSAGE_MAP()

LRESULT TestFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  if (lParam) m_statusTexts.push_back(reinterpret_cast<LPCSTR>(lParam));
  return CKTFrameWnd::OnSetMessageString(wParam, lParam);
}

LRESULT TestFrame::OnToolBarVisibleChanged(WPARAM, LPARAM) {
  m_siteMessages.push_back(WM_KT_TOOLBARVISIBLECHANGED);
  return 0;
}

LRESULT TestFrame::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  m_statusTexts.push_back(wParam == 0xE001 ? "pop" : "pop?");
  return CKTFrameWnd::OnPopMessageString(wParam, lParam);
}

int TestFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // A -1 from either step makes window creation fail, and MakeFrame then returns null. The bars
  // come before the accelerators because the shortcut manager is reached through them.
  if (CKTFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!InitCommandBars(m_pCommandBarsClass)) return -1;
  if (m_bLoadShortcuts) GetCommandBars()->GetShortcutManager()->LoadAccelerators(kFrameResource);
  return 0;
}

BOOL TestFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Noted before dispatch, whether or not a handler takes it, so a command sent from inside a
  // handler is listed after the one that caused it.
  m_commands.push_back(LOWORD(wParam));
  BOOL bResult = CKTFrameWnd::OnCommand(wParam, lParam);
  if (m_onCommand) m_onCommand(LOWORD(wParam));
  return bResult;
}

LRESULT TestFrame::OnCommandHelp(WPARAM, LPARAM lParam) {
  m_commandHelp.push_back(lParam);
  if (m_onCommandHelp) m_onCommandHelp();
  return TRUE;
}

LRESULT TestFrame::OnDragControlChanged(WPARAM, LPARAM) {
  m_siteMessages.push_back(WM_KT_DRAGCONTROLCHANGED);
  return 0;
}

// TestFrame holds the empty OnCustomize, but its own map does not route the command there; this
// one does.
BEGIN_MESSAGE_MAP(CustomizableFrame, TestFrame)
  ON_COMMAND(KT_ID_CUSTOMIZE, OnCustomize)
END_MESSAGE_MAP()

int TestBar::live = 0;
IMPLEMENT_DYNCREATE(TestBar, CKTCommandBar)

BOOL TestBar::Make(CWnd* pParent, int nPosition, const CRect& rc, int nType) {
  // Set before the window exists, so that messages sent during its creation already find them.
  m_nPosition = nPosition;
  m_nType = nType;
  LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
  DWORD dwStyle = (pParent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  return CreateEx(0, lpszClass, "bar", dwStyle, rc.left, rc.top, rc.Width(), rc.Height(),
                  pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

BEGIN_MESSAGE_MAP(TestEdit, CKTCommandBarEditCtrl)
  ON_MESSAGE(WM_COPY, OnCopy)
END_MESSAGE_MAP()

TrackedPopup::TrackedPopup() {
  m_hWnd = ::CreateWindowExA(0, "WmTestA", "", WS_POPUP | WS_VISIBLE, 700, 100, 80, 60, nullptr, nullptr, nullptr,
                             nullptr);
}

TrackedPopup::~TrackedPopup() {
  if (m_bTracked) GetThreadMouseManager()->RemoveTrack(this);
  ::DestroyWindow(m_hWnd);
}

void TrackedPopup::Track() {
  m_bTracked = true;
  GetThreadMouseManager()->SetTrack(this);
}

void TrackedPopup::OnTrackLost() {
  ++m_nLost;
  // Cleared so that the destructor does not remove the bar a second time.
  m_bTracked = false;
  GetThreadMouseManager()->RemoveTrack(this);
}

void CommandBarsFixture::SetUp() {
  BarFixture::SetUp();
  app = std::make_unique<CWinApp>("命令栏测试");
  CountingCommandBars::live = 0;
  TestBar::live = 0;
}

void CommandBarsFixture::TearDown() {
  // A test may have destroyed its frame already, hence the IsWindow check. The pump delivers what
  // the destruction posted while the paint manager and the application object still exist.
  for (HWND hWnd : frames)
    if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
  frames.clear();
  wmtest::Pump();
  CKTPaintManager::ReleaseInstance();
  app.reset();
  BarFixture::TearDown();
}

namespace {

// The caller gets the theme's one reference, which SetPaintManager takes over, so neither
// UseTestTheme releases it. The negative height asks for 12-pixel characters rather than a
// 12-pixel cell.
CKTPaintManager* MakeTestTheme() {
  CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(ktThemeDefault);
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  pTheme->SetCommandBarsFont(&lf, FALSE);
  return pTheme;
}

}  // namespace

void CommandBarsFixture::UseTestTheme(CKTCommandBar* pBar) { pBar->SetPaintManager(MakeTestTheme()); }

void CommandBarsFixture::UseTestTheme(CKTCommandBars* pBars) { pBars->SetPaintManager(MakeTestTheme()); }

TestFrame* CommandBarsFixture::MakeMenuFrame(UINT nIDMenu) {
  TestFrame* pFrame = MakeFrame();
  if (!pFrame) return nullptr;
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  UseTestTheme(pBars);
  // The test frame handles few of its menu's commands.
  pBars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  // On failure the frame stays in the frames list, so TearDown still destroys it.
  if (!pBars->SetMenu("Menu Bar", nIDMenu)) return nullptr;
  pBars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  return pFrame;
}

CRect CommandBarsFixture::ControlScreenRect(CKTCommandBar* pBar, int nIndex) {
  CRect rc = pBar->GetControl(nIndex)->GetRect();
  pBar->ClientToScreen(&rc);
  return rc;
}

void CommandBarsFixture::ClickControl(CKTCommandBar* pBar, int nIndex) {
  // The click is in client coordinates: a control at (2, 2, 24, 24) is clicked at (13, 13).
  CRect rc = pBar->GetControl(nIndex)->GetRect();
  Click(pBar->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
}

CKTPopupBar* CommandBarsFixture::OpenPopup(CKTCommandBar* pBar, int nIndex) {
  CKTControl* pControl = pBar->GetControl(nIndex);
  if (!pControl || !pControl->GetPopuped()) return nullptr;
  CKTPopupBar* pPopup = DYNAMIC_DOWNCAST(CKTPopupBar, pControl->GetCommandBar());
  return pPopup && pPopup->GetSafeHwnd() && pPopup->IsWindowVisible() ? pPopup : nullptr;
}

}  // namespace cbtest

namespace cbtest {

TestBar* CommandBarsFixture::MakeManagedBar(CFrameWnd* pFrame, const CRect& rc) {
  TestBar* pBar = new TestBar;
  pBar->SetCommandBars(static_cast<CKTFrameWnd*>(pFrame)->GetCommandBars());
  if (pBar->Make(pFrame, ktBarTop, rc)) return pBar;
  pBar->InternalRelease();
  return nullptr;
}

void CommandBarsFixture::AddTestIcon(CKTImageManager* pImages, UINT nId) {
  LPBYTE bits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, 16, 16, &bits);
  const DWORD dwPixel = 0xFF204060;
  // Each pixel takes 4 bytes, 1024 in all, with an alpha of 0xFF so that the icon is fully opaque.
  // One colour throughout makes the bitmap's row order irrelevant.
  for (int i = 0; i < 16 * 16; ++i) memcpy(bits + i * 4, &dwPixel, 4);
  CKTImageManagerIconImage image;
  image.SetAlphaBitmap(hBitmap);
  pImages->SetIcon(image, nId, CSize(16, 16));
}

namespace {

HRESULT WINAPI ShellAutoCompleteStandIn(HWND hWnd, DWORD dwFlags) {
  AutoCompleteStandIn::Calls().push_back({hWnd, dwFlags});
  return AutoCompleteStandIn::Answer();
}

}  // namespace

void AutoCompleteStandIn::Install() {
  // The static's initialiser runs on the first call only, so every fixture may call Install.
  static const bool registered = platform::RegisterExportFn("shlwapi.dll", "SHAutoComplete", &ShellAutoCompleteStandIn);
  (void)registered;
}

std::vector<std::pair<HWND, DWORD>>& AutoCompleteStandIn::Calls() {
  static std::vector<std::pair<HWND, DWORD>> calls;
  return calls;
}

// A reference, so that a test can assign the result; it then holds for later tests until set back
// to S_OK.
HRESULT& AutoCompleteStandIn::Answer() {
  static HRESULT answer = S_OK;
  return answer;
}

}  // namespace cbtest
