// Creation of a dialog from its template: the font and dialog units, the
// window, the controls in template order, DLGINIT data, WM_INITDIALOG and
// the first focus.
#include <cstring>
#include <mutex>

#include "platform/base/codepage.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog_internal.h"
#include "platform/controls/dialog_sized.h"
#include "platform/controls/static.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_dialog.h"
#include "platform/user/winclass.h"

namespace platform {
namespace {

// Never deleted, so the lock remains usable while static objects are being destroyed.
std::mutex& FactoryLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
DialogControlFactory& Factory() {
  static DialogControlFactory f = nullptr;
  return f;
}

}  // namespace

DialogControlFactory SetDialogControlFactory(DialogControlFactory factory) {
  // Reading the old factory and storing the new one under one lock makes the returned pointer
  // exactly the one that was replaced.
  std::lock_guard<std::mutex> g(FactoryLock());
  DialogControlFactory old = Factory();
  Factory() = factory;
  return old;
}

}  // namespace platform

namespace platform::dlg {
namespace {

// The parser's upper bound, 1,048,576 bytes, for callers that pass only a pointer and no size.
constexpr size_t kUnknownTemplateSize = size_t{1} << 20;

HFONT CreateTemplateFont(const res::DialogTemplate& t) {
  LOGFONTW lf{};
  // Tested before the size is clamped below, which would otherwise turn this marker into an
  // ordinary 500 point font.
  if (t.pointSize == 0x7FFF) {
    // The shell's convention: the system's message font.
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    return CreateFontIndirectW(&ncm.lfMessageFont);
  }
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  if (dpi <= 0) dpi = 96;
  // A damaged template may name any size; beyond this the text is of no use
  // and the rasteriser's glyph bitmaps would grow without bound.
  constexpr WORD kMaxPointSize = 500;
  // A negative height asks for the character height without internal leading. MulDiv rounds to
  // nearest: 8 points at 96 dpi give 8 * 96 / 72 = 10.67, so -11.
  lf.lfHeight = -MulDiv(std::min(t.pointSize, kMaxPointSize), dpi, 72);
  // Weight, italic and character set are taken only from an extended template; a weight of 0 there
  // also means normal.
  lf.lfWeight = t.extended && t.weight ? t.weight : FW_NORMAL;
  lf.lfItalic = t.extended ? t.italic : 0;
  lf.lfCharSet = t.extended ? t.charset : DEFAULT_CHARSET;
  // A longer face name is cut to 31 characters, leaving room for the terminating zero.
  size_t n = std::min<size_t>(t.typeface.size(), LF_FACESIZE - 1);
  memcpy(lf.lfFaceName, t.typeface.data(), n * sizeof(WCHAR));
  lf.lfFaceName[n] = 0;
  return CreateFontIndirectW(&lf);
}

// A predefined class ordinal comes with its name; other ordinals are atoms.
LPCWSTR NameArg(const res::TemplateName& n) {
  return n.isOrdinal && n.text.empty() ? reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(n.ordinal)) : n.text.c_str();
}

// The font a template names (one the caller deletes when *own), the fixed
// system font, or null for the system font.
HFONT TemplateFont(const res::DialogTemplate& t, bool* own) {
  *own = false;
  // Tested before DS_FIXEDSYS because DS_SHELLFONT contains both bits and the named font has to
  // win. If that font can't be created the result is null, hence the system font and not the fixed
  // one.
  if (t.style & DS_SETFONT) {
    HFONT font = CreateTemplateFont(t);
    *own = font != nullptr;
    return font;
  }
  if (t.style & DS_FIXEDSYS) return static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
  return nullptr;
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height. With a base of 6 by 13, the item (7, 7, 50, 14) becomes left 11, top 11, width 75 and
// height 23. The size is rounded apart from the position, so controls of equal template size stay
// equal in pixels wherever they stand.
RECT ToPixels(SIZE base, int x, int y, int cx, int cy) {
  int l = MulDiv(x, base.cx, 4), t = MulDiv(y, base.cy, 8);
  return RECT{l, t, l + MulDiv(cx, base.cx, 4), t + MulDiv(cy, base.cy, 8)};
}

RECT WorkAreaOf(HWND owner) {
  RECT work{};
  // With an owner, the work area is that of the owner's monitor; without one, or if the monitor
  // can't be queried, it is the primary monitor's.
  HMONITOR m = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY) : nullptr;
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (m && GetMonitorInfoW(m, &mi)) return mi.rcWork;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// The window rectangle of a top-level dialog, in screen coordinates.
RECT PlaceTopLevel(RECT rc, DWORD style, HWND owner) {
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  RECT work = WorkAreaOf(owner);
  // DS_CENTERMOUSE wins over DS_CENTER, and either makes the template's own position irrelevant.
  // The rectangle already includes the frame, so the whole window is centred.
  if (style & DS_CENTERMOUSE) {
    POINT p;
    GetCursorPos(&p);
    OffsetRect(&rc, p.x - w / 2 - rc.left, p.y - h / 2 - rc.top);
  } else if (style & DS_CENTER) {
    OffsetRect(&rc, work.left + (work.right - work.left - w) / 2 - rc.left,
               work.top + (work.bottom - work.top - h) / 2 - rc.top);
  } else if (!(style & DS_ABSALIGN) && owner) {
    // The template's position counts from the owner's client area. With DS_ABSALIGN or without an
    // owner it is already a screen position and stays as it is.
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    OffsetRect(&rc, o.x, o.y);
  }
  // Kept on the work area, as DM_REPOSITION would.
  if (rc.right > work.right) OffsetRect(&rc, work.right - rc.right, 0);
  if (rc.bottom > work.bottom) OffsetRect(&rc, 0, work.bottom - rc.bottom);
  // Left and top come last, so they win when the dialog is larger than the work area.
  if (rc.left < work.left) OffsetRect(&rc, work.left - rc.left, 0);
  if (rc.top < work.top) OffsetRect(&rc, 0, work.top - rc.top);
  return rc;
}

HWND CreateItem(HWND dlg, HINSTANCE inst, const res::DialogItemTemplate& it, SIZE base, bool ansi) {
  RECT rc = ToPixels(base, it.x, it.y, it.cx, it.cy);
  DWORD style = it.style | WS_CHILD;
  // Keeps the controls from sending WM_PARENTNOTIFY to the dialog when they are created or
  // destroyed.
  DWORD ex = it.exStyle | WS_EX_NOPARENTNOTIFY;
  std::u16string title;
  // An ordinal title names a resource, such as a static control's icon. It is passed on in the
  // template's own form, 0xFFFF followed by the number, for the control to recognise.
  if (it.title.isOrdinal)
    title = std::u16string{char16_t(0xFFFF), char16_t(it.title.ordinal)};
  else
    title = it.title.text;
  int id = static_cast<int>(it.id);
  if (!it.windowClass.isOrdinal && !it.windowClass.text.empty() && it.windowClass.text[0] == u'{') {
    DialogControlFactory f;
    {
      // The pointer is copied under the lock and called after its release, so a factory may create
      // another dialog or install a different factory without deadlocking.
      std::lock_guard<std::mutex> g(FactoryLock());
      f = Factory();
    }
    if (!f) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // The class id and title point into the template item and a local string, so they hold only
    // for the duration of the factory's call.
    DialogControlRequest req{dlg, inst, it.windowClass.text.c_str(), title.c_str(), style, ex, rc, id,
                             it.creationData, it.creationDataSize};
    return f(req);
  }
  // The creation data goes to the control with its size word in front.
  void* create = it.creationData ? const_cast<BYTE*>(it.creationData - sizeof(WORD)) : nullptr;
  // An ANSI caller's dialog gets controls of the ANSI form, as its own
  // CreateWindowExA calls would.
  auto make = ansi ? &platform::CreateWindowExWForAnsi : &::CreateWindowExW;
  // For a child window the menu argument carries the control id, which GetDlgItem later searches
  // for.
  return make(ex, NameArg(it.windowClass), title.c_str(), style, rc.left, rc.top, rc.right - rc.left,
              rc.bottom - rc.top, dlg, reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), inst, create);
}

}  // namespace

// Null and integer names give an empty string; the caller then passes the integer itself to the
// resource lookup.
std::string NarrowName(LPCWSTR name) {
  if (!name || IS_INTRESOURCE(name)) return std::string();
  return Utf16ToGbk(name);
}

bool LoadNamedTemplate(HINSTANCE inst, LPCSTR name, const BYTE** data, DWORD* size,
                       std::vector<res::DlgInitRecord>* init) {
  if (!res::LockResourceBytes(inst, name, RT_DIALOG, data, size)) return false;
  // DLGINIT data is optional: when none is found the list is emptied and the load still succeeds.
  if (init && !res::FindDlgInit(inst, name, init)) init->clear();
  return true;
}

// Returns null when the template can't be parsed, when a window can't be created, or when the
// dialog is destroyed while it is being set up. A size of 0 means unknown. Callers must be ready
// for the dialog procedure to run, and even end the dialog, before this returns.
HWND CreateFromTemplate(HINSTANCE inst, const void* data, size_t size, HWND owner, DLGPROC proc, LPARAM param,
                        bool ansi, bool modal, const std::vector<res::DlgInitRecord>* init) {
  EnsureDialogClass();
  RegisterButtonClass();
  RegisterStaticClass();
  res::DialogTemplate t;
  if (!data || !res::ParseDialogTemplate(data, size ? size : kUnknownTemplateSize, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!inst) inst = GetModuleHandleW(nullptr);

  bool ownFont = false;
  // The font comes before the window because the size of the dialog and of each control is
  // measured in its units.
  HFONT font = TemplateFont(t, &ownFont);
  SIZE base = FontBaseUnits(font);

  DWORD style = t.style, ex = t.exStyle;
  if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  // A dialog used as a page inside another loses its caption and system menu, and the outer
  // dialog's tab navigation can enter its controls.
  if (style & DS_CONTROL) {
    style &= ~static_cast<DWORD>(WS_CAPTION | WS_SYSMENU);
    ex |= WS_EX_CONTROLPARENT;
  }
  if (style & DS_SYSMODAL) ex |= WS_EX_TOPMOST;
  // The window is created hidden and shown at the end, so the user doesn't see it being filled and
  // WM_INITDIALOG can still change it.
  bool visible = (style & WS_VISIBLE) != 0;
  style &= ~static_cast<DWORD>(WS_VISIBLE);
  bool child = (style & WS_CHILD) != 0;
  // A top-level window can't be owned by a child window, so a control passed as owner is replaced
  // by its root window. A child dialog keeps the exact parent it was given.
  if (!child && owner) owner = GetAncestor(owner, GA_ROOT);

  RECT rc = ToPixels(base, t.x, t.y, t.cx, t.cy);
  // The template gives the size of the client area; the frame and caption are added around it.
  AdjustWindowRectEx(&rc, style, FALSE, ex);
  if (!child) rc = PlaceTopLevel(rc, style, owner);

  LPCWSTR cls = t.windowClass.IsEmpty() ? u"#32770" : NameArg(t.windowClass);
  HWND dlg = CreateWindowExW(ex, cls, t.title.c_str(), style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                             owner, nullptr, inst, reinterpret_cast<LPVOID>(param));
  if (!dlg) {
    // No dialog record exists yet to own the font, so it is released here.
    if (ownFont) DeleteObject(font);
    return nullptr;
  }
  // An ANSI caller's dialog gets the ANSI form of the class procedure, so its
  // procedure sees text and characters in GBK; a window subclassed during
  // creation keeps its subclass.
  if (ansi && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(dlg, GWLP_WNDPROC)) == &::DefDlgProcW)
    SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefDlgProcA));
  DlgInfo* info = FindInfo(dlg, true);
  info->font = font;
  info->base = base;
  info->ansi = ansi;
  info->modal = modal;
  // Stored only after creation, so the messages sent from within CreateWindowExW don't reach the
  // dialog procedure; the first it can see come from here on.
  SetWindowLongPtrW(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (font) {
    SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Looked up again because the message may have destroyed the dialog. The default WM_SETFONT
    // handling also clears ownFont, so ownership is recorded after it; without that WM_NCDESTROY
    // would not delete the font.
    if ((info = FindInfo(dlg))) {
      info->font = font;
      info->base = base;
      info->ownFont = ownFont;
    }
  }

  for (const res::DialogItemTemplate& it : t.items) {
    HWND ctl = CreateItem(dlg, inst, it, base, ansi);
    // Creating a control can run code that destroys the dialog, and the remaining items would then
    // have no parent.
    if (!IsWindow(dlg)) return nullptr;
    if (!ctl) {
      // With DS_NOFAILCREATE the dialog does without the control. Otherwise the whole dialog goes,
      // and WM_NCDESTROY frees its font and record.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dlg);
      return nullptr;
    }
    if (font) SendMessageW(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    info = FindInfo(dlg);
    // The first default push button in template order becomes the default id; later ones don't
    // replace it.
    if (info && !info->defId && (DlgCode(ctl) & DLGC_DEFPUSHBUTTON)) info->defId = GetDlgCtrlID(ctl);
  }
  // Runs before WM_INITDIALOG, so the procedure finds the lists already filled and can select an
  // item.
  if (init && !init->empty()) ApplyDlgInit(dlg, *init);

  if (!child) SendMessageW(dlg, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  HWND first = FirstTabItem(dlg);
  LRESULT r = SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dlg)) return nullptr;
  info = FindInfo(dlg);
  if (info) {
    HWND f = GetFocus();
    // A nonzero answer leaves the focus to the manager. The dialog is normally still hidden here,
    // so the control is only recorded and the default button adjusted; RestoreFocus applies the
    // record when the dialog is activated. SetDlgFocus is for a procedure that has already shown
    // the window.
    if (r) {
      // The procedure may have ended or changed the dialog: ask again.
      first = FirstTabItem(dlg);
      info->focus = first;
      if (first && IsWindowVisible(dlg)) SetDlgFocus(dlg, first);
      else if (first) CheckDefPushButton(dlg, nullptr, first);
    } else if (f && IsChild(dlg, f)) {
      // The procedure chose the focus itself, so its choice is recorded for later activations.
      info->focus = f;
    }
  }
  // A dialog ended during WM_INITDIALOG is not shown, which avoids a brief flash on the screen.
  if (visible && !(info && info->ended)) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (t.style & DS_SETFOREGROUND) SetForegroundWindow(dlg);
  }
  return dlg;
}

}  // namespace platform::dlg

namespace platform {

SIZE TemplateSizeInPixels(const res::DialogTemplate& t) {
  bool own = false;
  HFONT font = dlg::TemplateFont(t, &own);
  const SIZE base = FontBaseUnits(font);
  if (own) DeleteObject(font);
  // With the origin at 0, the right and bottom edges are the width and height. This is the client
  // size, without the frame that CreateFromTemplate adds.
  const RECT rc = dlg::ToPixels(base, 0, 0, t.cx, t.cy);
  return SIZE{rc.right, rc.bottom};
}

}  // namespace platform

namespace platform {

bool ApplyDlgInit(HWND dlg, const std::vector<res::DlgInitRecord>& records) {
  // The messages as the resource editors write them (16-bit codes) and as
  // the 32-bit system numbers them.
  constexpr UINT kLbAddString = 0x0180, kCbAddString = 0x0143;
  bool ok = true;
  for (const res::DlgInitRecord& r : records) {
    UINT msg;
    // Both numberings lead to the same 32-bit message, and records for other messages are skipped
    // without affecting the result.
    if (r.message == res::kDlgInitLbAddString16 || r.message == kLbAddString)
      msg = kLbAddString;
    else if (r.message == res::kDlgInitCbAddString16 || r.message == kCbAddString)
      msg = kCbAddString;
    else
      continue;
    HWND ctl = GetDlgItem(dlg, r.controlId);
    // A missing control makes the result false, but the remaining records are still applied.
    if (!ctl) {
      ok = false;
      continue;
    }
    const char* p = reinterpret_cast<const char*>(r.data);
    // The text ends at its first zero byte or at the record's size, whichever comes first, so data
    // without a terminator isn't read past its end.
    std::string text(p, strnlen(p, r.size));
    SendMessageA(ctl, msg, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return ok;
}

HWND CreateDialogIndirectSized(HINSTANCE inst, const void* tmpl, DWORD size, HWND parent, DLGPROC proc,
                               LPARAM param, bool ansi) {
  // Refused here because CreateFromTemplate takes 0 as an unknown size and would parse up to
  // kUnknownTemplateSize.
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return dlg::CreateFromTemplate(inst, tmpl, size, parent, proc, param, ansi, false, nullptr);
}

}  // namespace platform

using platform::dlg::CreateFromTemplate;
using platform::dlg::LoadNamedTemplate;

HWND CreateDialogIndirectParamA(HINSTANCE inst, LPCDLGTEMPLATEA tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  // An in-memory template comes without a size or DLGINIT records, hence the 0 and the null; such
  // a caller fills its lists with ApplyDlgInit.
  return CreateFromTemplate(inst, tmpl, 0, parent, proc, param, true, false, nullptr);
}

HWND CreateDialogIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  return CreateFromTemplate(inst, tmpl, 0, parent, proc, param, false, false, nullptr);
}

HWND CreateDialogParamA(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const BYTE* data;
  DWORD size;
  std::vector<platform::res::DlgInitRecord> init;
  if (!LoadNamedTemplate(inst, name, &data, &size, &init)) return nullptr;
  return CreateFromTemplate(inst, data, size, parent, proc, param, true, false, &init);
}

HWND CreateDialogParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  std::string n = platform::dlg::NarrowName(name);
  // The argument is either the integer id itself or a pointer into `n`, so `n` has to live until
  // the template is loaded.
  LPCSTR arg = IS_INTRESOURCE(name) ? reinterpret_cast<LPCSTR>(name) : n.c_str();
  const BYTE* data;
  DWORD size;
  std::vector<platform::res::DlgInitRecord> init;
  if (!LoadNamedTemplate(inst, arg, &data, &size, &init)) return nullptr;
  return CreateFromTemplate(inst, data, size, parent, proc, param, false, false, &init);
}

PLATFORM_EXPORT("USER32.dll", "CreateDialogParamA", &CreateDialogParamA);
PLATFORM_EXPORT("USER32.dll", "CreateDialogParamW", &CreateDialogParamW);
PLATFORM_EXPORT("USER32.dll", "CreateDialogIndirectParamA", &CreateDialogIndirectParamA);
PLATFORM_EXPORT("USER32.dll", "CreateDialogIndirectParamW", &CreateDialogIndirectParamW);
