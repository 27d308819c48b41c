/*
 * Finds strings, dialog templates and HTML texts, trying a process-wide resource module first,
 * then the class library's resource handle, then the program itself. The module's language is
 * found by walking its resources and looked up in a fixed table, whose code page then governs how
 * UTF-16 strings become 8-bit text. Choosing a resource file builds a new manager, switches the
 * module and hands the manager over to replace the global one. The module handle is atomic and
 * shared by all managers, while the pointer to the global manager is guarded by a mutex.
 */
#include "toolkit/foundation/resource_manager.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/afx/afx_state.h"
#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "toolkit/foundation/xml_resource_manager.h"

namespace {

// Searched from top to bottom for an exact LANGID. The 0x0409 row has to stay, since it is the
// fallback for unknown languages. Its code page is 0, so English resources convert with the
// system's page, while German (0x0407) names 1252 outright.
const LanguageInfo kLanguages[] = {
    {0x0419, 1251, "windows-1251", "Russian", "LANG_RUSSIAN", "SUBLANG_DEFAULT", 204},
    {0x0411, 932, "shift-jis", "Japanese", "LANG_JAPANESE", "SUBLANG_DEFAULT", 128},
    {0x0401, 1256, "windows-1256", "Arabic (Saudi Arabia)", "LANG_ARABIC", "SUBLANG_ARABIC_SAUDI_ARABIA",
     178},
    {0x0405, 1250, "windows-1250", "Czech", "LANG_CZECH", "SUBLANG_DEFAULT", 238},
    {0x0406, 1252, "windows-1252", "Danish", "LANG_DANISH", "SUBLANG_DEFAULT", 0},
    {0x0407, 1252, "windows-1252", "German (Germany)", "LANG_GERMAN", "SUBLANG_GERMAN", 0},
    {0x0408, 1253, "windows-1253", "Greek", "LANG_GREEK", "SUBLANG_DEFAULT", 161},
    {0x0409, 0, "windows-1252", "English (United States)", "LANG_ENGLISH", "SUBLANG_ENGLISH_US", 0},
    {0x0C0A, 1252, "windows-1252", "Spanish (Spain - Modern Sort)", "LANG_SPANISH", "SUBLANG_SPANISH_MODERN",
     0},
    {0x0425, 1257, "windows-1257", "Estonian", "LANG_ESTONIAN", "SUBLANG_DEFAULT", 186},
    {0x040B, 1252, "windows-1252", "Finnish", "LANG_FINNISH", "SUBLANG_DEFAULT", 0},
    {0x040C, 1252, "windows-1252", "French (France)", "LANG_FRENCH", "SUBLANG_FRENCH", 0},
    {0x040D, 1255, "windows-1255", "Hebrew", "LANG_HEBREW", "SUBLANG_DEFAULT", 177},
    {0x041A, 1250, "windows-1250", "Croatian", "LANG_CROATIAN", "SUBLANG_DEFAULT", 238},
    {0x040E, 1250, "windows-1250", "Hungarian", "LANG_HUNGARIAN", "SUBLANG_DEFAULT", 238},
    {0x0410, 1252, "windows-1252", "Italian (Italy)", "LANG_ITALIAN", "SUBLANG_ITALIAN", 0},
    {0x0412, 949, "ks_c_5601", "Korean", "LANG_KOREAN", "SUBLANG_DEFAULT", 129},
    {0x0427, 1257, "windows-1257", "Lithuanian", "LANG_LITHUANIAN", "SUBLANG_LITHUANIAN", 186},
    {0x0426, 1257, "windows-1257", "Latvian", "LANG_LATVIAN", "SUBLANG_DEFAULT", 186},
    {0x0413, 1252, "windows-1252", "Dutch", "LANG_DUTCH", "SUBLANG_DUTCH", 0},
    {0x0414, 1252, "windows-1252", "Norwegian (Bokmal)", "LANG_NORWEGIAN", "SUBLANG_NORWEGIAN_BOKMAL", 0},
    {0x0415, 1250, "windows-1250", "Polish", "LANG_POLISH", "SUBLANG_DEFAULT", 238},
    {0x0816, 1252, "windows-1252", "Portuguese (Portugal)", "LANG_PORTUGUESE", "SUBLANG_PORTUGUESE", 0},
    {0x0416, 1252, "windows-1252", "Portuguese (Brazil)", "LANG_PORTUGUESE", "SUBLANG_PORTUGUESE_BRAZILIAN",
     0},
    {0x0418, 1250, "windows-1250", "Romanian", "LANG_ROMANIAN", "SUBLANG_DEFAULT", 238},
    {0x081A, 1250, "windows-1250", "Serbian", "LANG_SERBIAN", "SUBLANG_SERBIAN_LATIN", 238},
    {0x041B, 1250, "windows-1250", "Slovak", "LANG_SLOVAK", "SUBLANG_DEFAULT", 238},
    {0x0424, 1250, "windows-1250", "Slovenian", "LANG_SLOVENIAN", "SUBLANG_DEFAULT", 238},
    {0x041D, 1252, "windows-1252", "Swedish", "LANG_SWEDISH", "SUBLANG_DEFAULT", 0},
    {0x041E, 874, "windows-874", "Thai", "LANG_THAI", "SUBLANG_DEFAULT", 222},
    {0x041F, 1254, "windows-1254", "Turkish", "LANG_TURKISH", "SUBLANG_DEFAULT", 162},
    {0x0422, 1251, "windows-1251", "Ukrainian ", "LANG_UKRAINIAN", "SUBLANG_DEFAULT", 204},
    {0x0402, 1251, "windows-1251", "Bulgarian", "LANG_BULGARIAN", "SUBLANG_DEFAULT", 204},
    {0x0804, 936, "gb2312", "Chinese (PRC)", "LANG_CHINESE", "SUBLANG_CHINESE_SIMPLIFIED", 134},
    {0x0404, 950, "big5", "Chinese (Taiwan)", "LANG_CHINESE", "SUBLANG_CHINESE_TRADITIONAL", 136},
};

// Belongs to no single manager: a manager that is replaced leaves this value as it is.
std::atomic<HMODULE> g_resourceModule{nullptr};
// Guards the pointer g_manager, not the object behind it. A pointer obtained from
// GetResourceManager must not be used after another manager has been installed, because the old
// one is deleted.
std::mutex g_managerLock;
CKTResourceManager* g_manager = nullptr;

// The pinned system's icon-title font is a GB2312 one.
const BYTE kSystemCharSet = 134;

// The platform converts the system's code page (and UTF-8) only: a
// translation in another code page is converted through the system's one
// rather than losing its texts.
UINT ConversionPage(UINT cp) {
  // Converting one plain letter shows whether the page is available: a result of 1 keeps cp,
  // anything else falls back to CP_ACP. Page 0 is CP_ACP already.
  WCHAR probe;
  return MultiByteToWideChar(cp, 0, "a", 1, &probe, 1) == 1 ? cp : CP_ACP;
}

}  // namespace

// Compares the whole LANGID, not just the primary language: Swiss German (0x0807) has no row and
// so yields the English one, not the row of 0x0407.
const LanguageInfo* FindLanguageInfo(WORD wLanguage) {
  const LanguageInfo* english = nullptr;
  for (const LanguageInfo& row : kLanguages) {
    if (row.language == wLanguage) return &row;
    if (row.language == 0x0409) english = &row;
  }
  return english;
}

// Starts out as English. The real language is known only after UpdateResourcesLangID has run.
CKTResourceManager::CKTResourceManager()
    : m_pLanguageInfo(FindLanguageInfo(0x0409)), m_nSystemCharSet(kSystemCharSet) {}

// Close is virtual, but called from here it reaches this class's version. A derived class has to
// release its own resources in its own destructor.
CKTResourceManager::~CKTResourceManager() { Close(); }

CKTResourceManager* GetResourceManager() {
  std::lock_guard<std::mutex> g(g_managerLock);
  if (!g_manager) g_manager = new CKTResourceManager;
  return g_manager;
}

// Takes ownership of the manager passed in. Null changes nothing and leaves the current manager in
// place.
BOOL CKTResourceManager::SetGlobalResourceManager(CKTResourceManager* pResourceManager) {
  if (!pResourceManager) return FALSE;
  if (!pResourceManager->m_bValid) {
    delete pResourceManager;
    return FALSE;
  }
  // The language is settled before the manager is published, so that other threads do not meet it
  // with its starting language.
  pResourceManager->UpdateResourcesLangID();
  CKTResourceManager* old;
  {
    std::lock_guard<std::mutex> g(g_managerLock);
    old = g_manager;
    g_manager = pResourceManager;
  }
  // Deleted after the lock is released: the destructor may unload a library, and code run by that
  // must be able to call GetResourceManager without waiting on a lock this thread holds.
  delete old;
  return TRUE;
}

void CKTResourceManager::SetResourceModule(HMODULE hModule) {
  // Stored first, because UpdateResourcesLangID reads the module back through GetResourceModule.
  g_resourceModule = hModule;
  UpdateResourcesLangID();
}

HMODULE CKTResourceManager::GetResourceModule() { return g_resourceModule.load(); }

void CKTResourceManager::SetResourceFile(LPCSTR lpszResourceFile) {
  CString path(lpszResourceFile ? lpszResourceFile : "");
  // Only the last three letters count, in either case, and a path needs at least four: "de.XML"
  // gives "xml", while the bare name "xml" gives no extension.
  CString ext = path.GetLength() >= 4 ? path.Right(3) : CString();
  ext.MakeLower();
  CKTResourceManager* pManager;
  if (ext == "xml") {
    pManager = new CKTResourceManagerXML(path);
  } else {
    pManager = new CKTResourceManager;
    HMODULE hModule = path.IsEmpty() ? nullptr : LoadLibraryA(path);
    // Kept so that Close can free the loaded library. The program's own handle used as a
    // substitute below is not stored here, since GetModuleHandleA takes no reference that would
    // have to be given back.
    pManager->m_hResourceFile = hModule;
    // The switch comes before the old manager is deleted, because its Close may unload the library
    // that the shared handle still names. The new manager then reads its language from this
    // module.
    GetResourceManager()->SetResourceModule(hModule ? hModule : GetModuleHandleA(nullptr));
  }
  SetGlobalResourceManager(pManager);
}

CString CKTResourceManager::LoadString(UINT nIDResource, BOOL* pbError) {
  CString text;
  // Goes through the virtual overload, so a derived manager's own lookup serves this form too.
  BOOL ok = LoadString(&text, nIDResource);
  if (pbError) *pbError = !ok;
  return text;
}

BOOL CKTResourceManager::LoadString(CString* pString, UINT nIDResource) {
  if (!pString) return FALSE;
  if (HMODULE hModule = GetResourceModule()) {
    // Finding the block does not prove that the entry has a text. Blocks hold 16 strings, and an
    // empty one makes the read return 0 and the search move on.
    if (FindResourceA(hModule, MAKEINTRESOURCE(nIDResource / 16 + 1), RT_STRING) &&
        LoadStringFromTable(hModule, nIDResource, pString) > 0)
      return TRUE;
  }
  // The application's texts are in the system's code page, whatever the
  // translation's language; the caller's text stays as it was on failure.
  HMODULE hLibrary = LibraryResourceHandle();
  HMODULE hProgram = GetModuleHandleA(nullptr);
  // ReadStringEntry empties its target before it looks, so the fallback search reads into a local.
  CString text;
  if (ReadStringEntry(hLibrary, nIDResource, CP_ACP, &text) > 0 ||
      (hProgram != hLibrary && ReadStringEntry(hProgram, nIDResource, CP_ACP, &text) > 0)) {
    *pString = text;
    return TRUE;
  }
  return FALSE;
}

// Reads this one module only, in the code page of the manager's language. The caller does the
// falling back.
int CKTResourceManager::LoadStringFromTable(HMODULE hModule, UINT nID, CString* pString) {
  return ReadStringEntry(hModule, nID, ConversionPage(GetCodePage()), pString);
}

int CKTResourceManager::ReadStringEntry(HMODULE hModule, UINT nID, UINT cp, CString* pString) {
  pString->Empty();
  // A resource ID has 16 bits. String 0xFFFF0 would need block 0x10000, which does not fit, so it
  // counts as missing.
  if (nID / 16 + 1 > 0xFFFF) return 0;
  // String 1000 lies in block 1000 / 16 + 1 = 63, as entry 1000 % 16 = 8.
  HRSRC hRes = FindResourceA(hModule, MAKEINTRESOURCE(nID / 16 + 1), RT_STRING);
  if (!hRes) return 0;
  const WCHAR* p = static_cast<const WCHAR*>(LockResource(LoadResource(hModule, hRes)));
  if (!p) return 0;
  // The size is in bytes, the walk in 16-bit units. The memory belongs to the module and is not
  // freed.
  const WCHAR* end = p + SizeofResource(hModule, hRes) / sizeof(WCHAR);
  // Each entry is a length word followed by that many characters, without a terminator. With the
  // words 2 H i 0 2 O K, reaching entry 2 skips three words, then one, and stops at the second 2.
  for (UINT i = 0; i < nID % 16; ++i) {
    if (p >= end) return 0;
    p += 1 + *p;
  }
  if (p >= end || *p == 0) return 0;
  int len = *p;
  // The length word itself is not part of the room: with 10 words left, a length of 9 fits and 10
  // is refused.
  if (len > end - p - 1) return 0;  // an entry running past the block
  // The first call only measures. The byte count can exceed the character count, as with three
  // kanji taking six bytes in code page 932. The length is passed explicitly, so n covers no
  // terminator and ReleaseBuffer has to be told n.
  int n = WideCharToMultiByte(cp, 0, p + 1, len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return 0;
  char* buf = pString->GetBuffer(n);
  WideCharToMultiByte(cp, 0, p + 1, len, buf, n, nullptr, nullptr);
  pString->ReleaseBuffer(n);
  return n;
}

// The name may be a string or a MAKEINTRESOURCE value. The handle returned is good only while the
// module it came from stays loaded.
HGLOBAL CKTResourceManager::LoadDialogResource(LPCSTR lpszResourceName) {
  if (HMODULE hModule = GetResourceModule()) {
    if (HRSRC hRes = FindResourceA(hModule, lpszResourceName, RT_DIALOG)) return LoadResource(hModule, hRes);
  }
  HMODULE hLibrary = LibraryResourceHandle();
  if (HRSRC hRes = FindResourceA(hLibrary, lpszResourceName, RT_DIALOG)) return LoadResource(hLibrary, hRes);
  HMODULE hProgram = GetModuleHandleA(nullptr);
  // That module has just been searched.
  if (hProgram == hLibrary) return nullptr;
  HRSRC hRes = FindResourceA(hProgram, lpszResourceName, RT_DIALOG);
  return hRes ? LoadResource(hProgram, hRes) : nullptr;
}

LPCVOID CKTResourceManager::LoadDialogTemplate(UINT nIDResource) {
  HGLOBAL h = LoadDialogResource(MAKEINTRESOURCE(nIDResource));
  return h ? LockResource(h) : nullptr;
}

BOOL CKTResourceManager::LoadHTML(CString* pText, UINT nIDResource) {
  if (!pText) return FALSE;
  HMODULE hModule = GetResourceModule();
  HRSRC hRes = hModule ? FindResourceA(hModule, MAKEINTRESOURCE(nIDResource), RT_HTML) : nullptr;
  if (!hRes) {
    hModule = LibraryResourceHandle();
    hRes = FindResourceA(hModule, MAKEINTRESOURCE(nIDResource), RT_HTML);
  }
  // Without a hit hModule is the library handle here. It is updated with every search because the
  // size and load calls below need the very module in which hRes was found.
  if (!hRes && hModule != GetModuleHandleA(nullptr)) {
    hModule = GetModuleHandleA(nullptr);
    hRes = FindResourceA(hModule, MAKEINTRESOURCE(nIDResource), RT_HTML);
  }
  if (!hRes) return FALSE;
  // The data need not end in a zero, so its size bounds the text, and padding zeros at the end are
  // cut off by strnlen.
  DWORD size = SizeofResource(hModule, hRes);
  const char* data = static_cast<const char*>(LockResource(LoadResource(hModule, hRes)));
  if (!data || size == 0) return FALSE;
  *pText = CString(data, static_cast<int>(strnlen(data, size)));
  return TRUE;
}

void CKTResourceManager::Close() {
  if (m_hResourceFile) {
    FreeLibrary(m_hResourceFile);
    // Cleared so that an explicit Close followed by the destructor frees the library once.
    m_hResourceFile = nullptr;
  }
}

WORD CKTResourceManager::GetResourcesLangID() { return m_pLanguageInfo ? m_pLanguageInfo->language : 0x0409; }

namespace {
// Carried by address through the three nested enumerations below: types, then names, then
// languages.
struct LangSearch {
  WORD found = 0;
  bool done = false;
};

BOOL CALLBACK OnLanguage(HMODULE, LPCSTR, LPCSTR, WORD wLanguage, LONG_PTR lParam) {
  auto* s = reinterpret_cast<LangSearch*>(lParam);
  s->found = wLanguage;
  // English does not end the search, since a translation may still hold some English resources.
  // For 0x0409 followed by 0x0407 the result is 0x0407, and 0x0409 remains only if nothing else
  // turns up.
  if (wLanguage != 0x0409) s->done = true;
  return !s->done;
}

BOOL CALLBACK OnName(HMODULE hModule, LPCSTR lpType, LPSTR lpName, LONG_PTR lParam) {
  EnumResourceLanguagesA(hModule, lpType, lpName, OnLanguage, lParam);
  // Returning FALSE ends just one level of the enumeration, so each outer callback has to pass the
  // stop on.
  return !reinterpret_cast<LangSearch*>(lParam)->done;
}

BOOL CALLBACK OnType(HMODULE hModule, LPSTR lpType, LONG_PTR lParam) {
  EnumResourceNamesA(hModule, lpType, OnName, lParam);
  return !reinterpret_cast<LangSearch*>(lParam)->done;
}
}  // namespace

void CKTResourceManager::UpdateResourcesLangID() {
  LangSearch search;
  if (HMODULE hModule = GetResourceModule()) EnumResourceTypesA(hModule, OnType, reinterpret_cast<LONG_PTR>(&search));
  // Without a module, or with one that has no resources, found is still 0 and the language becomes
  // English.
  SetLanguage(search.found);
}

// The language's character set is used only when m_bUseLanguageCharSet is set. It starts as FALSE,
// which gives the system's character set.
BYTE CKTResourceManager::GetCharSet() const {
  return m_bUseLanguageCharSet && m_pLanguageInfo ? m_pLanguageInfo->charSet : m_nSystemCharSet;
}

CKTResourceHandleScope::CKTResourceHandleScope() {
  if (HMODULE hModule = CKTResourceManager::GetResourceModule()) {
    // The stored handle, not the answer of AfxGetResourceHandle: an unset
    // one must come back unset, following the instance handle.
    m_hOld = AfxGetModuleState()->m_hResources;
    AfxSetResourceHandle(hModule);
    m_bActive = true;
  }
}

CKTResourceHandleScope::~CKTResourceHandleScope() {
  // Tests the flag and not the handle, as a null m_hOld is a valid value to put back.
  if (m_bActive) AfxSetResourceHandle(m_hOld);
}

CKTAnsiToWide::CKTAnsiToWide(LPCSTR lpszText) {
  if (!lpszText) return;
  UINT cp = ConversionPage(GetResourceManager()->GetCodePage());
  // With -1 the count includes the terminator: "abc" gives 4 and a string length of 3. A count of
  // 1 is an empty text and 0 a failure, and both leave m_str empty.
  int n = MultiByteToWideChar(cp, 0, lpszText, -1, nullptr, 0);
  if (n <= 1) return;
  WCHAR* buf = m_str.GetBuffer(n);
  MultiByteToWideChar(cp, 0, lpszText, -1, buf, n);
  m_str.ReleaseBuffer(n - 1);
}

// The reverse of CKTAnsiToWide, with the same counting. Characters that the code page lacks are
// replaced, so a round trip can lose text.
CKTWideToAnsi::CKTWideToAnsi(LPCWSTR lpszText) {
  if (!lpszText) return;
  UINT cp = ConversionPage(GetResourceManager()->GetCodePage());
  int n = WideCharToMultiByte(cp, 0, lpszText, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return;
  char* buf = m_str.GetBuffer(n);
  WideCharToMultiByte(cp, 0, lpszText, -1, buf, n, nullptr, nullptr);
  m_str.ReleaseBuffer(n - 1);
}
