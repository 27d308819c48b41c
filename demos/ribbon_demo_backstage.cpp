// The ribbon demo's system popup, recent documents and backstage view.
#include "demos/ribbon_demo_backstage.h"

#include <cstring>
#include <string>

#include "demos/demo_document_app.h"
#include "demos/ribbon_demo_res.h"
#include "platform/afx/afx_app_mru.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/cmdline.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/ribbon/ribbon_backstage.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_recent_files.h"
#include "toolkit/ribbon/ribbon_system_popup.h"

namespace {

// Builds what opens from the ribbon's system button: a popup of file commands with a print page, a
// recent documents list and, on request, a backstage view. The recent list is put into the
// application first, because the backstage page copies its entries while it is being built. A
// listener hooked on the frame's window then does the work that must wait for messages: it turns
// the exit command into a close and, when a screenshot path is given, opens the popup or view and
// writes its pictures.
constexpr char kRecentSection[] = "Recent File List";
constexpr char kRecentEntry[] = "File%d";
constexpr int kRecentCount = 6;
// The documents a fresh profile starts with; the second is pinned.
const char* const kSeedDocuments[] = {"C:\\影楼\\资料\\二〇二四年客户.tams", "C:\\影楼\\资料\\样片&套系.tams",
                                      "C:\\影楼\\资料\\会员卡.tams", "C:\\影楼\\资料\\春季活动.tams"};
// An index into the seeds and also into the recent list, so it holds only while the seeding keeps
// both in the same order.
constexpr int kPinnedSeed = 1;
constexpr UINT kAppExit = 0xE141;
constexpr UINT kFileNew = 0xE100;
constexpr UINT kFileOpen = 0xE101;
constexpr UINT kFileClose = 0xE102;
constexpr UINT kFileSave = 0xE103;
constexpr UINT kFileSaveAs = 0xE104;
constexpr UINT kFilePrint = 0xE107;
constexpr UINT kFilePrintPreview = 0xE109;

// Matches a whole argument, case included; index 0 is skipped because it is the program's own
// name.
bool HasSwitch(const char* lpszSwitch) {
  for (int i = 1; i < __argc; ++i)
    if (std::strcmp(__argv[i], lpszSwitch) == 0) return true;
  return false;
}

// Puts the suffix before the last ".png" of the path: "a.png" with "-system" gives "a-system.png".
// A path without ".png" gets the suffix at its end.
std::string Suffixed(const char* lpszSuffix) {
  std::string path = DemoScreenshotPath();
  const size_t nDot = path.rfind(".png");
  path.insert(nDot == std::string::npos ? path.size() : nDot, lpszSuffix);
  return path;
}

// A page of the backstage view: a modeless dialog on the view's white face
// that deletes itself and stays when Enter or Escape reach its own dialog
// keys.
class DemoPage : public CDialogEx {
 public:
  // The last call MFC makes on a window object. Pages come from new and nobody else deletes them
  // once created, so a page must not live on the stack.
  void PostNcDestroy() override { delete this; }
  void OnOK() override {}
  void OnCancel() override {}
};

// The page's window exists on return, so its controls can be filled at once. The result is null
// when the dialog cannot be created.
CWnd* MakePage(CFrameWnd* pFrame, UINT nIDTemplate) {
  DemoPage* pPage = new DemoPage;
  if (!pPage->Create(nIDTemplate, pFrame)) {
    delete pPage;
    return nullptr;
  }
  pPage->SetBackgroundColor(RGB(255, 255, 255), FALSE);
  return pPage;
}

// The recent documents: a pinable list over the demo's profile, seeded when
// the profile has none.
void InstallRecentDocuments() {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return;
  auto* pList = new CKTPinableRecentFileList(0, kRecentSection, kRecentEntry, kRecentCount);
  pList->ReadList();
  // Entries fill from the front, so an empty first entry means that the profile held none.
  if ((*pList)[0].IsEmpty()) {
    // Add puts each document at the front, so the seeds go in from last to first: 3, 2, 1, 0
    // leaves seed 0 at the top and seed 1 at index 1, where it is pinned.
    for (int i = static_cast<int>(sizeof kSeedDocuments / sizeof kSeedDocuments[0]) - 1; i >= 0; --i)
      pList->Add(kSeedDocuments[i]);
    pList->SetPinned(kPinnedSeed, TRUE);
    // Saved at once, so the next start reads these entries instead of seeding again.
    pList->WriteList();
  }
  // The application owns its recent list and deletes it at exit, so the old one is freed here
  // before the new one takes its place.
  delete pApp->m_pRecentFileList;
  pApp->m_pRecentFileList = pList;
}

// Returns the control it was given, so callers may cast the result back to the type they passed
// in, or null when the control was not added.
CKTControl* AddCommand(CKTControls* pControls, CKTControl* pControl, UINT nId, const char* lpszCaption) {
  if (!pControls->AddControl(pControl, static_cast<int>(nId))) return nullptr;
  if (lpszCaption) pControl->SetCaption(lpszCaption);
  // Nothing in the demo updates these commands: they stay enabled.
  pControl->SetFlags(pControl->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
  return pControl;
}

void FillSystemPopup(CKTControlPopup* pButton) {
  CKTCommandBar* pPopup = pButton->GetCommandBar();
  if (!pPopup) return;
  CKTControls* pControls = pPopup->GetControls();
  AddCommand(pControls, new CKTControlButton, kFileNew, "新建(&N)");
  AddCommand(pControls, new CKTControlButton, kFileOpen, "打开(&O)");
  AddCommand(pControls, new CKTControlButton, kFileSave, "保存(&S)");
  auto* pPrint = static_cast<CKTControlPopup*>(
      AddCommand(pControls, CKTControlPopup::CreateControlPopup(ktControlPopup), ID_RIBBONDEMO_PRINT_PAGE, "打印(&P)"));
  if (pPrint) {
    auto* pPage = new CKTRibbonSystemPopupBarPage;
    pPrint->SetCommandBar(pPage);
    // Drops the creator's reference. The page is still filled below, which relies on the reference
    // that the print control holds.
    pPage->InternalRelease();
    CKTControls* pPageControls = pPage->GetControls();
    AddCommand(pPageControls, new CKTRibbonControlSystemPopupBarListCaption, ID_RIBBONDEMO_PRINT_PAGE,
               "预览并打印资料");
    AddCommand(pPageControls, new CKTControlButton, kFilePrint, "打印(&P)");
    AddCommand(pPageControls, new CKTControlButton, ID_RIBBONDEMO_QUICK_PRINT, "快速打印(&Q)");
    AddCommand(pPageControls, new CKTControlButton, kFilePrintPreview, "打印预览(&V)");
  }
  if (CKTControl* pClose = AddCommand(pControls, new CKTControlButton, kFileClose, "关闭(&C)"))
    pClose->SetBeginGroup(TRUE);
  AddCommand(pControls, new CKTRibbonControlSystemRecentFileList, ID_RIBBONDEMO_RECENT, "最近使用的文档");
  AddCommand(pControls, new CKTRibbonControlSystemPopupBarButton, ID_RIBBONDEMO_OPTIONS, "选项(&I)");
  AddCommand(pControls, new CKTRibbonControlSystemPopupBarButton, kAppExit, "退出(&X)");
}

void InstallBackstage(CFrameWnd* pFrame, CKTRibbonBar* pRibbon) {
  CKTRibbonBackstageView* pView = CKTRibbonBackstageView::CreateBackstageView(pRibbon->GetCommandBars());
  pView->AddCommand(static_cast<int>(kFileSave))->SetCaption("保存");
  pView->AddCommand(static_cast<int>(kFileSaveAs))->SetCaption("另存为");
  CKTRibbonBackstageTab* pInfo = pView->AddTab(MakePage(pFrame, IDD_RIBBONDEMO_INFO), ID_RIBBONDEMO_TAB_INFO);
  pInfo->SetDefaultItem(TRUE);
  CWnd* pRecentPage = MakePage(pFrame, IDD_RIBBONDEMO_RECENT);
  pView->AddTab(pRecentPage, ID_RIBBONDEMO_TAB_RECENT);
  CKTRibbonBackstageTab* pPrint = pView->AddTab(MakePage(pFrame, IDD_RIBBONDEMO_PRINT), ID_RIBBONDEMO_TAB_PRINT);
  pPrint->SetMinimumPageSize(420, 240);
  pView->AddCommand(static_cast<int>(kAppExit))->SetCaption("退出");
  // Runs after the last command and tab are added, so that it reaches all of them.
  for (int i = 0; i < pView->GetControlCount(); ++i)
    pView->GetControl(i)->SetFlags(pView->GetControl(i)->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
  // The recent documents are listed on their page too.
  CWinApp* pApp = AfxGetApp();
  if (pRecentPage && pApp && pApp->m_pRecentFileList) {
    for (int i = 0; i < pApp->m_pRecentFileList->GetSize(); ++i) {
      // The size counts slots, not documents: with the four seeds in six slots, the last two are
      // empty and are skipped. The page is filled only here, so documents opened later do not
      // appear on it.
      const CString strPath = (*pApp->m_pRecentFileList)[i];
      if (!strPath.IsEmpty())
        pRecentPage->SendDlgItemMessage(IDC_RIBBONDEMO_RECENT_LIST, LB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(strPath.GetString()));
    }
  }
  if (HWND hPrintPage = pPrint->GetPageWindow()) {
    ::SetDlgItemTextA(hPrintPage, IDC_RIBBONDEMO_PRINTER, "默认打印机");
    ::SetDlgItemTextA(hPrintPage, IDC_RIBBONDEMO_COPIES, "1");
  }
  pView->InternalRelease();  // the system button holds it
}

// Watches the demo frame: 退出 closes it, and the scripted pictures of the
// open system popup or backstage view are taken on the frame's first turn
// of its message loop.
class DemoFrameListener : public CKTHookManagerHookAble {
 public:
  DemoFrameListener(CFrameWnd* pFrame, CKTRibbonBar* pRibbon) : m_pFrame(pFrame), m_pRibbon(pRibbon) {
    // Nothing here deletes the listener; this flag ties its life to the hooked window.
    m_bDeleteWithWindow = TRUE;
  }
  static UINT ShotMessage() {
    // Windows gives one number for this string, so the poster and the hook agree on it without
    // reserving a WM_APP value.
    static const UINT nMessage = ::RegisterWindowMessageA("TAMS_RIBBON_DEMO_SYSTEM_SHOTS");
    return nMessage;
  }

  int OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) override {
    // The close is posted, not sent, so the notification finishes before the frame and its
    // controls are destroyed. It falls through to 0 and still reaches the frame's own handler.
    if (nMessage == WM_KT_CONTROLNOTIFY && wParam == kAppExit && lParam &&
        reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(KT_CONTROL_NOTIFY_EXECUTE))
      m_pFrame->PostMessage(WM_CLOSE);
    if (nMessage == ShotMessage()) {
      TakeShots();
      return 1;
    }
    return 0;
  }

 private:
  void Show(CWnd* pWnd) {
    // Paints before returning, since a picture taken straight after would otherwise show stale
    // content.
    if (pWnd && ::IsWindow(pWnd->GetSafeHwnd()))
      pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  }
  void TakeShots() {
    CKTControlPopup* pButton = m_pRibbon->GetSystemButton();
    if (!pButton) return;
    CKTCommandBars* pBars = m_pRibbon->GetCommandBars();
    // The cast succeeds only when the button opens a backstage view; with an ordinary popup it
    // gives null and the code below runs.
    if (auto* pView = DYNAMIC_DOWNCAST(CKTRibbonBackstageView, pButton->GetCommandBar())) {
      if (!pButton->OnSetPopup(TRUE)) return;
      Show(m_pFrame);
      DemoScreenshot(m_pFrame, Suffixed("-backstage"));
      if (CKTControl* pPrint = pView->GetControls()->FindControl(ID_RIBBONDEMO_TAB_PRINT)) pView->SetFocusedItem(pPrint);
      Show(m_pFrame);
      DemoScreenshot(m_pFrame, Suffixed("-backstage-print"));
      // Closes the view so that it does not cover the frame in later pictures.
      pView->OnCancel();
      return;
    }
    if (!HasSwitch("--system-popup")) return;
    if (!m_pRibbon->SetPopupControl(pButton->GetIndex(), FALSE)) return;
    CKTCommandBar* pPopup = pButton->GetCommandBar();
    if (!pPopup) return;
    Show(pPopup);
    DemoScreenshot(m_pFrame, Suffixed("-system"));
    if (CKTControl* pPrint = pPopup->GetControls()->FindControl(ID_RIBBONDEMO_PRINT_PAGE)) {
      // The print page opens from within the popup, so both bars are repainted before the picture
      // that shows them together.
      pPopup->SetPopupControl(pPrint->GetIndex(), FALSE);
      Show(pPopup);
      Show(pPrint->GetCommandBar());
      DemoScreenshot(m_pFrame, Suffixed("-system-print"));
    }
    CKTCommandBars::ClosePopups(pBars);
  }

  CFrameWnd* m_pFrame;
  CKTRibbonBar* m_pRibbon;
};

}  // namespace

void InstallRibbonDemoSystemMenu(CFrameWnd* pFrame, CKTRibbonBar* pRibbon) {
  if (!pFrame || !pRibbon) return;
  CKTControlPopup* pButton = pRibbon->AddSystemButton();
  if (!pButton) return;
  InstallRecentDocuments();
  FillSystemPopup(pButton);
  if (HasSwitch("--backstage")) InstallBackstage(pFrame, pRibbon);
  auto* pListener = new DemoFrameListener(pFrame, pRibbon);
  GetHookManager()->SetHook(pFrame->GetSafeHwnd(), pListener);
  // Posted because the frame is still being created here; the pictures need a running message
  // loop.
  if (!DemoScreenshotPath().empty()) pFrame->PostMessage(DemoFrameListener::ShotMessage());
}
