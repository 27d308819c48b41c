// The style module and its INI text. The INI is read in place from the
// locked resource, line by line, for every lookup: painters cache what they
// need and reread it when told that the style changed.
#include "toolkit/foundation/resource_images.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/icon.h"
#include "platform/resources/resources.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

const char kTextFileType[] = "TEXTFILE";

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Capitals of the ASCII letters; the trail bytes of double-byte characters
// are left alone, so a GBK character never changes into another.
std::string Upper(const std::string& s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = (unsigned char)out[i];
    if (c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') out[i] = (char)(c - 'a' + 'A');
  }
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
  return s;
}

// Returns FALSE to end the enumeration at the first name. A numeric id is written as "#12", a form
// FindResource accepts, so both kinds fit in one string.
BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR lpName, LONG_PTR lParam) {
  auto* out = reinterpret_cast<std::string*>(lParam);
  if (IS_INTRESOURCE(lpName))
    *out = "#" + std::to_string((unsigned)(ULONG_PTR)lpName);
  else
    *out = lpName;
  return FALSE;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKTResourceImages, CCmdTarget)
IMPLEMENT_DYNCREATE(CKTResourceImageList, CKTResourceImages)

CKTResourceImages* GetResourceImages() {
  // Not deleted here, so the destructors of other static objects can still use it while the
  // process ends.
  static CKTResourceImages* images = new CKTResourceImages;
  return images;
}

// ---- Layer DC


// ---- Owner

CKTResourceImages::CKTResourceImages() {
  ::InitializeCriticalSection(&m_cs);
  // The table size has to be set while the map is empty, and SetHandle below already uses the map
  // through LoadResources.
  m_mapImages.InitHashTable(199);
  SetHandle(::AfxGetInstanceHandle(), nullptr, FALSE);
  // 512 must match kLayerSize in resource_image.cpp.
  m_hbmLayer = CreateBitmap32(nullptr, 512, 512, &m_pLayerBits);
  m_dc.CreateCompatibleDC(nullptr);
}

CKTResourceImages::~CKTResourceImages() {
  if (m_pConnection) m_pConnection->InternalRelease();
  m_pConnection = nullptr;
  RemoveAll();
  if (m_bFreeOnRelease && m_hResource) ::FreeLibrary(m_hResource);
  // A bitmap still selected into a DC cannot be deleted, so the DC lets go of it first.
  m_dc.SelectBitmap(nullptr);
  if (m_hbmLayer) ::DeleteObject(m_hbmLayer);
  ::DeleteCriticalSection(&m_cs);
}

// The module is freed later only if bFreeOnRelease says this object owns it. The result tells
// whether an INI text was found; the module is kept either way.
BOOL CKTResourceImages::SetHandle(HMODULE hResource, LPCTSTR lpszIniFileName, BOOL bFreeOnRelease) {
  if (m_bFreeOnRelease && m_hResource) ::FreeLibrary(m_hResource);
  m_strIniFileName = lpszIniFileName ? lpszIniFileName : "";
  // Resource names use an underscore for the dot: "Blue.ini" is looked up as "Blue_ini".
  m_strIniFileName.Replace('.', '_');
  m_hResource = hResource;
  m_bFreeOnRelease = bFreeOnRelease;
  // The old pointers led into the previous module's resource, which may just have been unloaded.
  m_lpTextFile = m_lpTextFileEnd = nullptr;
  return LoadResources();
}

// Without a separate INI name, the first comma splits the text: "Style.dll,Blue.ini" gives the two
// names, and a blank after the comma would stay part of the second. If the DLL does not load, the
// application's own module is used with the same INI name, so TRUE does not prove that the DLL was
// loaded.
BOOL CKTResourceImages::SetHandle(LPCTSTR lpszDllFileName, LPCTSTR lpszIniFileName) {
  CString strDll = lpszDllFileName ? lpszDllFileName : "";
  CString strIni = lpszIniFileName ? lpszIniFileName : "";
  if (!lpszIniFileName) {
    int comma = strDll.Find(',');
    if (comma >= 0) {
      strIni = strDll.Mid(comma + 1);
      strDll = strDll.Left(comma);
    }
  }
  LPCTSTR lpszIni = strIni.IsEmpty() ? nullptr : strIni.GetString();
  HMODULE hModule = strDll.IsEmpty() ? nullptr : ::LoadLibraryA(strDll);
  if (hModule) {
    m_strDllFileName = strDll;
    return SetHandle(hModule, lpszIni, TRUE);
  }
  return SetHandle(::AfxGetInstanceHandle(), lpszIni, FALSE);
}

BOOL CKTResourceImages::SetHandleFromResource(LPCTSTR lpszImageFile, LPCTSTR lpszType) {
  // The name is resolved through the INI still in force, so this has to come before the switch of
  // module.
  CString strName = ResolveImageName(lpszImageFile);
  HMODULE hModule = CKTResourceManager::GetResourceModule();
  if (!hModule) hModule = ::AfxGetInstanceHandle();
  if (!::FindResourceA(hModule, strName, lpszType)) {
    hModule = ::AfxGetResourceHandle();
    if (!hModule) return FALSE;
  }
  SetHandle(hModule, nullptr, FALSE);
  return TRUE;
}

// Without an INI name it tries the default name, then the first TEXTFILE resource of the module.
// The cache is emptied first, so a pointer from LoadImage must not be used after this call unless
// its holder added a reference.
BOOL CKTResourceImages::LoadResources() {
  RemoveAll();
  m_lpTextFile = m_lpTextFileEnd = nullptr;
  HRSRC hRes = nullptr;
  if (m_hResource) {
    if (!m_strIniFileName.IsEmpty()) {
      hRes = ::FindResourceA(m_hResource, m_strIniFileName, kTextFileType);
    } else {
      hRes = ::FindResourceA(m_hResource, "OFFICE2007BLUE_INI", kTextFileType);
      if (hRes) {
        m_strIniFileName = "OFFICE2007BLUE_INI";
      } else {
        std::string first;
        ::EnumResourceNamesA(m_hResource, kTextFileType, FirstName, reinterpret_cast<LONG_PTR>(&first));
        if (!first.empty()) hRes = ::FindResourceA(m_hResource, first.c_str(), kTextFileType);
      }
    }
  }
  BOOL bResult = FALSE;
  if (hRes) {
    HGLOBAL hData = ::LoadResource(m_hResource, hRes);
    const char* p = hData ? static_cast<const char*>(::LockResource(hData)) : nullptr;
    if (p) {
      m_lpTextFile = p;
      // Resource data need not end with a zero, so readers must stop at this end pointer.
      m_lpTextFileEnd = p + ::SizeofResource(m_hResource, hRes);
      bResult = TRUE;
    }
  }
  if (m_pConnection) m_pConnection->SendEvent(KT_EVENT_RESOURCE_IMAGES_CHANGED, 0, 0, 0);
  m_bPremultiplyImages = GetImageInt("Global", "PremultiplyImages", 0);
  return bResult;
}

// Finds a key in one section, ignoring ASCII case. Given "[Bar]" and then "Back = 10 20 30 ;
// note", a lookup of "bar" and "back" returns "10 20 30". The value comes back in capitals because
// the whole line is converted. A missing key and an empty value both return an empty string, so
// the typed getters below use their default for either.
CString CKTResourceImages::GetImageString(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName) const {
  if (!m_lpTextFile || !lpszSectionName || !lpszKeyName) return CString();
  const std::string section = Upper(lpszSectionName), key = Upper(lpszKeyName);
  const char* p = m_lpTextFile;
  bool inSection = false;
  while (p < m_lpTextFileEnd) {
    const char* cr = static_cast<const char*>(memchr(p, '\r', (size_t)(m_lpTextFileEnd - p)));
    if (!cr) break;  // a last line without its carriage return is not read
    std::string line(p, cr);
    p = cr + 1;
    if (p < m_lpTextFileEnd && *p == '\n') ++p;
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    line.erase(0, start);
    if (!line.empty() && line[0] == ';') continue;
    // A semicolon starts a comment anywhere in the line, so a value cannot contain one.
    size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    if (line.empty()) continue;
    line = Upper(line);
    if (line[0] == '[') {
      // The next header ends the search, so if a section name occurs twice only its first block is
      // read.
      if (inSection) return CString();
      // The last character is dropped as the closing bracket, so the bracket must end the line: a
      // blank after it would leave "IMAGES]" as the name and match nothing.
      std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
      if (name == section) inSection = true;
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (TrimRight(line.substr(0, eq)) != key) continue;
    std::string value = TrimRight(line.substr(eq + 1));
    size_t v = 0;
    while (v < value.size() && IsBlank(value[v])) ++v;
    return CString(value.c_str() + v);
  }
  return CString();
}

COLORREF CKTResourceImages::GetImageColor(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName, COLORREF clrDefault) const {
  CString value = GetImageString(lpszSectionName, lpszKeyName);
  if (value.IsEmpty()) return clrDefault;
  int r = 0, g = 0, b = 0;
  // Parts that are absent stay 0: "255 128" gives RGB(255, 128, 0). %i also reads hexadecimal, and
  // takes a leading zero as octal, so "010" is 8. Each part is then cut to its low byte, which
  // turns 256 into 0.
  sscanf(value.GetString(), "%i %i %i", &r, &g, &b);
  return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

CRect CKTResourceImages::GetImageRect(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName, CRect rcDefault) const {
  CString value = GetImageString(lpszSectionName, lpszKeyName);
  if (value.IsEmpty()) return rcDefault;
  int l = 0, t = 0, r = 0, b = 0;
  // The order is left, top, right, bottom, with the same number forms as in GetImageColor; edges
  // that are absent stay 0.
  sscanf(value.GetString(), "%i %i %i %i", &l, &t, &r, &b);
  return CRect(l, t, r, b);
}

int CKTResourceImages::GetImageInt(LPCTSTR lpszSectionName, LPCTSTR lpszKeyName, int nDefault) const {
  CString value = GetImageString(lpszSectionName, lpszKeyName);
  // The default covers a missing or empty value only; text that is not a number gives 0. atoi
  // reads decimal, so "010" is 10 here.
  return value.IsEmpty() ? nDefault : atoi(value.GetString());
}

// The [Images] section may map the logical name to another; otherwise the name itself is used.
// Dots and backslashes then become underscores, so "img\bar.bmp" turns into "img_bar_bmp".
CString CKTResourceImages::ResolveImageName(LPCTSTR lpszImageFile) const {
  CString name = lpszImageFile ? lpszImageFile : "";
  CString mapped = GetImageString("Images", name);
  if (!mapped.IsEmpty()) name = mapped;
  name.Replace('.', '_');
  name.Replace('\\', '_');
  return name;
}

CKTResourceImage* CKTResourceImages::LoadImage(LPCTSTR lpszImageFile) {
  ::EnterCriticalSection(&m_cs);
  CKTResourceImage* pImage = nullptr;
  // The cache key is the name as passed, not the resolved one, so two names mapped to one resource
  // load two images. On a hit, Lookup has already filled pImage and the block is skipped. A failed
  // load is not remembered, and the next call tries again.
  if (m_hResource && lpszImageFile && *lpszImageFile && !m_mapImages.Lookup(lpszImageFile, pImage)) {
    CString name = ResolveImageName(lpszImageFile);
    pImage = new CKTResourceImage(this);
    if (!pImage->LoadFile(m_hResource, name)) {
      pImage->InternalRelease();
      pImage = nullptr;
    } else {
      if (m_bPremultiplyImages) pImage->Premultiply();
      // The map takes over the reference from creation, which RemoveAll later gives back.
      m_mapImages.SetAt(lpszImageFile, pImage);
    }
  }
  ::LeaveCriticalSection(&m_cs);
  return pImage;
}

void CKTResourceImages::RemoveAll() {
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    CString name;
    CKTResourceImage* pImage;
    m_mapImages.GetNextAssoc(pos, name, pImage);
    pImage->InternalRelease();
  }
  m_mapImages.RemoveAll();
}

// Created on the first request. Until then LoadResources finds no connection and sends no event.
CKTNotifyConnection* CKTResourceImages::GetConnection() {
  if (!m_pConnection) m_pConnection = new CKTNotifyConnection;
  return m_pConnection;
}

// ---- Image list

CKTResourceImageList::CKTResourceImageList() { m_mapImageIds.InitHashTable(17); }

CKTResourceImageList::~CKTResourceImageList() { RemoveAll(); }

// With bCopyBitmap the caller keeps its bitmap and a copy is used; without it the bitmap is taken
// over and deleted even on failure. The returned image belongs to the list, so the caller must not
// release it.
CKTResourceImage* CKTResourceImageList::SetBitmap(HBITMAP hBitmap, UINT nID, BOOL bAlpha, BOOL bCopyBitmap) {
  if (!hBitmap) return nullptr;
  if (bCopyBitmap) {
    hBitmap = (HBITMAP)::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!hBitmap) return nullptr;
  }
  BITMAP bm = {};
  if (!::GetObject(hBitmap, sizeof bm, &bm)) {
    ::DeleteObject(hBitmap);
    return nullptr;
  }
  CKTResourceImage* pImage = new CKTResourceImage(this);
  pImage->SetBitmap(hBitmap, bAlpha);
  SetImage(pImage, nID, FALSE);
  return pImage;
}

BOOL CKTResourceImageList::LoadBitmapFile(LPCTSTR lpszPath, UINT nID) {
  BOOL bAlpha = FALSE;
  HBITMAP hbm = LoadBitmapFromFile(lpszPath, &bAlpha);
  // A file that fails to load gives a null bitmap, which SetBitmap turns into a null result and so
  // FALSE here.
  return SetBitmap(hbm, nID, bAlpha, FALSE) != nullptr;
}

// With bAddRef FALSE the caller's reference passes to the list; with TRUE the list adds its own.
// An image already stored under the id is released and replaced.
BOOL CKTResourceImageList::SetImage(CKTResourceImage* pImage, UINT nID, BOOL bAddRef) {
  if (!pImage) return FALSE;
  CKTResourceImage* pOld = nullptr;
  if (m_mapImageIds.Lookup(nID, pOld) && pOld == pImage) return TRUE;
  if (bAddRef) pImage->InternalAddRef();
  if (pOld) pOld->InternalRelease();
  m_mapImageIds.SetAt(nID, pImage);
  return TRUE;
}

CKTResourceImage* CKTResourceImageList::GetImage(UINT nID) const {
  CKTResourceImage* pImage = nullptr;
  return m_mapImageIds.Lookup(nID, pImage) ? pImage : nullptr;
}

BOOL CKTResourceImageList::Remove(UINT nID) {
  CKTResourceImage* pImage = nullptr;
  if (!m_mapImageIds.Lookup(nID, pImage)) return FALSE;
  m_mapImageIds.RemoveKey(nID);
  pImage->InternalRelease();
  return TRUE;
}

// Hides the base method rather than overriding it, and clears only the images kept by id.
// LoadResources calls the base one, so these images survive a change of module.
void CKTResourceImageList::RemoveAll() {
  POSITION pos = m_mapImageIds.GetStartPosition();
  while (pos) {
    UINT nID;
    CKTResourceImage* pImage;
    m_mapImageIds.GetNextAssoc(pos, nID, pImage);
    pImage->InternalRelease();
  }
  m_mapImageIds.RemoveAll();
}
