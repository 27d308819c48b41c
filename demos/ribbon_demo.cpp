// The ribbon demonstration: a document frame whose menu bar is a ribbon.
#include "demos/ribbon_demo.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "app/res/resource.h"
#include "demos/demo_document_app.h"
#include "demos/ribbon_demo_backstage.h"
#include "demos/ribbon_demo_quick_access.h"
#include "demos/ribbon_demo_look.h"
#include "demos/ribbon_demo_frame.h"
#include "demos/ribbon_demo_res.h"
#include "demos/ribbon_demo_status.h"
#include "demos/ribbon_demo_styles.h"
#include "platform/afx/afx_win.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

namespace {

constexpr UINT kTakeScreenshot = WM_APP + 5;
constexpr UINT_PTR kInsertShotTimer = 1;
constexpr UINT_PTR kReviewShotTimer = 2;
constexpr UINT_PTR kViewShotTimer = 0x7A21;
constexpr UINT_PTR kArrangeShotTimer = 0x7A22;
constexpr UINT kShotDelay = 300;
constexpr int kTextLeft = 16;
constexpr int kLineHeight = 18;
constexpr char kPictureTools[] = "图片工具";
// The frame's width without --width, and the widths of the font combos.
constexpr int kDefaultWidth = 800;
constexpr int kFontNameWidth = 110;
constexpr int kFontSizeWidth = 50;
// The style gallery: its items, its own size before it grows, two rows
// high exactly (no part of a third row shows under them).
constexpr int kStyleItemWidth = 58;
constexpr int kStyleItemHeight = 30;
constexpr int kStyleGalleryWidth = 2 * kStyleItemWidth + 20;
constexpr int kStyleGalleryHeight = 2 * kStyleItemHeight;
// Its popup: every style at once (more than two rows of the gallery hold,
// so its scroll buttons have work), with room for its scroll bar beside; at
// least this many columns, and as many as the gallery it drops over shows.
constexpr int kStylePopupColumns = 4;

// The font boxes: every face the system reports, and the usual point sizes.
constexpr char kDefaultFace[] = "宋体";
constexpr char kDefaultSize[] = "12";
const char* const kFontSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26", "28", "36", "48", "72"};
constexpr int kFontListRows = 16;
constexpr int kFontListWidth = 180;
// Inside the faces' list, left and right of a face's name.
constexpr int kFontListItemRoom = 3;

int CALLBACK AddFontFace(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  auto* pFaces = reinterpret_cast<std::set<std::string>*>(lParam);
  // Faces for vertical writing ("@" before the name) and symbol faces, whose
  // letters are pictures, are left out: the box offers faces to write with.
  if (pLogFont->lfFaceName[0] && pLogFont->lfFaceName[0] != '@' && pLogFont->lfCharSet != SYMBOL_CHARSET)
    pFaces->insert(pLogFont->lfFaceName);
  return 1;
}

// The faces' list holds its widest face whole in the font the list draws
// with, beside its frame and a scroll bar: a system may have more faces
// than the list shows rows.
int FontListWidth(CKTControlComboBox* pName, const std::set<std::string>& faces) {
  CKTPaintManager* pPaintManager = pName->GetPaintManager();
  if (!pPaintManager) return kFontListWidth;
  int nWidest = 0;
  HDC hDC = ::GetDC(nullptr);
  HGDIOBJ hOldFont = ::SelectObject(hDC, pPaintManager->GetIconFont()->GetSafeHandle());
  for (const std::string& face : faces) {
    SIZE size{};
    ::GetTextExtentPoint32A(hDC, face.c_str(), static_cast<int>(face.size()), &size);
    nWidest = std::max<int>(nWidest, size.cx);
  }
  ::SelectObject(hDC, hOldFont);
  ::ReleaseDC(nullptr, hDC);
  const int nNeeded = nWidest + 2 * kFontListItemRoom + ::GetSystemMetrics(SM_CXVSCROLL) +
                      2 * ::GetSystemMetrics(SM_CXEDGE);
  return std::max(kFontListWidth, nNeeded);
}

void FillFontBoxes(CKTControlComboBox* pName, CKTControlComboBox* pSize) {
  std::set<std::string> faces;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  HDC hDC = ::GetDC(nullptr);
  ::EnumFontFamiliesExA(hDC, &lf, AddFontFace, reinterpret_cast<LPARAM>(&faces), 0);
  ::ReleaseDC(nullptr, hDC);
  int nDefault = 0;
  for (const std::string& face : faces) {
    const int nIndex = pName->AddString(face.c_str());
    if (face == kDefaultFace) nDefault = nIndex;
  }
  pName->SetDropDownItemCount(kFontListRows);
  pName->SetDropDownWidth(FontListWidth(pName, faces));
  if (pName->GetCount() > 0) pName->SetCurSel(nDefault);
  for (const char* pszSize : kFontSizes) {
    const int nIndex = pSize->AddString(pszSize);
    if (std::string(pszSize) == kDefaultSize) pSize->SetCurSel(nIndex);
  }
  pSize->SetDropDownItemCount(kFontListRows);
}

// The groups of 开始, each filled from the toolbar resource of its id.
void AddHomeGroups(CKTRibbonBar* pRibbon) {
  CKTRibbonTab* pHome = pRibbon->FindTab(IDS_RIBBONDEMO_HOME);
  if (!pHome) return;
  pRibbon->GetImageManager()->SetIconsFromToolBarResource(IDR_RIBBONDEMO_LARGE);
  CKTRibbonGroups* pGroups = pHome->GetGroups();
  pGroups->AddGroup("剪贴板", IDR_RIBBONDEMO_CLIPBOARD);

  // Two combos on the first row, the three buttons on the second.
  CKTRibbonGroup* pFont = pGroups->AddGroup("字体", IDR_RIBBONDEMO_FONT);
  pFont->SetControlsGrouping(TRUE);
  pFont->ShowOptionButton(TRUE);
  for (int i = 0; i < pFont->GetCount(); ++i) pFont->GetAt(i)->SetStyle(ktButtonIcon);
  if (CKTControl* pBold = pFont->GetAt(0)) pBold->SetFlags(pBold->GetFlags() | KT_CONTROLFLAG_WRAP);
  auto* pName =
      static_cast<CKTControlComboBox*>(pFont->Add(ktControlComboBox, ID_RIBBONDEMO_FONT_NAME, nullptr, 0));
  if (pName) {
    pName->SetWidth(kFontNameWidth);
    pName->SetCaption(kDefaultFace);
  }
  auto* pSize =
      static_cast<CKTControlComboBox*>(pFont->Add(ktControlComboBox, ID_RIBBONDEMO_FONT_SIZE, nullptr, 1));
  if (pSize) {
    pSize->SetWidth(kFontSizeWidth);
    pSize->SetBeginGroup(TRUE);
  }
  if (pName && pSize) FillFontBoxes(pName, pSize);

  CKTRibbonGroup* pParagraph = pGroups->AddGroup("段落", IDR_RIBBONDEMO_PARAGRAPH);
  pParagraph->SetControlsGrouping(TRUE);
  for (int i = 0; i < pParagraph->GetCount(); ++i) pParagraph->GetAt(i)->SetStyle(ktButtonIcon);

  // A gallery of styles takes the place of the toolbar's button; it grows
  // into spare width by whole items.
  CKTRibbonGroup* pStyles = pGroups->AddGroup("样式", IDR_RIBBONDEMO_STYLES);
  pStyles->RemoveAll();
  if (CKTControlGalleryItems* pItems =
          CKTControlGalleryItems::CreateItems(pRibbon->GetCommandBars(), ID_RIBBONDEMO_STYLE_GALLERY)) {
    pItems->SetItemSize(CSize(kStyleItemWidth, kStyleItemHeight));
    AddRibbonDemoStyleItems(pItems);
  }
  if (auto* pGallery = static_cast<CKTControlGallery*>(pStyles->Add(ktControlGallery, ID_RIBBONDEMO_STYLE_GALLERY))) {
    pGallery->SetResizable(TRUE, FALSE);
    pGallery->SetWidth(kStyleGalleryWidth);
    pGallery->SetHeight(kStyleGalleryHeight);
    // Its scroll buttons and the button that opens every style in a popup.
    if (CKTCommandBar* pPopup = CKTCommandBars::CreatePopupBar(pRibbon->GetCommandBars())) {
      // Sized as it opens (OnPopupBarShowing).
      pPopup->GetControls()->AddByType(ktControlGallery, ID_RIBBONDEMO_STYLE_GALLERY);
      pGallery->SetCommandBar(pPopup);
      pPopup->InternalRelease();
    }
  }

  pGroups->AddGroup("编辑", IDR_RIBBONDEMO_EDITING);
}

// A control of a group made by the demo rather than its toolbar: its kind
// and command.
struct DemoControl {
  int nType;
  int nId;
};

// A group of the tab nTab: the buttons of its toolbar resource (nId, with
// their 16-pixel pictures), or, when `controls` is given, these controls
// in their place.
CKTRibbonGroup* AddDemoGroup(CKTRibbonBar* pRibbon, UINT nTab, UINT nId, std::initializer_list<DemoControl> controls = {}) {
  CKTRibbonTab* pTab = pRibbon->FindTab(static_cast<int>(nTab));
  if (!pTab) return nullptr;
  CString strCaption;
  strCaption.LoadString(nId);
  CKTRibbonGroup* pGroup = pTab->GetGroups()->AddGroup(strCaption, static_cast<int>(nId));
  if (!pGroup || controls.size() == 0) return pGroup;
  pGroup->RemoveAll();
  for (const DemoControl& control : controls) pGroup->Add(control.nType, control.nId);
  return pGroup;
}

// The groups of 插入, 视图, 审阅 and of the picture tools' tabs 格式 and 排列.
void AddOtherGroups(CKTRibbonBar* pRibbon) {
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_INSERT, IDR_RIBBONDEMO_PAGES);
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_INSERT, IDR_RIBBONDEMO_TABLES,
               {{ktControlButtonPopup, ID_RIBBONDEMO_TABLE}});
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_INSERT, IDR_RIBBONDEMO_ILLUSTRATIONS,
               {{ktControlButton, ID_RIBBONDEMO_PICTURE},
                {ktControlButton, ID_RIBBONDEMO_CLIP_ART},
                {ktControlButtonPopup, ID_RIBBONDEMO_SHAPES},
                {ktControlButton, ID_RIBBONDEMO_CHART}});
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_INSERT, IDR_RIBBONDEMO_TEXT);

  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_VIEW, IDR_RIBBONDEMO_VIEWS);
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_VIEW, IDR_RIBBONDEMO_SHOW,
               {{ktControlCheckBox, ID_RIBBONDEMO_RULER},
                {ktControlCheckBox, ID_RIBBONDEMO_GRIDLINES},
                {ktControlCheckBox, ID_RIBBONDEMO_NAVIGATION}});
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_VIEW, IDR_RIBBONDEMO_ZOOM);
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_VIEW, IDR_RIBBONDEMO_WINDOW);

  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_REVIEW, IDR_RIBBONDEMO_PROOFING);
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_REVIEW, IDR_RIBBONDEMO_COMMENTS);
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_REVIEW, IDR_RIBBONDEMO_TRACKING,
               {{ktControlSplitButtonPopup, ID_RIBBONDEMO_TRACK_CHANGES}});

  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_FORMAT, IDR_RIBBONDEMO_ADJUST);
  if (CKTRibbonGroup* pStyles = AddDemoGroup(pRibbon, IDS_RIBBONDEMO_FORMAT, IDR_RIBBONDEMO_PICTURE_STYLES,
                                             {{ktControlButtonPopup, ID_RIBBONDEMO_PICTURE_BORDER},
                                              {ktControlButtonPopup, ID_RIBBONDEMO_PICTURE_EFFECTS}}))
    pStyles->ShowOptionButton(TRUE);
  if (CKTRibbonGroup* pSize = AddDemoGroup(pRibbon, IDS_RIBBONDEMO_FORMAT, IDR_RIBBONDEMO_SIZE))
    pSize->ShowOptionButton(TRUE);

  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_ARRANGE, IDR_RIBBONDEMO_ARRANGE_GROUP,
               {{ktControlButton, ID_RIBBONDEMO_BRING_FRONT},
                {ktControlButton, ID_RIBBONDEMO_SEND_BACK},
                {ktControlButtonPopup, ID_RIBBONDEMO_ALIGN},
                {ktControlButton, ID_RIBBONDEMO_GROUP_OBJECTS},
                {ktControlButtonPopup, ID_RIBBONDEMO_ROTATE}});
  AddDemoGroup(pRibbon, IDS_RIBBONDEMO_ARRANGE, IDR_RIBBONDEMO_WRAPPING,
               {{ktControlRadioButton, ID_RIBBONDEMO_WRAP_INLINE},
                {ktControlRadioButton, ID_RIBBONDEMO_WRAP_SQUARE},
                {ktControlRadioButton, ID_RIBBONDEMO_WRAP_TIGHT}});
}

// The demo's check boxes and radio buttons start in these states.
bool g_bRuler = true;
bool g_bGridlines = false;
bool g_bNavigation = true;
UINT g_nWrap = ID_RIBBONDEMO_WRAP_INLINE;

// The keys of 开始's commands, shown by their second-level keyboard tips.
struct DemoKeyTip {
  int nId;
  const char* pszKeys;
};
const DemoKeyTip kHomeKeyTips[] = {
    {ID_RIBBONDEMO_PASTE, "V"},        {ID_RIBBONDEMO_CUT, "X"},          {ID_RIBBONDEMO_COPY, "C"},
    {ID_RIBBONDEMO_FORMAT_PAINTER, "FP"}, {ID_RIBBONDEMO_FONT_NAME, "FF"}, {ID_RIBBONDEMO_FONT_SIZE, "FS"},
    {ID_RIBBONDEMO_BOLD, "1"},         {ID_RIBBONDEMO_ITALIC, "2"},       {ID_RIBBONDEMO_UNDERLINE, "3"},
    {ID_RIBBONDEMO_BULLETS, "U"},      {ID_RIBBONDEMO_NUMBERING, "N"},    {ID_RIBBONDEMO_OUTDENT, "AO"},
    {ID_RIBBONDEMO_INDENT, "AI"},      {ID_RIBBONDEMO_ALIGN_LEFT, "AL"},  {ID_RIBBONDEMO_ALIGN_CENTER, "AC"},
    {ID_RIBBONDEMO_ALIGN_RIGHT, "AR"}, {ID_RIBBONDEMO_JUSTIFY, "AJ"},     {ID_RIBBONDEMO_STYLE_GALLERY, "L"},
    {ID_RIBBONDEMO_FIND, "FD"},        {ID_RIBBONDEMO_REPLACE, "R"},      {ID_RIBBONDEMO_SELECT, "SL"},
    {IDR_RIBBONDEMO_FONT, "FN"},
};

void SetHomeKeyTips(CKTRibbonBar* pRibbon) {
  CKTRibbonTab* pHome = pRibbon->FindTab(IDS_RIBBONDEMO_HOME);
  CKTRibbonGroups* pGroups = pHome ? pHome->GetGroups() : nullptr;
  for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(i);
    for (const DemoKeyTip& tip : kHomeKeyTips) {
      if (CKTControl* pControl = pGroup->FindControl(tip.nId)) pControl->SetKeyboardTip(tip.pszKeys);
      if (tip.nId == pGroup->GetID()) pGroup->GetControlGroupOption()->SetKeyboardTip(tip.pszKeys);
    }
  }
}

const UINT kTabStrings[] = {IDS_RIBBONDEMO_HOME,   IDS_RIBBONDEMO_INSERT, IDS_RIBBONDEMO_VIEW,
                            IDS_RIBBONDEMO_REVIEW, IDS_RIBBONDEMO_FORMAT, IDS_RIBBONDEMO_ARRANGE};

class DemoDoc : public CDocument {
  DECLARE_DYNCREATE(DemoDoc)
};
IMPLEMENT_DYNCREATE(DemoDoc, CDocument)

class DemoFrame;

// What the view shows: the frame's record of notifications.
std::vector<CString> g_log;

class DemoView : public CView {
  DECLARE_DYNCREATE(DemoView)

 public:
  void OnDraw(CDC* pDC) override;
};
IMPLEMENT_DYNCREATE(DemoView, CView)

class DemoFrame : public CKTFrameWnd {
  DECLARE_DYNCREATE(DemoFrame)

 public:
  CKTRibbonBar* GetRibbon() const { return KTGetRibbonBar(GetCommandBars() ? GetCommandBars()->GetMenuBar() : nullptr); }

  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CKTFrameWnd::OnCreate(lpcs) == -1) return -1;
    // The program's icon: the round system button shows it.
    if (HICON hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_APPICON))) {
      SetIcon(hIcon, TRUE);
      SetIcon(hIcon, FALSE);
    }
    if (!InitCommandBars()) return -1;
    ApplyRibbonDemoTheme(GetCommandBars());
    // The manager makes its menu bar of the replaceable class: a ribbon.
    CRuntimeClass* pMenuBarClass = CKTCommandBars::m_pMenuBarClass;
    CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
    CKTMenuBar* pMenuBar = GetCommandBars()->SetMenu("Ribbon", 0);
    CKTCommandBars::m_pMenuBarClass = pMenuBarClass;
    CKTRibbonBar* pRibbon = KTGetRibbonBar(pMenuBar);
    if (!pRibbon) return -1;
    GetCommandBars()->EnableActions();  // the style gallery's items live on its action
    for (UINT nId : kTabStrings) pRibbon->AddTabFromResource(nId);
    pRibbon->FindTab(IDS_RIBBONDEMO_FORMAT)->SetContext(ktRibbonContextGreen, kPictureTools);
    pRibbon->FindTab(IDS_RIBBONDEMO_ARRANGE)->SetContext(ktRibbonContextGreen, kPictureTools);
    AddHomeGroups(pRibbon);
    AddOtherGroups(pRibbon);
    SetHomeKeyTips(pRibbon);
    AddRibbonDemoSystemButton(pRibbon);
    InstallRibbonDemoSystemMenu(this, pRibbon);
    SetUpRibbonDemoQuickAccess(this, pRibbon);
    AddRibbonDemoStatusBar(this, GetCommandBars());
    SetUpRibbonDemoInteraction(this, pRibbon, kTakeScreenshot);
    return 0;
  }

  // The control notifications of the ribbon: written down, and the change
  // to 审阅 refused.
  LRESULT OnControlNotify(WPARAM, LPARAM lParam) {
    NMKTCONTROL* pNotify = reinterpret_cast<NMKTCONTROL*>(lParam);
    const int nCode = static_cast<int>(pNotify->hdr.code);
    CString strLine;
    if (nCode == KT_RIBBON_NOTIFY_TAB_CHANGING || nCode == KT_RIBBON_NOTIFY_TAB_CHANGED) {
      CKTRibbonTab* pTab = reinterpret_cast<NMKTRIBBONTAB*>(lParam)->pTab;
      strLine.Format("%d  %s", nCode, pTab ? (LPCTSTR)pTab->GetCaption() : "");
      const BOOL bVeto = nCode == KT_RIBBON_NOTIFY_TAB_CHANGING && pTab && pTab->GetId() == IDS_RIBBONDEMO_REVIEW;
      if (bVeto) strLine += "  (拒绝)";
      Log(strLine);
      return bVeto ? 1 : 0;
    }
    strLine.Format("%d  控件 %d", nCode, pNotify->pControl ? pNotify->pControl->GetID() : 0);
    Log(strLine);
    if (nCode == KT_CONTROL_NOTIFY_EXECUTE && pNotify->pControl)
      OnDemoCommand(static_cast<UINT>(pNotify->pControl->GetID()));
    return nCode == KT_CONTROL_NOTIFY_EXECUTE ? 1 : 0;
  }

  // Every command of the groups is enabled; the check boxes and radio
  // buttons show and keep their states.
  void OnDemoCommand(UINT nId) {
    switch (nId) {
      case ID_RIBBONDEMO_RULER: g_bRuler = !g_bRuler; break;
      case ID_RIBBONDEMO_GRIDLINES: g_bGridlines = !g_bGridlines; break;
      case ID_RIBBONDEMO_NAVIGATION: g_bNavigation = !g_bNavigation; break;
      case ID_RIBBONDEMO_WRAP_INLINE:
      case ID_RIBBONDEMO_WRAP_SQUARE:
      case ID_RIBBONDEMO_WRAP_TIGHT: g_nWrap = nId; break;
      default: break;
    }
  }
  void OnUpdateDemoCommand(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    switch (pCmdUI->m_nID) {
      case ID_RIBBONDEMO_RULER: pCmdUI->SetCheck(g_bRuler); break;
      case ID_RIBBONDEMO_GRIDLINES: pCmdUI->SetCheck(g_bGridlines); break;
      case ID_RIBBONDEMO_NAVIGATION: pCmdUI->SetCheck(g_bNavigation); break;
      case ID_RIBBONDEMO_WRAP_INLINE:
      case ID_RIBBONDEMO_WRAP_SQUARE:
      case ID_RIBBONDEMO_WRAP_TIGHT: pCmdUI->SetCheck(g_nWrap == pCmdUI->m_nID); break;
      default: break;
    }
  }

  // The style gallery's popup covers the gallery it drops from.
  LRESULT OnPopupBarShowing(WPARAM, LPARAM lParam) {
    auto* pPopup = reinterpret_cast<CKTPopupBar*>(lParam);
    CKTControlPopup* pOwner = pPopup ? pPopup->GetControlPopup() : nullptr;
    if (pOwner && pOwner->GetID() == ID_RIBBONDEMO_STYLE_GALLERY) FitRibbonDemoStylePopup(pPopup, kStylePopupColumns);
    return 0;
  }

  LRESULT OnTakeScreenshot(WPARAM, LPARAM) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DemoScreenshot(this, DemoScreenshotPath());
    ClickTab(IDS_RIBBONDEMO_INSERT);
    SetTimer(kInsertShotTimer, kShotDelay, nullptr);
    return 0;
  }

  // The scripted pictures after the first: each tab's, one per timer tick
  // (审阅 refuses the change, so its picture still shows 视图).
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    struct Shot {
      UINT_PTR nTimer;
      const char* pszSuffix;
      UINT nNextTab;  // 0: the last picture
    };
    static const Shot kShots[] = {{kInsertShotTimer, "-insert", IDS_RIBBONDEMO_VIEW},
                                  {kViewShotTimer, "-view", IDS_RIBBONDEMO_REVIEW},
                                  {kReviewShotTimer, "-review", IDS_RIBBONDEMO_ARRANGE},
                                  {kArrangeShotTimer, "-arrange", 0}};
    for (size_t i = 0; i < sizeof(kShots) / sizeof(kShots[0]); ++i) {
      if (nIDEvent != kShots[i].nTimer) continue;
      KillTimer(nIDEvent);
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      DemoScreenshot(this, Suffixed(kShots[i].pszSuffix));
      if (kShots[i].nNextTab) {
        ClickTab(kShots[i].nNextTab);
        SetTimer(kShots[i + 1].nTimer, kShotDelay, nullptr);
      } else {
        PostMessage(WM_CLOSE);
      }
      return;
    }
    CKTFrameWnd::OnTimer(nIDEvent);
  }

 private:
  void Log(const CString& strLine) {
    g_log.push_back(strLine);
    if (CView* pView = GetActiveView()) pView->Invalidate();
  }
  static std::string Suffixed(const char* pszSuffix) {
    std::string path = DemoScreenshotPath();
    const size_t dot = path.rfind(".png");
    path.insert(dot == std::string::npos ? path.size() : dot, pszSuffix);
    return path;
  }
  // An injected click at the middle of a tab.
  void ClickTab(UINT nId) {
    CKTRibbonBar* pRibbon = GetRibbon();
    CKTRibbonTab* pTab = pRibbon ? pRibbon->FindTab(static_cast<int>(nId)) : nullptr;
    if (!pTab) return;
    CRect rc = pTab->GetRect();
    pRibbon->ClientToScreen(&rc);
    const CPoint pt = rc.CenterPoint();
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
  }

  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoFrame, CKTFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CKTFrameWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotify)
  ON_MESSAGE(kTakeScreenshot, OnTakeScreenshot)
  ON_MESSAGE(WM_KT_POPUPBARSHOWING, OnPopupBarShowing)
  ON_COMMAND_RANGE(ID_RIBBONDEMO_PASTE, ID_RIBBONDEMO_SELECT, OnDemoCommand)
  ON_COMMAND_RANGE(ID_RIBBONDEMO_COVER, ID_RIBBONDEMO_WRAP_TIGHT, OnDemoCommand)
  ON_UPDATE_COMMAND_UI_RANGE(IDR_RIBBONDEMO_CLIPBOARD, ID_RIBBONDEMO_SELECT, OnUpdateDemoCommand)
  ON_UPDATE_COMMAND_UI_RANGE(IDR_RIBBONDEMO_PAGES, ID_RIBBONDEMO_WRAP_TIGHT, OnUpdateDemoCommand)
END_MESSAGE_MAP()

CString AccessibleName(CKTRibbonControlTab* pStrip, LONG nChild) {
  VARIANT var;
  ::VariantInit(&var);
  var.vt = VT_I4;
  var.lVal = nChild;
  BSTR bstr = nullptr;
  if (FAILED(pStrip->get_accName(var, &bstr)) || !bstr) return CString();
  CString strName(reinterpret_cast<const WCHAR*>(bstr));
  ::SysFreeString(bstr);
  return strName;
}

void DemoView::OnDraw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW));
  pDC->SetBkMode(TRANSPARENT);
  DemoFrame* pFrame = DYNAMIC_DOWNCAST(DemoFrame, GetParentFrame());
  CKTRibbonBar* pRibbon = pFrame ? pFrame->GetRibbon() : nullptr;
  if (!pRibbon) return;
  int y = 10;
  auto line = [&](const CString& strText) {
    pDC->TextOut(kTextLeft, y, strText, strText.GetLength());
    y += kLineHeight;
  };
  CString strText;
  line("选项卡:");
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  for (int i = 0; i < pRibbon->GetTabCount(); ++i) {
    CKTRibbonTab* pTab = pRibbon->GetTab(i);
    strText.Format("  %d  %s  提示: %s  键: %s%s%s", i, (LPCTSTR)pTab->GetCaption(), (LPCTSTR)pTab->GetStoredTooltip(),
                   (LPCTSTR)pTab->GetKeyboardTip(), pTab->GetContextColor() ? "  上下文: " : "",
                   (LPCTSTR)pTab->GetContextCaption());
    line(strText);
  }
  CKTRibbonTab* pSelected = pRibbon->GetSelectedTab();
  strText.Format("选中: %s", pSelected ? (LPCTSTR)pSelected->GetCaption() : "(无)");
  line(strText);
  line("通知:");
  for (const CString& strLine : g_log) line("  " + strLine);
  line("辅助功能名称:");
  strText = "  0 " + AccessibleName(pStrip, 0);
  for (int i = 1; i <= pRibbon->GetTabCount(); ++i) {
    CString strChild;
    strChild.Format("  %d %s", i, (LPCTSTR)AccessibleName(pStrip, i));
    strText += strChild;
  }
  line(strText);
  line("组:");
  CKTRibbonTab* pShown = pRibbon->GetSelectedTab();
  CKTRibbonGroups* pGroups = pShown ? pShown->GetGroups() : nullptr;
  for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(i);
    const CRect rcGroup = pGroup->GetRect();
    strText.Format("  %s  (%d, %d, %d, %d)  %s  样式:", (LPCTSTR)pGroup->GetCaption(), rcGroup.left, rcGroup.top,
                   rcGroup.right, rcGroup.bottom, pGroup->IsReduced() ? "折叠" : "展开");
    for (int j = 0; j < pGroup->GetCount(); ++j) {
      CString strStyle;
      strStyle.Format(" %d", pGroup->GetAt(j)->GetBuiltInStyle());
      strText += strStyle;
    }
    line(strText);
  }
}

int g_nWidth = kDefaultWidth;

class DemoApp : public DemoDocumentApp {
 public:
  BOOL InitInstance() override {
    return OpenDemoDocument(new CSingleDocTemplate(IDR_RIBBONDEMO, RUNTIME_CLASS(DemoDoc), RUNTIME_CLASS(DemoFrame),
                                                   RUNTIME_CLASS(DemoView)),
                            CRect(40, 30, 40 + g_nWidth, 700), kTakeScreenshot);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DemoApp, DemoDocumentApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

}  // namespace

int RunRibbonDemo(int nWidth) {
  if (nWidth > 0) g_nWidth = nWidth;
  DemoApp app;
  return AfxRunMain();
}
