/*
 * Shows a modal property sheet of three pages with the navigator chosen by name. RunTabsSheetDemo
 * holds the application, pages and sheet on its stack, sets the sheet up and waits in DoModal.
 * Given a picture path, the sheet starts a timer when it initialises, and the timer's handler
 * enlarges and repaints the window, writes the picture and ends the sheet. Without a path the
 * sheet stays open until the user closes it.
 */
#include "demos/tabs_sheet_demo.h"

#include <cstdio>

#include "demos/tabs_demo_res.h"
#include "platform/afx/afx_win.h"
#include "demos/demo_screen.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {

constexpr char kSection[] = "标签演示属性表";
constexpr UINT_PTR kScreenshotTimer = 1;
// In milliseconds. Timer messages yield to other waiting messages, which gives the sheet time to
// appear first.
constexpr UINT kScreenshotDelay = 500;
// The scripted resize before the picture.
constexpr int kGrowX = 80;
constexpr int kGrowY = 60;
constexpr int kCaptionHeight = 24;

// Customer details: a caption band over anchored fields.
class CustomerPage : public CKTPropertyPage {
 public:
  CustomerPage() : CKTPropertyPage(IDD_TABSDEMO_CUSTOMER) {}
  BOOL OnInitDialog() override {
    CKTPropertyPage::OnInitDialog();
    CRect rc;
    GetClientRect(rc);
    // The band takes the page's full width and its top 24 rows; only the bottom edge of the client
    // rectangle is changed.
    rc.bottom = rc.top + kCaptionHeight;
    // The caption is made here at run time, and its id is what the first SetResize call names.
    m_caption.Create(AfxRegisterWndClass(0), "填写新人的联系方式", WS_CHILD | WS_VISIBLE, rc, this,
                     IDC_TABSDEMO_CAPTION);
    SetResize(IDC_TABSDEMO_CAPTION, CKTResizeRect(0, 0, 1, 0));
    SetResize(IDC_TABSDEMO_GROUP, CKTResizeRect(0, 0, 1, 1));
    SetResize(IDC_TABSDEMO_NAME, CKTResizeRect(0, 0, 1, 0));
    SetResize(IDC_TABSDEMO_PHONE, CKTResizeRect(0, 0, 1, 0));
    SetResize(IDC_TABSDEMO_NOTES, CKTResizeRect(0, 0, 1, 1));
    SetDlgItemText(IDC_TABSDEMO_NAME, "张先生 李小姐");
    SetDlgItemText(IDC_TABSDEMO_PHONE, "138 0000 0000");
    return TRUE;
  }

 private:
  CKTPropertyPageStaticCaption m_caption;
};

// Larger than the page area: it scrolls.
class SchedulePage : public CKTPropertyPage {
 public:
  SchedulePage() : CKTPropertyPage(IDD_TABSDEMO_SCHEDULE) {}
};

// Cannot be left until the check box is ticked.
class AlbumPage : public CKTPropertyPage {
 public:
  AlbumPage() : CKTPropertyPage(IDD_TABSDEMO_ALBUM) {}
  BOOL OnKillActive() override {
    // The base class is asked only once the box is ticked; until then FALSE refuses the change and
    // the message says why.
    if (IsDlgButtonChecked(IDC_TABSDEMO_CONFIRM)) return CKTPropertyPage::OnKillActive();
    AfxMessageBox("请先勾选“已确认选片”。", MB_ICONINFORMATION);
    return FALSE;
  }
};

class DemoSheet : public CKTPropertySheet {
 public:
  explicit DemoSheet(const std::string& screenshot) : CKTPropertySheet("影楼属性表"), m_screenshot(screenshot) {}

 protected:
  BOOL OnInitDialog() override {
    const BOOL bResult = CKTPropertySheet::OnInitDialog();
    // The timer needs the sheet's window, so it is started here and not in the constructor.
    if (!m_screenshot.empty()) SetTimer(kScreenshotTimer, kScreenshotDelay, nullptr);
    return bResult;
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kScreenshotTimer) return;
    // A window timer repeats until killed; stopping it first keeps the resize and the picture from
    // being done twice.
    KillTimer(kScreenshotTimer);
    CRect rc;
    GetWindowRect(rc);
    // Only the size changes: a sheet of 400 x 300 becomes 480 x 360 at the same place, so the
    // picture shows the pages after a resize.
    SetWindowPos(nullptr, 0, 0, rc.Width() + kGrowX, rc.Height() + kGrowY, SWP_NOMOVE | SWP_NOZORDER);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_FRAME);
    WriteDemoScreen(m_screenshot);
    // The caller compares DoModal's result only with -1, so ending as cancelled still counts as
    // success.
    EndSheet(IDCANCEL);
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_screenshot;
};

BEGIN_MESSAGE_MAP(DemoSheet, CKTPropertySheet)
  ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

int RunTabsSheetDemo(const std::string& navigator, const std::string& screenshot) {
  CWinApp app("影楼客户管理");
  // Set before the placement is loaded below, since the key decides where the profile is kept.
  app.SetRegistryKey("影楼客户管理");
  // The sheet is given pointers to these pages, so they must outlive DoModal; declared before the
  // sheet, they are also destroyed after it.
  CustomerPage customer;
  SchedulePage schedule;
  AlbumPage album;
  DemoSheet sheet(screenshot);
  // "tab" and an empty name set no navigator and keep the sheet's default; an unknown name returns
  // 1 before anything is shown.
  if (navigator == "list")
    sheet.SetNavigator(new CKTPropertyPageListNavigator());
  else if (navigator == "tree")
    sheet.SetNavigator(new CKTPropertyPageTreeNavigator());
  else if (navigator != "tab" && !navigator.empty())
    return 1;
  sheet.AddPage(&customer);
  sheet.AddPage(&schedule);
  sheet.AddPage(&album);
  sheet.SetResizable(TRUE);
  // The schedule page is larger than this and scrolls.
  sheet.SetPageSize(240, 160);
  sheet.AutoLoadPlacement(kSection);
  // Only -1, the failure result, gives 1; closing with OK or Cancel gives 0.
  return sheet.DoModal() == -1 ? 1 : 0;
}
