// The colour dialog: a grid of basic colours and the caller's custom ones;
// the picked cell is framed and becomes the result on OK.
#include "platform/afx/afx_commdlg.h"
#include "platform/afx/afx_commdlg_internal.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/controls/button.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/userdraw.h"
#include "platform/kernel/modules.h"
#include "platform/user/ownerdraw.h"
#include "platform/user/user.h"

namespace {

using Builder = platform::AfxDlgTemplateBuilder;

// Shows a modal grid of owner-drawn buttons, one for each basic and custom colour, and returns the
// colour picked. ChooseColorA checks the record, copies the custom colours into a ColorState on
// its stack and passes that to the dialog procedure, which keeps the pointer in DWLP_USER. A click
// changes the state and invalidates the affected cells, and their drawing reads the state back.
// The control ids carry the meaning: a cell's id minus the first id of its group is its index in
// the colour table.
enum : WORD { kBasicFirst = 0x2D0, kCustomFirst = 0x310, kStatBasic = 0x2C0, kStatCustom = 0x2C1 };
constexpr int kBasicCount = 48, kCustomCount = 16, kColumns = 8;

// The order is the layout: entry i is drawn in column i % 8 of row i / 8, so moving an entry moves
// its cell.
const COLORREF kBasic[kBasicCount] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255),
};

// Lives on ChooseColorA's stack, which is long enough because the dialog is modal.
struct ColorState {
  CHOOSECOLORA* cc = nullptr;
  COLORREF custom[kCustomCount] = {};
  COLORREF current = 0;
  int selectedId = 0;  // the framed cell, 0 when the colour is in none
};

// The id must satisfy IsCell, as any id outside the basic range is taken as a custom index. Id
// 0x2D8 is basic entry 8, RGB(255, 0, 0), the first cell of the second row.
COLORREF CellColor(const ColorState* st, int id) {
  if (id >= kBasicFirst && id < kBasicFirst + kBasicCount) return kBasic[id - kBasicFirst];
  return st->custom[id - kCustomFirst];
}
bool IsCell(int id) {
  return (id >= kBasicFirst && id < kBasicFirst + kBasicCount) || (id >= kCustomFirst && id < kCustomFirst + kCustomCount);
}

void Select(HWND dlg, ColorState* st, int id) {
  // The old id is kept so that both cells are repainted: one loses the black frame and the other
  // gains it. The state has to change first, since DrawCell compares against selectedId.
  int old = st->selectedId;
  st->selectedId = id;
  if (id) st->current = CellColor(st, id);
  if (old) ::InvalidateRect(::GetDlgItem(dlg, old), nullptr, TRUE);
  if (id) ::InvalidateRect(::GetDlgItem(dlg, id), nullptr, TRUE);
}

void DrawCell(const ColorState* st, const DRAWITEMSTRUCT* di) {
  RECT rc = di->rcItem;
  // The whole cell is filled with the frame colour, then the inner part, two pixels smaller on
  // each side, with the cell's own. Each brush is deleted after use, or every repaint would leak
  // one.
  HBRUSH frame = ::CreateSolidBrush(static_cast<int>(di->CtlID) == st->selectedId ? RGB(0, 0, 0) : RGB(212, 208, 200));
  ::FillRect(di->hDC, &rc, frame);
  ::DeleteObject(frame);
  ::InflateRect(&rc, -2, -2);
  HBRUSH fill = ::CreateSolidBrush(CellColor(st, static_cast<int>(di->CtlID)));
  ::FillRect(di->hDC, &rc, fill);
  ::DeleteObject(fill);
}

INT_PTR CALLBACK ColorDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<ColorState*>(::GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      st = reinterpret_cast<ColorState*>(lParam);
      ::SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      for (int i = 0; i < kBasicCount + kCustomCount; ++i) {
        int id = i < kBasicCount ? kBasicFirst + i : kCustomFirst + (i - kBasicCount);
        // The first match wins, and basic cells come first: white frames basic cell 47 even when
        // custom cells are white too. With no match selectedId stays 0, and OK still returns the
        // starting colour.
        if (CellColor(st, id) == st->current) {
          st->selectedId = id;
          break;
        }
      }
      ::SetFocus(::GetDlgItem(dlg, IDOK));
      // FALSE keeps the focus just set on the OK button; TRUE would let the dialog manager move
      // it.
      return FALSE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // The state is null until WM_INITDIALOG has stored it.
      if (!st || !IsCell(static_cast<int>(di->CtlID))) return FALSE;
      DrawCell(st, di);
      ::SetWindowLongPtrA(dlg, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDOK) {
        // The caller's record is written only here, so Cancel leaves rgbResult as it was.
        st->cc->rgbResult = st->current;
        ::EndDialog(dlg, TRUE);
        return TRUE;
      }
      if (id == IDCANCEL) {
        ::EndDialog(dlg, FALSE);
        return TRUE;
      }
      if (IsCell(id) && HIWORD(wParam) == BN_CLICKED) {
        Select(dlg, st, id);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

const Builder& ColorTemplate() {
  // Built on first use and kept for the life of the process, as every later call uses the same
  // template.
  static const Builder* t = [] {
    auto* b = new Builder(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 0, 0, 152, 170, "颜色");
    b->AddItem(WS_VISIBLE, 0, 4, 4, 140, 9, kStatBasic, Builder::kStatic, "基本颜色(&B):");
    // Cells are 18 units apart across and 14 down. The last one, i = 47, sits at x = 6 + 7 * 18 =
    // 132 and y = 15 + 5 * 14 = 85, and ends at 97, just above the label at 101.
    for (int i = 0; i < kBasicCount; ++i)
      b->AddItem(WS_VISIBLE | BS_OWNERDRAW, 0, static_cast<short>(6 + (i % kColumns) * 18),
                 static_cast<short>(15 + (i / kColumns) * 14), 16, 12, static_cast<WORD>(kBasicFirst + i),
                 Builder::kButton, "");
    b->AddItem(WS_VISIBLE, 0, 4, 101, 140, 9, kStatCustom, Builder::kStatic, "自定义颜色(&C):");
    for (int i = 0; i < kCustomCount; ++i)
      b->AddItem(WS_VISIBLE | BS_OWNERDRAW, 0, static_cast<short>(6 + (i % kColumns) * 18),
                 static_cast<short>(112 + (i / kColumns) * 14), 16, 12, static_cast<WORD>(kCustomFirst + i),
                 Builder::kButton, "");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 6, 150, 66, 14, IDOK, Builder::kButton, "确定");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 78, 150, 66, 14, IDCANCEL, Builder::kButton, "取消");
    return b;
  }();
  return *t;
}

}  // namespace

namespace platform {
const COLORREF* CommDlgBasicColors() { return kBasic; }
}  // namespace platform

BOOL ChooseColorA(LPCHOOSECOLORA lpcc) {
  platform::SetCommDlgError(0);
  if (!lpcc) {
    platform::SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (lpcc->lStructSize != 36) {
    platform::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  ColorState st;
  st.cc = lpcc;
  // Without a caller's array all 16 custom cells are white.
  for (int i = 0; i < kCustomCount; ++i) st.custom[i] = lpcc->lpCustColors ? lpcc->lpCustColors[i] : RGB(255, 255, 255);
  st.current = (lpcc->Flags & CC_RGBINIT) ? lpcc->rgbResult : RGB(0, 0, 0);
  INT_PTR r = ::DialogBoxIndirectParamA(nullptr, ColorTemplate().Get(), lpcc->hwndOwner, ColorDialogProc,
                                        reinterpret_cast<LPARAM>(&st));
  if (r == -1) platform::SetCommDlgError(CDERR_DIALOGFAILURE);
  // Cancel and a failed dialog both answer FALSE; only the failure, -1, sets an error code.
  return r == TRUE ? TRUE : FALSE;
}

PLATFORM_EXPORT("comdlg32.dll", "ChooseColorA", &ChooseColorA);
