// The control-skin demonstration: one dialog with every kind of control the
// skin draws, or ("sheet") a property sheet of two pages on the tab body's
// texture, with the program's package loaded as start-up loads it.
#include "demos/controls_demo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "demos/controls_demo_res.h"
#include "demos/demo_screen.h"
#include "app/startup/skin_loader.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/datetime.h"
#include "platform/comctl/headerctl.h"
#include "platform/comctl/listview.h"
#include "platform/comctl/progress.h"
#include "platform/comctl/propsheet.h"
#include "platform/comctl/statusbar.h"
#include "platform/comctl/tabctrl.h"
#include "platform/comctl/toolbar.h"
#include "platform/comctl/trackbar.h"
#include "platform/comctl/treeview.h"
#include "platform/comctl/updown.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/user/user.h"

namespace {

// The shown time before the screen is written.
constexpr UINT kSettleMs = 1200;
constexpr int kMarqueePeriod = 40;
// The Shooter finds the dialog by this text. If it differed from the window's real caption, each
// tick would find nothing and the screen would not be written.
constexpr char kDialogCaption[] = "控件皮肤演示";  // as the resource script gives it
constexpr char kSheetCaption[] = "客户资料";

void FillLists(HWND dlg) {
  for (int id : {IDC_CD_SIMPLE, IDC_CD_DROPDOWN, IDC_CD_DROPLIST})
    for (const char* text : {"婚纱照", "艺术照", "全家福"})
      SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  for (int id : {IDC_CD_SIMPLE, IDC_CD_DROPDOWN, IDC_CD_DROPLIST}) SendDlgItemMessageA(dlg, id, CB_SETCURSEL, 0, 0);
  for (const char* text : {"一月", "二月", "三月", "四月", "五月", "六月", "七月"})
    SendDlgItemMessageA(dlg, IDC_CD_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // The index counts from zero, so this selects the second month.
  SendDlgItemMessageA(dlg, IDC_CD_LIST, LB_SETCURSEL, 1, 0);
  SetDlgItemTextA(dlg, IDC_CD_READONLY, "只读文本");
  SetDlgItemTextA(dlg, IDC_CD_MULTILINE, "第一行\r\n第二行\r\n第三行\r\n第四行\r\n第五行");
  // The range goes in first, because the control holds a position to the range in force when the
  // position is set.
  SendDlgItemMessageA(dlg, IDC_CD_SPIN, UDM_SETRANGE32, 0, 99);
  SendDlgItemMessageA(dlg, IDC_CD_SPIN, UDM_SETPOS32, 0, 12);
  SendDlgItemMessageA(dlg, IDC_CD_CHECK, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageA(dlg, IDC_CD_THREESTATE, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendDlgItemMessageA(dlg, IDC_CD_RADIO2, BM_SETCHECK, BST_CHECKED, 0);
}

void FillViews(HWND dlg) {
  HWND list = GetDlgItem(dlg, IDC_CD_LISTVIEW);
  const char* columns[] = {"姓名", "电话"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<char*>(columns[i]);
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  const char* rows[][2] = {{"张小红", "13800000001"}, {"李明", "13800000002"}, {"王芳", "13800000003"},
                           {"赵强", "13800000004"},   {"陈静", "13800000005"}, {"刘洋", "13800000006"},
                           {"周敏", "13800000007"}};
  for (int i = 0; i < 7; ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>(rows[i][0]);
    // A new row takes its index from iItem. The message's own parameter has to be zero.
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // An insert fills only the first column, so the telephone goes in by a second message, which
    // takes the row from its parameter and the column from iSubItem.
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(rows[i][1]);
    SendMessageA(list, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
  }
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  HDITEMA sort = {};
  sort.mask = HDI_FORMAT;
  // The message replaces the whole format, so HDF_STRING has to come along with the arrow or the
  // heading would lose its text. The arrow is only drawn; it does not sort the rows.
  sort.fmt = HDF_STRING | HDF_SORTUP;
  SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&sort));

  HWND tree = GetDlgItem(dlg, IDC_CD_TREE);
  TVINSERTSTRUCTA insert = {};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>("套系");
  // The returned handle is kept as the parent of the three items below.
  HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  for (const char* text : {"经典", "豪华", "至尊"}) {
    insert.hParent = root;
    insert.item.pszText = const_cast<char*>(text);
    SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
  }
  // Comes after the children are in, since an item without children does not expand.
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));

  HWND tabs = GetDlgItem(dlg, IDC_CD_TABS);
  const char* pages[] = {"客户", "会员卡", "回访"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(pages[i]);
    SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
}

void FillBars(HWND dlg) {
  SendDlgItemMessageA(dlg, IDC_CD_PROGRESS, PBM_SETPOS, 60, 0);
  SendDlgItemMessageA(dlg, IDC_CD_VPROGRESS, PBM_SETPOS, 40, 0);
  // The last parameter is the time between moves of the marquee, in milliseconds.
  SendDlgItemMessageA(dlg, IDC_CD_MARQUEE, PBM_SETMARQUEE, TRUE, kMarqueePeriod);
  // The low word is the least position and the high word the greatest. FALSE puts off the redraw,
  // and the position message that follows asks for it.
  SendDlgItemMessageA(dlg, IDC_CD_TRACK, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
  SendDlgItemMessageA(dlg, IDC_CD_TRACK, TBM_SETPOS, TRUE, 4);
  for (int id : {IDC_CD_HSCROLL, IDC_CD_VSCROLL}) {
    // The fields are range 0 to 99, page 20 and position 30. The page shortens the travel, so the
    // furthest position the thumb reaches is 99 - 20 + 1 = 80.
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 99, 20, 30, 0};
    SetScrollInfo(GetDlgItem(dlg, id), SB_CTL, &info, TRUE);
  }

  // The toolbar under the caption's row of buttons, the status bar at the
  // bottom.
  RECT place = {8, 4, 260, 20};
  // The rectangle is in dialog units and becomes pixels by the dialog's font. All four edges are
  // converted, so width and height are taken as differences afterwards.
  MapDialogRect(dlg, &place);
  // Left to itself a toolbar moves to the top of its parent and takes the parent's width. The CCS
  // flags make it keep the rectangle given here.
  HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST |
                                                           CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                             place.left, place.top, place.right - place.left, place.bottom - place.top, dlg,
                             reinterpret_cast<HMENU>(IDC_CD_TOOLBAR), nullptr, nullptr);
  // Must precede the first button: the toolbar learns from the size which form of TBBUTTON the
  // program uses.
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  // A state without TBSTATE_ENABLED shows the button greyed, as for the print button. The entry
  // with id 0 is a separator and has no text.
  const struct {
    int id;
    BYTE state, style;
    const char* text;
  } buttons[] = {{ID_CD_TOOL_NEW, TBSTATE_ENABLED, BTNS_AUTOSIZE, "新建"},
                 {ID_CD_TOOL_BOLD, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_AUTOSIZE | BTNS_CHECK, "加粗"},
                 {0, 0, BTNS_SEP, nullptr},
                 {ID_CD_TOOL_PRINT, 0, BTNS_AUTOSIZE, "打印"},
                 {ID_CD_TOOL_MORE, TBSTATE_ENABLED, BTNS_AUTOSIZE | BTNS_DROPDOWN, "更多"}};
  for (const auto& b : buttons) {
    TBBUTTON button = {};
    // Marks a button without a picture, where 0 would mean the first image of a list.
    button.iBitmap = I_IMAGENONE;
    button.idCommand = b.id;
    button.fsState = b.state;
    button.fsStyle = b.style;
    // The field holds either an index into the toolbar's strings or a pointer to text; here it is
    // the pointer.
    button.iString = reinterpret_cast<INT_PTR>(b.text);
    SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
  }
  // The zero size is deliberate: a status bar places itself along the bottom of its parent.
  HWND status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dlg,
                                reinterpret_cast<HMENU>(IDC_CD_STATUS), nullptr, nullptr);
  // These are right edges and not widths. The first part ends at pixel 200, and -1 carries the
  // second to the window's right border.
  int parts[] = {200, -1};
  SendMessageA(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  SendMessageA(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("就绪"));
  SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("控件皮肤"));
}

INT_PTR CALLBACK DemoProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      FillLists(dlg);
      FillViews(dlg);
      FillBars(dlg);
      return TRUE;
    case WM_COMMAND:
      // The dialog is modeless, so it is ended with DestroyWindow and not EndDialog. The default
      // dialog handling turns WM_CLOSE into IDCANCEL, so the close box and the Shooter's message
      // come through here too.
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDC_CD_DEFAULT) DestroyWindow(dlg);
      return TRUE;
    case WM_DESTROY:
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

// Serves both pages and runs its set-up once for each page window made. A call for an id that a
// page does not have does nothing.
INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextA(page, IDC_CD_PAGE_EDIT, "张小红");
    SendDlgItemMessageA(page, IDC_CD_PAGE_CHECK, BM_SETCHECK, BST_CHECKED, 0);
    return TRUE;
  }
  return FALSE;
}

// Writes the screen once the window has been shown a while and closes it:
// on a timer of the demonstration's own thread, whose tick comes only once
// that thread has painted what it owes, however long the window took to
// make and draw. The window is looked up by its caption, since a sheet's
// window is known only after it is made; a tick before it shows waits for
// the next.
class Shooter {
 public:
  Shooter(const std::string& path, const char* caption) {
    // Without a path no timer is set, and the demonstration stays open until the user closes it.
    if (path.empty()) return;
    s_path = path;
    s_caption = caption;
    // A timer without a window gets its id from the system and ticks through the message loop of
    // the thread that set it, so the Shooter must be made on the thread that runs RunLoop. The
    // callback receives no object pointer, which is why the path, caption and flag are static and
    // why one Shooter at a time can be in use.
    m_timer = SetTimer(nullptr, 0, kSettleMs, &Shoot);
  }
  ~Shooter() {
    // After the shot the callback has already ended the timer, so its id is not ours to kill
    // again.
    if (m_timer && !s_shot) KillTimer(nullptr, m_timer);
  }

 private:
  static void CALLBACK Shoot(HWND, UINT, UINT_PTR id, DWORD) {
    HWND window = FindWindowA(nullptr, s_caption);
    // Returning with the timer still set tries again after another 1200 milliseconds.
    if (!window || !IsWindowVisible(window)) return;
    // The timer ends before the screen is written, so a slow write cannot lead to a second shot.
    KillTimer(nullptr, id);
    s_shot = true;
    WriteDemoScreen(s_path);
    // Posted and not sent, so the window closes from the message loop after this callback has
    // returned.
    PostMessageA(window, WM_CLOSE, 0, 0);
  }

  static inline std::string s_path;
  static inline const char* s_caption = nullptr;
  static inline bool s_shot = false;
  UINT_PTR m_timer = 0;
};

void RunLoop(HWND window, bool sheet) {
  MSG msg;
  // IsWindow is asked before each wait, because the last message may have destroyed the window and
  // the wait might then not end. The comparison with zero stops on WM_QUIT, which gives 0, and on
  // an error, which gives -1.
  while (IsWindow(window) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Handles the Tab, arrow, Enter and Escape keys. A message it has taken is already dispatched
    // and must not be dispatched again.
    if (!IsDialogMessageA(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // A modeless sheet that was closed has no page left: it is ours to end.
    if (sheet && IsWindow(window) && !SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0)) DestroyWindow(window);
  }
}

int RunSheet(const std::string& path) {
  PROPSHEETPAGEA pages[2] = {};
  const int templates[] = {IDD_CONTROLSDEMO_PAGE1, IDD_CONTROLSDEMO_PAGE2};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = PROPSHEETPAGEA_V1_SIZE;  // the first form, a version marker
    pages[i].hInstance = GetModuleHandleA(nullptr);
    pages[i].pszTemplate = MAKEINTRESOURCEA(templates[i]);
    pages[i].pfnDlgProc = &PageProc;
  }
  PROPSHEETHEADERA header = {};
  header.dwSize = PROPSHEETHEADERA_V1_SIZE;
  // PSH_PROPSHEETPAGE says that ppsp points to page structures and not to page handles. With
  // PSH_MODELESS the call returns the sheet's window at once, and RunLoop has to drive it.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_NOAPPLYNOW;
  header.hInstance = GetModuleHandleA(nullptr);
  header.pszCaption = kSheetCaption;
  header.nPages = 2;
  header.ppsp = pages;
  // Made before the sheet exists, which works because the window is looked up at each tick. It
  // stays in scope until the loop is over.
  Shooter shooter(path, kSheetCaption);
  HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&header));
  // Both null and -1 mean that no sheet was made.
  if (!sheet || sheet == reinterpret_cast<HWND>(-1)) return 1;
  RunLoop(sheet, true);
  return 0;
}

}  // namespace

int RunControlsDemo(const char* what) {
  skinManager skins;
  // Loaded before either window is created. The manager is a local of this function and so
  // outlives both message loops.
  skins.LoadSkin(kSkinPackage, kSkinScheme);
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  const std::string path = DemoScreenshotPath();
  // A null argument or another word shows the dialog.
  if (what && std::strcmp(what, "sheet") == 0) return RunSheet(path);
  Shooter shooter(path, kDialogCaption);
  HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLSDEMO), nullptr, &DemoProc, 0);
  if (!dlg) return 1;
  RunLoop(dlg, false);
  return 0;
}
