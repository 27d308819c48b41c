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
    : m_pManager(manager ? manager : KTSkinManager()) {}

CKTSkinManagerResourceFile::~CKTSkinManagerResourceFile() { Close(); }

void CKTSkinManagerResourceFile::SetManager(CKTSkinManager* manager) { m_pManager = manager; }

CString CKTSkinManagerResourceFile::ResourceNameOf(LPCTSTR fileName) {
  CString name = fileName ? fileName : "";
  name.Replace('.', '_');
  name.Replace('\\', '_');
  return name;
}

BOOL CKTSkinManagerResourceFile::Open(LPCTSTR path, LPCTSTR iniName) {
  Close();
  m_strPath = path ? path : "";
  m_strIniName = iniName ? iniName : "";
  if (m_strPath.IsEmpty()) return FALSE;
  if (!m_strIniName.IsEmpty()) {
    const CString iniPath = JoinPath(m_strPath, m_strIniName);
    if (CKTSkinImage::FileExists(iniPath)) return OpenFolder(iniPath);
  }
  return OpenModule();
}

BOOL CKTSkinManagerResourceFile::OpenFolder(const CString& iniPath) {
  m_pIniFile.reset(new (std::nothrow) CStdioFile);
  if (!m_pIniFile) return FALSE;
  BOOL opened = FALSE;
  try {
    opened = m_pIniFile->Open(iniPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
  } catch (CException* e) {
    e->Delete();
    opened = FALSE;
  }
  if (!opened) {
    m_pIniFile.reset();
    return FALSE;
  }
  m_bIniFileOpen = true;
  return TRUE;
}

BOOL CKTSkinManagerResourceFile::OpenModule() {
  m_hModule = LoadLibraryA(m_strPath);
  if (!m_hModule) m_hModule = LoadLibraryExA(m_strPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m_hModule) return FALSE;
  if (m_strIniName.IsEmpty()) m_strIniName = SchemeNameFromThemes();
  const CString resourceName = ResourceNameOf(m_strIniName);
  // An empty name cannot name a resource (and would read as an id of 0).
  if (resourceName.IsEmpty() || !ReadTextResource(m_hModule, resourceName, m_text)) return FALSE;
  m_nTextEnd = m_text.size();
  m_nTextCursor = (m_nTextEnd > 0 && m_text[0] == kByteOrderMark) ? 1 : 0;
  m_bHasText = true;
  return TRUE;
}

// The scheme the package names first: the text after the first "[File." of
// THEMES_INI up to the next ']', with "_ini" appended. Empty without
// THEMES_INI, without "[File." or without the closing ']'.
CString CKTSkinManagerResourceFile::SchemeNameFromThemes() const {
  std::vector<WCHAR> themes;
  if (!ReadTextResource(m_hModule, kThemesResourceName, themes)) return CString();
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
  if (m_pIniFile) {
    if (!m_bIniFileOpen) return FALSE;
    BOOL got = FALSE;
    try {
      got = m_pIniFile->ReadString(line);
    } catch (CException* e) {
      e->Delete();
      got = FALSE;
    }
    if (!got) {
      m_pIniFile->Close();
      m_bIniFileOpen = false;
    }
    return got;
  }
  if (!m_bHasText) return FALSE;
  size_t cr = m_nTextCursor;
  while (cr < m_nTextEnd && m_text[cr] != kCarriageReturn) ++cr;
  if (cr >= m_nTextEnd) return FALSE;
  line = ToMultiByte(m_text.data() + m_nTextCursor, cr - m_nTextCursor);
  m_nTextCursor = cr + 1;
  if (m_nTextCursor < m_nTextEnd && m_text[m_nTextCursor] == kLineFeed) ++m_nTextCursor;
  return TRUE;
}

void CKTSkinManagerResourceFile::Close() {
  if (m_pIniFile && m_bIniFileOpen) {
    try {
      m_pIniFile->Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
  m_pIniFile.reset();
  m_bIniFileOpen = false;
  m_text.clear();
  m_nTextCursor = m_nTextEnd = 0;
  m_bHasText = false;
  if (m_hModule) FreeLibrary(m_hModule);
  m_hModule = nullptr;
}

CKTSkinImage* CKTSkinManagerResourceFile::LoadImage(LPCTSTR fileName) {
  if (!fileName || !*fileName) return nullptr;
  std::unique_ptr<CKTSkinImage> image(new (std::nothrow) CKTSkinImage(m_pManager, m_bPremultiplyImages));
  if (!image) return nullptr;
  if (m_pIniFile) {
    const CString full = JoinPath(m_strPath, fileName);
    if (!CKTSkinImage::FileExists(full) || !image->LoadFile(full)) return nullptr;
    return image.release();
  }
  if (!m_hModule || !image->LoadResource(m_hModule, ResourceNameOf(fileName))) return nullptr;
  return image.release();
}

CKTSkinManagerSchema* CKTSkinManagerResourceFile::CreateSchema() {
  return new (std::nothrow) CKTSkinManagerSchema(this);
}
