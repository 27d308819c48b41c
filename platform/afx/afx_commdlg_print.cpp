// The print dialog: a list of the printers with the default selected, OK and
// Cancel. The choice comes back as DEVMODE and DEVNAMES in global memory and,
// with PD_RETURNDC, as a printer DC.
#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/afx_commdlg.h"
#include "platform/afx/afx_commdlg_internal.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/controls/button.h"
#include "platform/controls/listbox.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/modules.h"
#include "platform/print/print.h"
#include "platform/user/user.h"

namespace {

using Builder = platform::AfxDlgTemplateBuilder;
using platform::print::Printer;

// The one lStructSize that PrintDlgA accepts; a caller that passes another size gets
// CDERR_STRUCTSIZE.
const DWORD kPrintDlgSize = 66;
// Goes into DEVNAMES as the driver and to CreateDCA. Its sizeof is 9, as the terminator counts.
const char kDriverName[] = "winspool";

// Lives on PrintDlgA's stack and reaches the dialog procedure by pointer, which holds because the
// dialog is modal. `chosen` indexes `printers` and is also the row in the list box.
struct PrintState {
  std::vector<Printer> printers;
  int chosen = -1;
};

// Falls back to the first printer when no name matches the default, so -1 means there are no
// printers.
int DefaultIndex(const std::vector<Printer>& printers) {
  std::string name = platform::print::DefaultPrinterName();
  for (size_t i = 0; i < printers.size(); ++i)
    if (printers[i].name == name) return static_cast<int>(i);
  return printers.empty() ? -1 : 0;
}

INT_PTR CALLBACK PrintDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<PrintState*>(::GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      // DWLP_USER isn't set before this message, so the state comes from lParam and is stored for
      // the later ones.
      st = reinterpret_cast<PrintState*>(lParam);
      ::SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      HWND list = ::GetDlgItem(dlg, lst1);
      // Rows go in vector order and the list has no LBS_SORT style, so a row number can serve as
      // an index into `printers`.
      for (const Printer& p : st->printers) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
      ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(st->chosen), 0);
      ::SetFocus(list);
      // FALSE keeps the focus just set on the list; TRUE would let the dialog manager choose the
      // control.
      return FALSE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      bool pick = id == IDOK || (id == lst1 && HIWORD(wParam) == LBN_DBLCLK);
      if (pick) {
        LRESULT sel = ::SendMessageA(::GetDlgItem(dlg, lst1), LB_GETCURSEL, 0, 0);
        if (sel < 0) return TRUE;  // nothing chosen: the dialog stays
        st->chosen = static_cast<int>(sel);
        ::EndDialog(dlg, TRUE);
        return TRUE;
      }
      // `chosen` is left alone, and the FALSE result makes PrintDlgA return before it touches the
      // caller's handles.
      if (id == IDCANCEL) {
        ::EndDialog(dlg, FALSE);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Built on the first call and kept for the life of the process, so later dialogs reuse the same
// template.
const Builder& PrintTemplate() {
  static const Builder* t = [] {
    auto* b = new Builder(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 0, 0, 220, 120, "打印");
    // The label must come just before the list: its Alt+P mnemonic moves the focus to the next
    // control that can take it.
    b->AddItem(WS_VISIBLE, 0, 6, 6, 200, 9, stc1, Builder::kStatic, "打印机(&P):");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 6, 17, 208, 74, lst1,
               Builder::kListBox, "");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 88, 98, 60, 14, IDOK, Builder::kButton, "确定");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 154, 98, 60, 14, IDCANCEL, Builder::kButton, "取消");
    return b;
  }();
  return *t;
}

// Returns an unlocked, movable block, or null when the allocation fails. GHND zeroes it, so
// members not set here read as 0.
HGLOBAL NewDevMode(const Printer& p) {
  HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DEVMODEA));
  auto* dm = static_cast<DEVMODEA*>(::GlobalLock(h));
  if (!dm) return h;
  // Copies at most CCHDEVICENAME - 1 bytes; the zeroed last byte ends a longer name.
  std::strncpy(reinterpret_cast<char*>(dm->dmDeviceName), p.name.c_str(), CCHDEVICENAME - 1);
  dm->dmSpecVersion = DM_SPECVERSION;
  dm->dmSize = sizeof(DEVMODEA);
  dm->dmFields = DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
  dm->dmOrientation = DMORIENT_PORTRAIT;
  const auto& g = p.geometry;
  // Paper sizes are in tenths of a millimetre, 254 to the inch: 2550 dots at 300 dpi give 2550 *
  // 254 / 300 = 2159, or 215.9 mm.
  dm->dmPaperWidth = static_cast<short>(g.paperWidth * 254 / g.dpiX);
  dm->dmPaperLength = static_cast<short>(g.paperHeight * 254 / g.dpiY);
  dm->dmCopies = 1;
  dm->dmPrintQuality = static_cast<short>(g.dpiX);
  dm->dmYResolution = static_cast<short>(g.dpiY);
  ::GlobalUnlock(h);
  return h;
}

// Packs driver, device and port as terminated strings behind the header, each found by its offset
// from the block's start. With the 8-byte header and 9-byte driver name, the device starts at 17;
// a six-letter device name puts the port at 24.
HGLOBAL NewDevNames(const Printer& p, bool isDefault) {
  std::string port = p.Port();
  size_t chars = sizeof(DEVNAMES) + sizeof kDriverName + p.name.size() + 1 + port.size() + 1;
  HGLOBAL h = ::GlobalAlloc(GHND, chars);
  auto* dn = static_cast<DEVNAMES*>(::GlobalLock(h));
  if (!dn) return h;
  char* base = reinterpret_cast<char*>(dn);
  WORD at = sizeof(DEVNAMES);
  dn->wDriverOffset = at;
  std::memcpy(base + at, kDriverName, sizeof kDriverName);
  at = static_cast<WORD>(at + sizeof kDriverName);
  dn->wDeviceOffset = at;
  std::memcpy(base + at, p.name.c_str(), p.name.size() + 1);
  at = static_cast<WORD>(at + p.name.size() + 1);
  dn->wOutputOffset = at;
  std::memcpy(base + at, port.c_str(), port.size() + 1);
  dn->wDefault = isDefault ? DN_DEFAULTPRN : 0;
  ::GlobalUnlock(h);
  return h;
}

// Frees the handles the caller passed in and puts new ones in their place, so copies of the old
// handles are dead afterwards. What the old blocks held is not read.
void GiveChoice(LPPRINTDLGA pd, const Printer& p, bool isDefault) {
  if (pd->hDevMode) ::GlobalFree(pd->hDevMode);
  if (pd->hDevNames) ::GlobalFree(pd->hDevNames);
  pd->hDevMode = NewDevMode(p);
  pd->hDevNames = NewDevNames(p, isDefault);
}

}  // namespace

// Runs from checks to printer list, dialog, then results. Failures set an error code, while Cancel
// returns FALSE with the code still 0, which is how a caller tells them apart.
BOOL PrintDlgA(LPPRINTDLGA lppd) {
  platform::SetCommDlgError(0);
  if (!lppd) {
    platform::SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (lppd->lStructSize != kPrintDlgSize) {
    platform::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  lppd->hDC = nullptr;
  PrintState st;
  st.printers = platform::print::Printers();
  int def = DefaultIndex(st.printers);
  if (def < 0) {
    platform::SetCommDlgError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  st.chosen = def;
  // With PD_RETURNDEFAULT no dialog appears and the default printer goes straight to GiveChoice.
  if (!(lppd->Flags & PD_RETURNDEFAULT)) {
    INT_PTR r = ::DialogBoxIndirectParamA(nullptr, PrintTemplate().Get(), lppd->hwndOwner, PrintDialogProc,
                                          reinterpret_cast<LPARAM>(&st));
    if (r == -1) platform::SetCommDlgError(CDERR_DIALOGFAILURE);
    if (r != TRUE) return FALSE;
  }
  const Printer& chosen = st.printers[static_cast<size_t>(st.chosen)];
  GiveChoice(lppd, chosen, st.chosen == def);
  // Both flags get a DC from CreateDCA. If that fails, the new hDevMode and hDevNames are already
  // in the caller's structure and stay there.
  if (lppd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    lppd->hDC = ::CreateDCA(kDriverName, chosen.name.c_str(), nullptr, nullptr);
    if (!lppd->hDC) {
      platform::SetCommDlgError(PDERR_CREATEICFAILURE);
      return FALSE;
    }
  }
  return TRUE;
}

PLATFORM_EXPORT("comdlg32.dll", "PrintDlgA", &PrintDlgA);
