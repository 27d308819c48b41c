// The common-control classes a dialog template names, registered before the
// dialog manager creates the template's items. A program may initialise only
// part of the common controls (its start asks for the classes of its main
// window); its dialogs still get their date pickers, lists or trees, as the
// library does for every dialog it creates (modal, modeless, property pages
// and dialog bars). Items of other classes, or named by ordinal, ask for
// nothing.
#include <cstring>

#include "platform/afx/afx_dialog_controls.h"
#include "platform/comctl/commctrl.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_dialog.h"

namespace {

// A template given without its size is read no further than its own items.
constexpr size_t kUnknownTemplateBytes = size_t{1} << 20;

struct ControlClassInit {
  const char* className;
  DWORD icc;
};

// Each common-control class a template may name, and the initialisation
// that registers it.
constexpr ControlClassInit kControlClassInits[] = {
    {"SysDateTimePick32", ICC_DATE_CLASSES},  {"SysMonthCal32", ICC_DATE_CLASSES},
    {"SysListView32", ICC_LISTVIEW_CLASSES},  {"SysTreeView32", ICC_TREEVIEW_CLASSES},
    {"SysTabControl32", ICC_TAB_CLASSES},     {"msctls_progress32", ICC_PROGRESS_CLASS},
    {"msctls_updown32", ICC_UPDOWN_CLASS},    {"msctls_trackbar32", ICC_BAR_CLASSES},
    {"msctls_hotkey32", ICC_HOTKEY_CLASS},    {"SysAnimate32", ICC_ANIMATE_CLASS},
    {"ReBarWindow32", ICC_COOL_CLASSES},      {"SysIPAddress32", ICC_INTERNET_CLASSES},
    {"ComboBoxEx32", ICC_USEREX_CLASSES},     {"SysLink", ICC_LINK_CLASS},
};

// ASCII names compared without regard to case, as class names are.
bool SameClassName(const std::u16string& name, const char* ascii) {
  const size_t n = std::strlen(ascii);
  if (name.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t a = name[i], b = static_cast<unsigned char>(ascii[i]);
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

DWORD ClassInitOf(const std::u16string& name) {
  for (const ControlClassInit& c : kControlClassInits)
    if (SameClassName(name, c.className)) return c.icc;
  return 0;
}

}  // namespace

DWORD AfxTemplateControlClasses(const void* lpTemplate, size_t nBytes) {
  if (!lpTemplate) return 0;
  platform::res::DialogTemplate t;
  if (!platform::res::ParseDialogTemplate(lpTemplate, nBytes ? nBytes : kUnknownTemplateBytes, &t)) return 0;
  DWORD icc = 0;
  for (const platform::res::DialogItemTemplate& item : t.items)
    if (!item.windowClass.isOrdinal) icc |= ClassInitOf(item.windowClass.text);
  return icc;
}

void AfxRegisterTemplateControlClasses(const void* lpTemplate, size_t nBytes) {
  const DWORD icc = AfxTemplateControlClasses(lpTemplate, nBytes);
  if (!icc) return;
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), icc};
  ::InitCommonControlsEx(&init);
}

void AfxRegisterPageControlClasses(const PROPSHEETPAGEA* psp) {
  if (!psp) return;
  if (psp->dwFlags & PSP_DLGINDIRECT) {
    AfxRegisterTemplateControlClasses(psp->pResource, 0);
    return;
  }
  HINSTANCE hInst = psp->hInstance;
  HRSRC hResource = ::FindResourceA(hInst, psp->pszTemplate, reinterpret_cast<LPCSTR>(RT_DIALOG));
  if (!hResource) return;
  const void* data = ::LockResource(::LoadResource(hInst, hResource));
  AfxRegisterTemplateControlClasses(data, ::SizeofResource(hInst, hResource));
}
