// The skin package reader (see skin_reader.h). The module form copies the
// scheme text out of its resource once, so every search stays inside the
// text: a scheme whose last line has no carriage return ends there, and
// nothing past the resource is ever read.
#include "toolkit/skin/skin_reader.h"

#include <cstring>
#include <new>

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_stdiofile.h"
#include "platform/base/codepage.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_schema.h"

namespace {

constexpr LPCSTR kTextResourceType = "TEXTFILE";
constexpr LPCSTR kThemesResourceName = "THEMES_INI";
constexpr WCHAR kByteOrderMark = 0xFEFF;
constexpr WCHAR kCarriageReturn = 0x000D;
constexpr WCHAR kLineFeed = 0x000A;

// path\name, with one separator between the two.
CString JoinPath(const CString& path, LPCTSTR name) {
  CString full = path;
  full += '\\';
  full += name;
  return full;
}

// UTF-16 text converted to the process's multi-byte code page.
CString ToMultiByte(const WCHAR* text, size_t count) {
  CString out;
  if (count == 0) return out;
  const int n = WideCharToMultiByte(CP_ACP, 0, text, (int)count, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return out;
  LPSTR buf = out.GetBuffer(n);
  const int written = WideCharToMultiByte(CP_ACP, 0, text, (int)count, buf, n, nullptr, nullptr);
  out.ReleaseBuffer(written > 0 ? written : 0);
  return out;
}

// The UTF-16 text of a "TEXTFILE" resource: its size with the odd last byte
// dropped, copied so that alignment and bounds are ours. False when the
// module has no such resource.
bool ReadTextResource(HMODULE module, LPCSTR name, std::vector<WCHAR>& text) {
  HRSRC res = FindResourceA(module, name, kTextResourceType);
  if (!res) return false;
  HGLOBAL data = LoadResource(module, res);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return false;
  const DWORD size = SizeofResource(module, res) & ~1u;
  text.assign(size / sizeof(WCHAR), 0);
  if (size) std::memcpy(text.data(), bytes, size);
  return true;
}

}  // namespace

CKTSkinManagerResourceFile::CKTSkinManagerResourceFile(CKTSkinManager* manager)
    : m_manager(manager ? manager : KTSkinManager()) {}

CKTSkinManagerResourceFile::~CKTSkinManagerResourceFile() { Close(); }

void CKTSkinManagerResourceFile::SetManager(CKTSkinManager* manager) { m_manager = manager; }

CString CKTSkinManagerResourceFile::ResourceNameOf(LPCTSTR fileName) {
  CString name = fileName ? fileName : "";
  name.Replace('.', '_');
  name.Replace('\\', '_');
  return name;
}

BOOL CKTSkinManagerResourceFile::Open(LPCTSTR path, LPCTSTR iniName) {
  Close();
  m_packagePath = path ? path : "";
  m_schemeName = iniName ? iniName : "";
  if (m_packagePath.IsEmpty()) return FALSE;
  if (!m_schemeName.IsEmpty()) {
    const CString iniPath = JoinPath(m_packagePath, m_schemeName);
    if (CKTSkinImage::FileExists(iniPath)) return OpenFolder(iniPath);
  }
  return OpenModule();
}

BOOL CKTSkinManagerResourceFile::OpenFolder(const CString& iniPath) {
  m_schemeFile.reset(new (std::nothrow) CStdioFile);
  if (!m_schemeFile) return FALSE;
  BOOL opened = FALSE;
  try {
    opened = m_schemeFile->Open(iniPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
  } catch (CException* e) {
    e->Delete();
    opened = FALSE;
  }
  if (!opened) {
    m_schemeFile.reset();
    return FALSE;
  }
  m_schemeFileOpen = true;
  return TRUE;
}

BOOL CKTSkinManagerResourceFile::OpenModule() {
  m_module = LoadLibraryA(m_packagePath);
  if (!m_module) m_module = LoadLibraryExA(m_packagePath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m_module) return FALSE;
  if (m_schemeName.IsEmpty()) m_schemeName = SchemeNameFromThemes();
  const CString resourceName = ResourceNameOf(m_schemeName);
  // An empty name cannot name a resource (and would read as an id of 0).
  if (resourceName.IsEmpty() || !ReadTextResource(m_module, resourceName, m_text)) return FALSE;
  m_textEnd = m_text.size();
  m_textCursor = (m_textEnd > 0 && m_text[0] == kByteOrderMark) ? 1 : 0;
  m_hasText = true;
  return TRUE;
}

// The scheme the package names first: the text after the first "[File." of
// THEMES_INI up to the next ']', with "_ini" appended. Empty without
// THEMES_INI, without "[File." or without the closing ']'.
CString CKTSkinManagerResourceFile::SchemeNameFromThemes() const {
  std::vector<WCHAR> themes;
  if (!ReadTextResource(m_module, kThemesResourceName, themes)) return CString();
  static const WCHAR kMarker[] = u"[File.";
  const size_t markerLength = sizeof kMarker / sizeof kMarker[0] - 1;
  for (size_t i = 0; i + markerLength <= themes.size(); ++i) {
    if (std::memcmp(&themes[i], kMarker, markerLength * sizeof(WCHAR)) != 0) continue;
    const size_t start = i + markerLength;
    size_t end = start;
    while (end < themes.size() && themes[end] != u']') ++end;
    if (end == themes.size()) return CString();
    CString name = ToMultiByte(themes.data() + start, end - start);
    name += "_ini";
    return name;
  }
  return CString();
}

BOOL CKTSkinManagerResourceFile::ReadString(CString& line) {
  if (m_schemeFile) {
    if (!m_schemeFileOpen) return FALSE;
    BOOL got = FALSE;
    try {
      got = m_schemeFile->ReadString(line);
    } catch (CException* e) {
      e->Delete();
      got = FALSE;
    }
    if (!got) {
      m_schemeFile->Close();
      m_schemeFileOpen = false;
    }
    return got;
  }
  if (!m_hasText) return FALSE;
  size_t cr = m_textCursor;
  while (cr < m_textEnd && m_text[cr] != kCarriageReturn) ++cr;
  if (cr >= m_textEnd) return FALSE;
  line = ToMultiByte(m_text.data() + m_textCursor, cr - m_textCursor);
  m_textCursor = cr + 1;
  if (m_textCursor < m_textEnd && m_text[m_textCursor] == kLineFeed) ++m_textCursor;
  return TRUE;
}

void CKTSkinManagerResourceFile::Close() {
  if (m_schemeFile && m_schemeFileOpen) {
    try {
      m_schemeFile->Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
  m_schemeFile.reset();
  m_schemeFileOpen = false;
  m_text.clear();
  m_textCursor = m_textEnd = 0;
  m_hasText = false;
  if (m_module) FreeLibrary(m_module);
  m_module = nullptr;
}

CKTSkinImage* CKTSkinManagerResourceFile::LoadImage(LPCTSTR fileName) {
  if (!fileName || !*fileName) return nullptr;
  std::unique_ptr<CKTSkinImage> image(new (std::nothrow) CKTSkinImage(m_manager, m_premultiplyImages));
  if (!image) return nullptr;
  if (m_schemeFile) {
    const CString full = JoinPath(m_packagePath, fileName);
    if (!CKTSkinImage::FileExists(full) || !image->LoadFile(full)) return nullptr;
    return image.release();
  }
  if (!m_module || !image->LoadResource(m_module, ResourceNameOf(fileName))) return nullptr;
  return image.release();
}

CKTSkinManagerSchema* CKTSkinManagerResourceFile::CreateSchema() {
  return new (std::nothrow) CKTSkinManagerSchema(this);
}
