// The class library's common dialogs, and the file-name prompt the
// documents' File Open and Save As ask through.
#include "platform/afx/afx_commdlg_classes.h"

#include <cstring>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_doc_prompt.h"
#include "platform/afx/afx_doc_template.h"
#include "platform/afx/afx_misc.h"
#include "platform/afx/afx_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/paths.h"

// Wraps the file, colour and print dialog functions in objects, each holding the record that its
// function reads and fills. The constructors prepare the record, DoModal adds an owner window
// where none is set and makes the call, and the getters read the record afterwards. IDCANCEL
// stands for a cancel as well as an error, and CommDlgExtendedError tells the two apart. The last
// part builds a filter from the document templates, runs a file dialog with it and installs that
// prompt as a hook during static initialisation.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

HWND CCommonDialog::OwnerWindow() const {
  if (m_pParentWnd) return m_pParentWnd->GetSafeHwnd();
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

// ---- CFileDialog ----

std::string CFileDialog::ConvertFilter(LPCSTR lpszFilter) {
  std::string out;
  if (!lpszFilter) return out;
  for (const char* p = lpszFilter; *p; ++p) {
    // A GBK trail byte can have the value of '|', so both bytes of a character are copied together
    // and never taken for a separator.
    if (platform::IsGbkLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      out += *p++;
      out += *p;
    } else {
      out += *p == '|' ? '\0' : *p;
    }
  }
  // Always end with the empty entry, however the caller closed the list.
  while (!out.empty() && out.back() == '\0') out.pop_back();
  if (out.empty()) return out;
  // "Text|*.txt||" becomes "Text\0*.txt" followed by two nulls: one ends the pattern, the other is
  // the empty entry that ends the list. An empty filter returns early and lpstrFilter stays null.
  out += std::string(2, '\0');
  return out;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize, BOOL /*bVistaStyle*/)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
  // The record points into this object's own buffers and strings, so the object must outlive every
  // use of m_ofn. A dwSize of 0 selects the full 88-byte form.
  m_ofn.lStructSize = dwSize ? dwSize : 88;
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  if (lpszDefExt) {
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (lpszFileName) lstrcpynA(m_szFileName, lpszFileName, sizeof m_szFileName);
  m_strFilter = ConvertFilter(lpszFilter);
  if (!m_strFilter.empty()) m_ofn.lpstrFilter = m_strFilter.c_str();
}

INT_PTR CFileDialog::DoModal() {
  if (!m_ofn.hwndOwner) m_ofn.hwndOwner = OwnerWindow();
  BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : ""); }

CString CFileDialog::GetFileName() const {
  if (!m_ofn.lpstrFile) return CString();
  size_t len = std::strlen(m_ofn.lpstrFile);
  // The offset is checked against the present text because the caller may have changed the record
  // or its buffer; one past the end gives an empty name.
  return CString(m_ofn.nFileOffset <= len ? m_ofn.lpstrFile + m_ofn.nFileOffset : "");
}

CString CFileDialog::GetFileExt() const {
  // Zero is what the dialog stores for a name ending in '.'. A name with no dot gets the offset of
  // the terminator, which reads as empty below.
  if (!m_ofn.lpstrFile || m_ofn.nFileExtension == 0) return CString();
  size_t len = std::strlen(m_ofn.lpstrFile);
  return CString(m_ofn.nFileExtension <= len ? m_ofn.lpstrFile + m_ofn.nFileExtension : "");
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  CString ext = GetFileExt();
  if (ext.IsEmpty()) {
    // A name ending in '.' keeps no dot in its title either.
    if (!name.IsEmpty() && name[name.GetLength() - 1] == '.') return name.Left(name.GetLength() - 1);
    return name;
  }
  // The extra 1 is the dot: "a.txt" has length 5 and extension length 3, so Left(1) gives "a".
  return name.Left(name.GetLength() - ext.GetLength() - 1);
}

CString CFileDialog::GetFolderPath() const {
  if (!m_ofn.lpstrFile) return CString();
  std::string path = m_ofn.lpstrFile;
  size_t off = std::min<size_t>(m_ofn.nFileOffset, path.size());
  std::string folder = path.substr(0, off);
  // "C:\dir\" loses its backslash, but "C:\" has only three characters and keeps it, since "C:"
  // alone would mean the drive's current folder.
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return CString(folder.c_str());
}

// ---- CColorDialog ----

COLORREF* CColorDialog::GetSavedCustomColors() {
  // Allocated once, set to white and kept until the process ends, so records may hold this pointer
  // for any length of time.
  static COLORREF* colors = [] {
    auto* c = new COLORREF[16];
    for (int i = 0; i < 16; ++i) c[i] = RGB(255, 255, 255);
    return c;
  }();
  return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  m_cc.lStructSize = 36;
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = dwFlags;
  // Black (0) doesn't set CC_RGBINIT, yet the outcome is the same, as ChooseColorA starts from
  // black without that flag.
  if (clrInit != 0) {
    m_cc.rgbResult = clrInit;
    m_cc.Flags |= CC_RGBINIT;
  }
}

INT_PTR CColorDialog::DoModal() {
  if (!m_cc.hwndOwner) m_cc.hwndOwner = OwnerWindow();
  return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

// ---- CPrintDialog ----

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  m_pd.lStructSize = 66;
  m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
  // Setup only picks a printer; an ordinary print dialog also asks for a DC, which GetPrinterDC
  // then returns.
  if (bPrintSetupOnly) m_pd.Flags |= PD_PRINTSETUP;
  else m_pd.Flags |= PD_RETURNDC;
  m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = m_pd.nMaxPage = 0xFFFF;
  m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() {
  if (!m_pd.hwndOwner) m_pd.hwndOwner = OwnerWindow();
  return ::PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
  // The flags are put back after the call; if PD_RETURNDEFAULT stayed set, a later DoModal would
  // answer without showing a dialog.
  DWORD saved = m_pd.Flags;
  m_pd.Flags |= PD_RETURNDEFAULT;
  m_pd.Flags &= ~static_cast<DWORD>(PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK);
  BOOL ok = ::PrintDlgA(&m_pd);
  m_pd.Flags = saved;
  return ok;
}

CString CPrintDialog::GetDeviceName() const {
  if (!m_pd.hDevNames) return CString("默认打印机");
  auto* dn = static_cast<const DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
  // wDeviceOffset counts from the start of the block, and the name is copied into a CString before
  // the block is unlocked.
  CString name(dn ? reinterpret_cast<const char*>(dn) + dn->wDeviceOffset : "");
  ::GlobalUnlock(m_pd.hDevNames);
  return name;
}

HDC CPrintDialog::CreatePrinterDC() {
  if (!m_pd.hDevNames) return nullptr;
  CString name = GetDeviceName();
  // The DC is also stored in the record, so GetPrinterDC returns this same handle afterwards.
  m_pd.hDC = ::CreateDCA("winspool", name, nullptr, nullptr);
  return m_pd.hDC;
}

// ---- The documents' file-name prompt ----

namespace {

void AppendTemplateFilter(std::string& filter, CDocTemplate* pTemplate, CString* pDefExt) {
  CString name, ext;
  if (!pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
  if (!pTemplate->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) return;
  std::string patterns;
  std::string exts = static_cast<LPCSTR>(ext);
  size_t start = 0;
  // An extension list of ".txt;.log" gives the pattern "*.txt;*.log" and the default extension
  // "txt". A missing leading dot is added, and empty pieces are skipped. When no ';' is left, end
  // is the string's length and start moves past it, which ends the loop.
  while (start <= exts.size()) {
    size_t end = exts.find(';', start);
    if (end == std::string::npos) end = exts.size();
    std::string one = exts.substr(start, end - start);
    if (!one.empty()) {
      if (!patterns.empty()) patterns += ';';
      patterns += "*" + (one[0] == '.' ? one : "." + one);
      if (pDefExt && pDefExt->IsEmpty()) *pDefExt = (one[0] == '.' ? one.substr(1) : one).c_str();
    }
    start = end + 1;
  }
  filter += static_cast<LPCSTR>(name);
  filter += '|';
  filter += patterns;
  filter += '|';
}

BOOL PromptFileName(CString& rFileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
  std::string filter;
  CString defExt;
  if (pTemplate) {
    AppendTemplateFilter(filter, pTemplate, &defExt);
  } else if (CWinApp* app = AfxGetApp()) {
    POSITION pos = app->GetFirstDocTemplatePosition();
    bool first = true;
    while (pos) {
      CDocTemplate* t = app->GetNextDocTemplate(pos);
      // Only the first template may supply the default extension; the others add just their filter
      // entries.
      AppendTemplateFilter(filter, t, first ? &defExt : nullptr);
      first = false;
    }
  }
  CString all;
  if (!all.LoadString(AFX_IDS_ALLFILTER)) all = "所有文件(*.*)";
  filter += static_cast<LPCSTR>(all);
  filter += "|*.*||";

  DWORD flags = OFN_HIDEREADONLY | (bOpenFileDialog ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
  CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(defExt),
                  rFileName.IsEmpty() ? nullptr : static_cast<LPCSTR>(rFileName), flags, filter.c_str());
  CString title;
  // The record keeps a pointer into title, so title has to live until DoModal returns.
  if (nIDSTitle && title.LoadString(nIDSTitle)) dlg.m_ofn.lpstrTitle = title;
  // On a cancel or an error rFileName keeps the value the caller gave.
  if (dlg.DoModal() != IDOK) return FALSE;
  rFileName = dlg.GetPathName();
  return TRUE;
}

[[maybe_unused]] const bool g_promptInstalled = [] {
  platform::SetAfxPromptFileNameHook(&PromptFileName);
  return true;
}();

}  // namespace
