// The ribbon demonstration's quick-access toolbar, its saved state and the
// scripted pictures of its customise menu (see the header).
//
// A listener on the frame's messages does the work at the close: the frame
// keeps its own message map, and the listener goes with the frame.
#include "demos/ribbon_demo_quick_access.h"

#include <cstring>
#include <string>

#include "demos/demo_document_app.h"
#include "demos/ribbon_demo_res.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/fileapi.h"
#include "platform/shell/shlobj.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"

namespace {

// The document demo's toolbar resource: the icons of 新建, 打开 and 保存.
constexpr UINT kStandardToolBar = 310;
constexpr UINT kEditUndo = 0xE12B;
constexpr UINT kEditRedo = 0xE12C;
// The commands of the toolbar: shown, then offered only in the list.
struct QuickCommand {
  UINT nId;
  const char* pszCaption;
  bool bShown;
};
constexpr QuickCommand kQuickCommands[] = {
    {ID_FILE_NEW, "新建", true},   {ID_FILE_OPEN, "打开", true},  {ID_FILE_SAVE, "保存", true},
    {kEditUndo, "撤销", true},     {ID_FILE_PRINT, "打印", false}, {kEditRedo, "重做", false},
};
// The steps of the scripted close, one timer tick apart.
constexpr UINT_PTR kScriptTimer = 0x5A17;
constexpr UINT kScriptDelay = 300;
constexpr char kStateFolder[] = "TAMS";
constexpr char kStateFile[] = "ribbon_demo_state.xml";
constexpr char kStateSection[] = "RibbonDemo";

bool HasSwitch(const char* pszSwitch) {
  for (int i = 1; i < __argc; ++i)
    if (std::strcmp(__argv[i], pszSwitch) == 0) return true;
  return false;
}

std::string Suffixed(const char* pszSuffix) {
  std::string path = DemoScreenshotPath();
  const size_t dot = path.rfind(".png");
  path.insert(dot == std::string::npos ? path.size() : dot, pszSuffix);
  return path;
}

// "<application data>\TAMS\ribbon_demo_state.xml"; empty without the folder.
CString StatePath() {
  char szAppData[MAX_PATH] = {};
  if (!::SHGetSpecialFolderPathA(nullptr, szAppData, CSIDL_APPDATA, TRUE) || !szAppData[0]) return CString();
  CString strFolder;
  strFolder.Format("%s\\%s", szAppData, kStateFolder);
  ::CreateDirectoryA(strFolder, nullptr);
  return strFolder + "\\" + kStateFile;
}

// The command bars' state with the bars and their controls.
CKTCommandBarsExchangeParam StateParam() {
  CKTCommandBarsExchangeParam param;
  param.bSerializeControls = TRUE;
  param.bSerializeLayout = FALSE;
  return param;
}

// The XML document of the state is a COM object.
struct ComScope {
  const bool bInitialized = SUCCEEDED(::CoInitialize(nullptr));
  ~ComScope() {
    if (bInitialized) ::CoUninitialize();
  }
};

void SaveState(CKTCommandBars* pCommandBars) {
  const CString strPath = StatePath();
  if (strPath.IsEmpty()) return;
  ComScope com;
  CKTPropExchangeXMLNode px(FALSE, nullptr, kStateSection);
  CKTCommandBarsExchangeParam param = StateParam();
  pCommandBars->DoPropExchange(&px, &param);
  px.SaveToFile(strPath);
}

void LoadState(CKTCommandBars* pCommandBars) {
  const CString strPath = StatePath();
  ComScope com;
  CKTPropExchangeXMLNode px(TRUE, nullptr, kStateSection);
  if (strPath.IsEmpty() || !px.LoadFromFile(strPath)) return;
  CKTCommandBarsExchangeParam param = StateParam();
  pCommandBars->DoPropExchange(&px, &param);
}

// Watches the frame: at its close, the pictures of the script, then the
// state is written.
class CloseWatcher : public CKTHookManagerHookAble {
 public:
  explicit CloseWatcher(CKTFrameWnd* pFrame) : m_pFrame(pFrame) { m_bDeleteWithWindow = TRUE; }

  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT& lResult) override {
    if (nMessage == WM_TIMER && wParam == kScriptTimer) {
      ::KillTimer(hWnd, kScriptTimer);
      NextStep();
      lResult = 0;
      return 1;
    }
    if (nMessage != WM_CLOSE) return 0;
    if (!DemoScreenshotPath().empty() && m_nStep == 0) {
      // The script runs first; it closes the frame again at its end.
      NextStep();
      lResult = 0;
      return 1;
    }
    if (CKTCommandBars* pCommandBars = CommandBars()) SaveState(pCommandBars);
    return 0;
  }

 private:
  CKTCommandBars* CommandBars() const { return m_pFrame->GetCommandBars(); }
  CKTRibbonBar* Ribbon() const {
    CKTCommandBars* pCommandBars = CommandBars();
    return pCommandBars ? KTGetRibbonBar(pCommandBars->GetMenuBar()) : nullptr;
  }
  void Later() { m_pFrame->SetTimer(kScriptTimer, kScriptDelay, nullptr); }
  void Shot(const char* pszSuffix) {
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DemoScreenshot(m_pFrame, Suffixed(pszSuffix));
  }
  // The menu the customise button opens, open.
  BOOL OpenCustomizeMenu(CKTRibbonBar* pRibbon) {
    CKTControl* pButton = pRibbon->GetQuickAccessPopup();
    if (!pButton || !pRibbon->SetPopupControl(pButton->GetIndex(), FALSE)) return FALSE;
    if (CKTCommandBar* pMenu = pButton->GetCommandBar())
      if (pMenu->GetSafeHwnd()) pMenu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return TRUE;
  }
  // Executes an item of the context menu of a control, as a click does.
  static void RunMenuItem(CKTRibbonBar* pRibbon, CKTControl* pTarget, int nItem) {
    CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pTarget);
    if (!pMenu) return;
    if (CKTControl* pItem = pMenu->GetControls()->FindControl(nItem))
      if (pItem->IsVisible() && pItem->GetEnabled()) pItem->OnExecute();
    pMenu->InternalRelease();
  }

  void NextStep() {
    CKTRibbonBar* pRibbon = Ribbon();
    const int nStep = ++m_nStep;
    if (!pRibbon) {
      m_pFrame->PostMessage(WM_CLOSE);
      return;
    }
    switch (nStep) {
      case 1:
        OpenCustomizeMenu(pRibbon);
        Later();
        return;
      case 2:
        Shot("-quickaccess");
        CKTCommandBars::ClosePopups(pRibbon->GetCommandBars());
        if (!HasSwitch("--load-state")) {
          CKTRibbonTab* pHome = pRibbon->FindTab(IDS_RIBBONDEMO_HOME);
          CKTRibbonGroup* pFont = pHome ? pHome->FindGroup(IDR_RIBBONDEMO_FONT) : nullptr;
          if (CKTControl* pBold = pFont ? pFont->FindControl(ID_RIBBONDEMO_BOLD) : nullptr)
            RunMenuItem(pRibbon, pBold, KT_ID_RIBBON_QUICKACCESS_ADD);
          RunMenuItem(pRibbon, pRibbon->GetQuickAccessPopup(), KT_ID_RIBBON_QUICKACCESS_BELOW);
          RunMenuItem(pRibbon, pRibbon->GetQuickAccessPopup(), KT_ID_RIBBON_MINIMIZE);
        }
        Later();
        return;
      case 3:
        Shot("-changed");
        [[fallthrough]];
      default:
        m_pFrame->PostMessage(WM_CLOSE);
        return;
    }
  }

  CKTFrameWnd* m_pFrame;  // the watched frame; this goes with its window
  int m_nStep = 0;
};

void AddQuickAccessCommands(CKTRibbonBar* pRibbon) {
  CKTImageManager* pImages = pRibbon->GetImageManager();
  if (pImages) pImages->SetIconsFromToolBarResource(kStandardToolBar);
  CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  for (const QuickCommand& command : kQuickCommands) {
    CKTControl* pControl = pQuick->AddByType(ktControlButton, static_cast<int>(command.nId));
    if (!pControl) continue;
    pControl->SetCaption(command.pszCaption);
    // The demo's frame handles none of them: they stay enabled all the same.
    pControl->SetFlags(pControl->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
    if (!command.bShown) pControl->SetHideFlags(KT_HIDE_CUSTOMIZE);
  }
  pQuick->CreateOriginalControls();
}

}  // namespace

void SetUpRibbonDemoQuickAccess(CKTFrameWnd* pFrame, CKTRibbonBar* pRibbon) {
  if (!pFrame || !pRibbon) return;
  AddQuickAccessCommands(pRibbon);
  if (HasSwitch("--load-state"))
    if (CKTCommandBars* pCommandBars = pRibbon->GetCommandBars()) LoadState(pCommandBars);
  GetHookManager()->SetHook(pFrame->GetSafeHwnd(), new CloseWatcher(pFrame));
}
