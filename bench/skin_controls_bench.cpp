// The cost of the control skin objects: a dialog holding every kind of
// control painted whole (frame, client, children), without a skin and with
// the program's package loaded; and the same for a push button, a report
// list view with its header and a scroll bar, a drop-down combo box and a
// progress bar on their own. The skinned runs come after the plain ones:
// loading the package installs the replacements for the rest of the
// process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/listview.h"
#include "platform/comctl/progress.h"
#include "platform/comctl/toolbar.h"
#include "platform/comctl/trackbar.h"
#include "platform/comctl/treeview.h"
#include "platform/comctl/updown.h"
#include "platform/controls/controls.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_manager.h"

namespace {

// Every control comes into being through here, already visible and with a null menu argument, so
// its control ID is 0. Callers keep the returned handle only where they send messages to it;
// destroying the parent destroys the children too.
HWND Child(HWND parent, DWORD ex, LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, nullptr, nullptr);
}

// Paint calls this before it makes a window; the static flag lets only the first call of the
// process do the work.
void RegisterDialogClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DefWindowProcA;
  // A system colour index plus one may stand for the brush here; the added one keeps index 0 apart
  // from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "SkinControlsBenchDialog";
  RegisterClassA(&wc);
  // The common control classes must be registered before Child can create a list view, tree,
  // toolbar or date picker by class name.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
}

// Width and height are those of the whole window, caption and border included, so the client area
// the children lie in is smaller than w x h.
HWND Frame(int w, int h) {
  return CreateWindowExA(WS_EX_DLGMODALFRAME, "SkinControlsBenchDialog", "控件", WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                                                                   WS_VISIBLE,
                         40, 40, w, h, nullptr, nullptr, nullptr, nullptr);
}

// Builds a report list with two 90-pixel columns and 40 rows. The columns take 180 pixels, which
// fits both callers' widths, while 40 rows in 200 pixels would need rows of 5 pixels or less, so
// the vertical scroll bar is part of the painting.
HWND ListViewIn(HWND parent, int x, int y, int w, int h) {
  HWND list = Child(parent, WS_EX_CLIENTEDGE, "SysListView32", "", LVS_REPORT, x, y, w, h);
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 90;
    // The structure also serves for reading text back, hence the non-const pointer; an insertion
    // only reads the string.
    column.pszText = const_cast<char*>(i ? "电话" : "姓名");
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  for (int i = 0; i < 40; ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    // The index equals the number of rows present, so each row is appended.
    item.iItem = i;
    item.pszText = const_cast<char*>("张小红");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  return list;
}

HWND ComboIn(HWND parent, int x, int y) {
  // The height of 120 takes in the dropped list; the closed box is only as tall as its edit field.
  HWND combo = Child(parent, 0, "ComboBox", "", CBS_DROPDOWN | WS_VSCROLL, x, y, 120, 120);
  for (const char* text : {"婚纱照", "艺术照", "全家福"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // Without a sort style the strings keep their order, so index 0 is the first one added and the
  // field has text to paint.
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  return combo;
}

HWND ProgressIn(HWND parent, int x, int y) {
  HWND bar = Child(parent, 0, "msctls_progress32", "", 0, x, y, 180, 16);
  // The default range is 0 to 100, so 60 leaves both a filled and an empty part to paint.
  SendMessageA(bar, PBM_SETPOS, 60, 0);
  return bar;
}

// The demonstration's kinds of controls in one dialog.
HWND MakeEveryControl() {
  HWND dlg = Frame(640, 440);
  Child(dlg, 0, "Button", "确定", BS_DEFPUSHBUTTON, 10, 10, 80, 24);
  Child(dlg, 0, "Button", "禁用", BS_PUSHBUTTON | WS_DISABLED, 96, 10, 80, 24);
  Child(dlg, 0, "Button", "按下式", BS_AUTOCHECKBOX | BS_PUSHLIKE, 182, 10, 80, 24);
  Child(dlg, 0, "Button", "选项", BS_GROUPBOX, 10, 40, 170, 100);
  Child(dlg, 0, "Button", "两态", BS_AUTOCHECKBOX, 20, 60, 80, 18);
  Child(dlg, 0, "Button", "三态", BS_AUTO3STATE, 20, 82, 80, 18);
  Child(dlg, 0, "Button", "男", BS_AUTORADIOBUTTON, 20, 106, 60, 18);
  Child(dlg, WS_EX_CLIENTEDGE, "Edit", "只读", ES_READONLY, 190, 40, 130, 22);
  Child(dlg, WS_EX_CLIENTEDGE, "Edit", "第一行\r\n第二行\r\n第三行\r\n第四行", ES_MULTILINE | WS_VSCROLL, 190, 66, 130, 50);
  HWND spinEdit = Child(dlg, WS_EX_CLIENTEDGE, "Edit", "12", 0, 190, 120, 110, 22);
  HWND spin = Child(dlg, 0, "msctls_updown32", "", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 300, 120, 18, 22);
  // The spin control has no automatic buddy style, so the edit is attached by message; it then
  // docks at the edit's right edge and writes its position there.
  SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(spinEdit), 0);
  SendMessageA(spin, UDM_SETRANGE32, 0, 99);
  ComboIn(dlg, 330, 40);
  Child(dlg, 0, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 330, 70, 120, 120);
  HWND list = Child(dlg, WS_EX_CLIENTEDGE, "ListBox", "", LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 460, 40, 160, 100);
  for (int i = 0; i < 12; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("一月"));
  ListViewIn(dlg, 10, 150, 250, 120);
  Child(dlg, WS_EX_CLIENTEDGE, "SysTreeView32", "", TVS_HASLINES | TVS_HASBUTTONS, 270, 150, 150, 120);
  Child(dlg, 0, "SysTabControl32", "", 0, 430, 150, 190, 120);
  Child(dlg, 0, "SysDateTimePick32", "", 0x0002, 10, 280, 150, 22);
  ProgressIn(dlg, 10, 310);
  HWND track = Child(dlg, 0, "msctls_trackbar32", "", TBS_AUTOTICKS, 10, 332, 180, 30);
  // The two words of the last argument are the minimum, 0, and the maximum, 10.
  SendMessageA(track, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
  Child(dlg, 0, "ScrollBar", "", SBS_HORZ, 10, 370, 180, 17);
  Child(dlg, 0, "ScrollBar", "", SBS_VERT, 200, 280, 17, 100);
  Child(dlg, 0, "ScrollBar", "", SBS_SIZEGRIP, 220, 370, 17, 17);
  // The two CCS styles keep the toolbar in the rectangle given; otherwise it would size itself and
  // move to the parent's top edge.
  HWND bar = Child(dlg, 0, TOOLBARCLASSNAMEA, "", TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE | CCS_NOPARENTALIGN, 250, 290,
                   250, 30);
  // The toolbar has to know the size of the button structure before the first button is added.
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  for (int i = 0; i < 4; ++i) {
    TBBUTTON button = {};
    // No button has an image, so the toolbar needs no image list and paints text alone.
    button.iBitmap = I_IMAGENONE;
    button.idCommand = 100 + i;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_AUTOSIZE;
    button.iString = reinterpret_cast<INT_PTR>("按钮");
    SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
  }
  // The empty rectangle is enough: a status bar places itself along the parent's bottom edge and
  // picks its own height.
  Child(dlg, 0, "msctls_statusbar32", "就绪", 0, 0, 0, 0, 0);
  return dlg;
}

// The benchmark library may call one function several times while it looks for an iteration count;
// the flag keeps the package from being loaded again. A failed load ends the process, so no plain
// figure can appear under a skinned name.
void LoadPackage() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const std::string path = std::string(TAMS_SKINS_FOLDER) + "/Tarnwell.twstyles";
  if (!KTSkinManager()->LoadSkin(path.c_str(), "NormalRed.ini")) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    std::exit(1);
  }
}

// Paints `window` whole, again and again; `make` builds it inside a frame.
void Paint(benchmark::State& state, bool skinned, const std::function<HWND(HWND)>& make) {
  RegisterDialogClass();
  if (skinned)
    LoadPackage();
  else
    KTSkinManager();  // the manager without a skin: the objects stay passive
  // The windows are made only after the skin is loaded or left out, so they are created in the
  // state being measured.
  HWND frame = Frame(420, 320);
  HWND window = make(frame);
  // Both conditions together must equal `skinned`. A plain run started with the package in force,
  // for example, would compare true with false and stop here instead of reporting a wrong figure.
  if ((KTSkinManager()->Lookup(window) != nullptr && KTSkinManager()->IsEnabled()) != skinned) {
    std::fprintf(stderr, "the window is %s\n", skinned ? "not skinned" : "skinned");
    std::exit(1);
  }
  for (auto _ : state) {
    // RDW_UPDATENOW makes the painting happen before the call returns, inside the timed pass;
    // invalidation alone would leave it to a later message. RDW_FRAME adds the non-client area and
    // RDW_ALLCHILDREN the controls.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  DestroyWindow(frame);
}

// The full dialog is a top-level window with its own caption, so it takes the place of the frame
// passed in instead of becoming its child.
HWND Dialog(HWND frame) {
  DestroyWindow(frame);
  return MakeEveryControl();
}
HWND PushButton(HWND frame) { return Child(frame, 0, "Button", "确定", BS_DEFPUSHBUTTON, 10, 10, 100, 30); }
HWND ListView(HWND frame) { return ListViewIn(frame, 10, 10, 300, 200); }
HWND Combo(HWND frame) { return ComboIn(frame, 10, 10); }
HWND Progress(HWND frame) { return ProgressIn(frame, 10, 10); }

// Each plain function shares its builder with the skinned one of the same name, so the two differ
// only in the flag.
void BM_DialogPlain(benchmark::State& state) { Paint(state, false, &Dialog); }
void BM_PushButtonPlain(benchmark::State& state) { Paint(state, false, &PushButton); }
void BM_ListViewPlain(benchmark::State& state) { Paint(state, false, &ListView); }
void BM_ComboBoxPlain(benchmark::State& state) { Paint(state, false, &Combo); }
void BM_ProgressPlain(benchmark::State& state) { Paint(state, false, &Progress); }
void BM_DialogSkinned(benchmark::State& state) { Paint(state, true, &Dialog); }
void BM_PushButtonSkinned(benchmark::State& state) { Paint(state, true, &PushButton); }
void BM_ListViewSkinned(benchmark::State& state) { Paint(state, true, &ListView); }
void BM_ComboBoxSkinned(benchmark::State& state) { Paint(state, true, &Combo); }
void BM_ProgressSkinned(benchmark::State& state) { Paint(state, true, &Progress); }

}  // namespace

// Benchmarks run in the order they are registered, so these five must stay above the skinned five;
// nothing here unloads the package again.
BENCHMARK(BM_DialogPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushButtonPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListViewPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComboBoxPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushButtonSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListViewSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComboBoxSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
