/*
 * Answers string, menu and dialog requests from an XML document, where an XPath on the id finds
 * the node and a property exchange reads its values. Strings are copied straight out, while menus
 * and dialogs are written as the byte layout of Win32 templates. The constructors record in
 * m_bValid whether the document can be read, and each lookup tests it before touching the node.
 * Finished dialog templates stay in m_mapDialogs until Close, because callers receive pointers
 * into that store.
 */
#include "toolkit/foundation/xml_resource_manager.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"

namespace {

const WORD kPopup = 0x0010;
const WORD kSeparator = 0x0800;
// MF_END marks the last item of a menu level; without it a reader could not tell where a popup
// ends.
const WORD kEnd = 0x0080;
const DWORD kSetFont = 0x40;

// Templates are little-endian, so the low byte goes first: 0x0409 is stored as 09 04.
void PutWord(std::vector<BYTE>& b, WORD w) {
  b.push_back(static_cast<BYTE>(w));
  b.push_back(static_cast<BYTE>(w >> 8));
}
void PutDword(std::vector<BYTE>& b, DWORD d) {
  PutWord(b, static_cast<WORD>(d));
  PutWord(b, static_cast<WORD>(d >> 16));
}
// A null text is written like an empty one, as a single zero word.
void PutText(std::vector<BYTE>& b, LPCWSTR text) {
  for (const WCHAR* p = text ? text : u""; *p; ++p) PutWord(b, *p);
  PutWord(b, 0);
}
void PutAnsiText(std::vector<BYTE>& b, LPCSTR text) {
  std::u16string w = platform::GbkToUtf16(text ? text : "");
  PutText(b, w.c_str());
}
// Pads by the offset from the start of the buffer: 30 bytes grow to 32, and 32 stay 32.
void Align4(std::vector<BYTE>& b) {
  while (b.size() % 4) b.push_back(0);
}

struct MenuItem {
  WORD flags;
  WORD id;
  CStringW caption;
};

// Flattens the menu depth first, each popup followed directly by its own items, which is the order
// a menu template needs.
void CollectItems(CKTPropExchange* pMenu, std::vector<MenuItem>& items) {
  CKTPropExchangeEnumerator* pEnum = pMenu->GetEnumerator("menuitem");
  POSITION pos = pEnum->GetPosition(0, TRUE);
  size_t last = static_cast<size_t>(-1);
  while (pos) {
    CKTPropExchange* pItem = pEnum->GetNext(pos);
    int id = 0;
    BSTR caption = nullptr;
    PX_Int(pItem, "id", id, 0);
    PX_Bstr(pItem, "caption", caption, u"");
    // An index is kept instead of a reference, since the recursive call below can grow the vector
    // and move its elements.
    size_t index = items.size();
    items.push_back(MenuItem{0, static_cast<WORD>(id), CStringW(caption ? static_cast<LPCWSTR>(caption) : u"")});
    SysFreeString(caption);
    last = index;
    // Nested items make an entry a popup, whatever its id; an entry without them and with id 0 is
    // a separator.
    if (static_cast<CKTPropExchangeXMLNode*>(pItem)->HasNode("menuitem")) {
      items[index].flags |= kPopup;
      CollectItems(pItem, items);
    } else if (id == 0) {
      items[index].flags |= kSeparator;
    }
    pItem->InternalRelease();
  }
  // The last item of this level need not be the last in the vector. For File (Open, Exit) and
  // Help, the inner call marks Exit at index 2 and the outer one Help at index 3.
  if (last != static_cast<size_t>(-1)) items[last].flags |= kEnd;
  delete pEnum;
}

}  // namespace

CKTResourceManagerXML::CKTResourceManagerXML(LPCSTR lpszFileName) {
  m_pResourcesNode = new CKTPropExchangeXMLNode(TRUE, nullptr, "resource");
  m_bValid = m_pResourcesNode->LoadFromFile(lpszFileName) && m_pResourcesNode->PrepareExchange();
}

CKTResourceManagerXML::CKTResourceManagerXML(CKTPropExchangeXMLNode* pResourcesNode)
    : m_pResourcesNode(pResourcesNode) {
  m_bValid = m_pResourcesNode && m_pResourcesNode->PrepareExchange();
}

CKTResourceManagerXML::~CKTResourceManagerXML() { Close(); }

void CKTResourceManagerXML::Close() {
  CKTResourceManager::Close();
  // The node is released and nulled and the map emptied, so the destructor can run this again
  // after an explicit Close.
  if (m_pResourcesNode) {
    m_pResourcesNode->InternalRelease();
    m_pResourcesNode = nullptr;
  }
  POSITION pos = m_mapDialogs.GetStartPosition();
  while (pos) {
    UINT id;
    BYTE* p;
    m_mapDialogs.GetNextAssoc(pos, id, p);
    // Pointers handed out by LoadDialogTemplate become invalid here.
    free(p);
  }
  m_mapDialogs.RemoveAll();
  m_bValid = FALSE;
}

void CKTResourceManagerXML::UpdateResourcesLangID() {
  // US English is the language when there is no document.
  DWORD lang = 0x0409;
  if (m_pResourcesNode) PX_DWord(m_pResourcesNode, "LANGID", lang);
  SetLanguage(static_cast<WORD>(lang));
}

BOOL CKTResourceManagerXML::LoadString(CString* pString, UINT nIDResource) {
  if (!m_bValid || !m_pResourcesNode) return CKTResourceManager::LoadString(pString, nIDResource);
  CString xpath;
  xpath.Format("string[@id = \"%i\"]", static_cast<int>(nIDResource));
  // The node's presence decides, not its value: an empty string in the file is still an answer and
  // does not go to the base manager.
  if (!m_pResourcesNode->HasNode(xpath)) return CKTResourceManager::LoadString(pString, nIDResource);
  CKTPropExchange* pSection = m_pResourcesNode->GetSection(xpath);
  PX_String(pSection, "value", *pString);
  pSection->InternalRelease();
  return TRUE;
}

BOOL CKTResourceManagerXML::CreateMenuTemplate(UINT nIDResource, std::vector<BYTE>& bytes) {
  bytes.clear();
  if (!m_bValid || !m_pResourcesNode) return FALSE;
  CString xpath;
  xpath.Format("menu[@id = \"%i\"]", static_cast<int>(nIDResource));
  if (!m_pResourcesNode->HasNode(xpath)) return FALSE;
  CKTPropExchange* pMenu = m_pResourcesNode->GetSection(xpath);
  std::vector<MenuItem> items;
  CollectItems(pMenu, items);
  pMenu->InternalRelease();
  if (items.empty()) return FALSE;
  PutWord(bytes, 0);  // version
  PutWord(bytes, 0);  // header offset
  for (const MenuItem& item : items) {
    PutWord(bytes, item.flags);
    // A popup entry has no id word in the template; its text follows the flags at once.
    if (!(item.flags & kPopup)) PutWord(bytes, item.id);
    PutText(bytes, item.caption);
  }
  PutWord(bytes, kEnd);
  return TRUE;
}

BOOL CKTResourceManagerXML::LoadMenu(CMenu* pMenu, UINT nIDResource) {
  if (!pMenu) return FALSE;
  std::vector<BYTE> bytes;
  if (!CreateMenuTemplate(nIDResource, bytes)) return CKTResourceManager::LoadMenu(pMenu, nIDResource);
  // Past this point a failure is final: a template that the system rejects is not replaced by the
  // base manager's menu.
  HMENU hMenu = ::LoadMenuIndirectA(bytes.data());
  if (!hMenu) return FALSE;
  if (!pMenu->Attach(hMenu)) {
    ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

BOOL CKTResourceManagerXML::CreateDialogTemplate(CKTPropExchange* pDialog, std::vector<BYTE>& bytes) {
  DWORD style = 0, styleEx = 0;
  RECT pos{};
  CString face;
  int fontSize = 8, helpId = 0;
  BSTR caption = nullptr;
  PX_DWord(pDialog, "style", style, 0);
  PX_DWord(pDialog, "styleex", styleEx, 0);
  PX_Rect(pDialog, "position", pos, 0, 0, 0, 0);
  PX_String(pDialog, "fontface", face, "MS Sans Serif");
  PX_Int(pDialog, "fontsize", fontSize, 8);
  PX_Bstr(pDialog, "caption", caption, u"");
  PX_Int(pDialog, "id", helpId, 0);

  // The controls are built before the header, which has to state their number.
  std::vector<std::vector<BYTE>> controls;
  CKTPropExchangeEnumerator* pEnum = pDialog->GetEnumerator("control");
  POSITION p = pEnum->GetPosition(0, TRUE);
  while (p) {
    CKTPropExchange* pControl = pEnum->GetNext(p);
    // 0x50020000, that is WS_CHILD, WS_VISIBLE and WS_GROUP: the style of a control that names
    // none.
    DWORD cStyle = 1342308352, cStyleEx = 0;
    RECT cPos{};
    BSTR cCaption = nullptr;
    CString cClass;
    int cId = -1, cResource = 0;
    PX_DWord(pControl, "style", cStyle, 1342308352);
    PX_DWord(pControl, "styleex", cStyleEx, 0);
    PX_Rect(pControl, "position", cPos, 0, 0, 0, 0);
    PX_Bstr(pControl, "caption", cCaption, u"");
    PX_String(pControl, "class", cClass, "STATIC");
    PX_Int(pControl, "id", cId, -1);
    PX_Int(pControl, "resource", cResource, 0);
    std::vector<BYTE> c;
    PutDword(c, 0);  // help id
    PutDword(c, cStyleEx);
    PutDword(c, cStyle);
    PutWord(c, static_cast<WORD>(cPos.left));
    PutWord(c, static_cast<WORD>(cPos.top));
    // Right and bottom go unchanged into the template's width and height fields, so a position of
    // 7, 7, 50, 14 means 50 wide and 14 high.
    PutWord(c, static_cast<WORD>(cPos.right));
    PutWord(c, static_cast<WORD>(cPos.bottom));
    PutDword(c, static_cast<DWORD>(cId));
    PutAnsiText(c, cClass);
    if (cResource) {
      // 0xFFFF says that a resource number follows in place of the title text.
      PutWord(c, 0xFFFF);
      PutWord(c, static_cast<WORD>(cResource));
    } else {
      PutText(c, cCaption);
    }
    PutWord(c, 0);  // no creation data
    controls.push_back(std::move(c));
    SysFreeString(cCaption);
    pControl->InternalRelease();
  }
  delete pEnum;

  bytes.clear();
  // Version 1 and the signature 0xFFFF mark the extended dialog template, whose fields and their
  // order differ from the plain one.
  PutWord(bytes, 1);
  PutWord(bytes, 0xFFFF);
  PutDword(bytes, static_cast<DWORD>(helpId));
  PutDword(bytes, styleEx);
  // The font fields are written below in every case, so the style must announce them; otherwise a
  // reader would take them for the first control.
  PutDword(bytes, style | kSetFont);
  PutWord(bytes, static_cast<WORD>(controls.size()));
  PutWord(bytes, static_cast<WORD>(pos.left));
  PutWord(bytes, static_cast<WORD>(pos.top));
  PutWord(bytes, static_cast<WORD>(pos.right));
  PutWord(bytes, static_cast<WORD>(pos.bottom));
  PutWord(bytes, 0);  // no menu
  PutWord(bytes, 0);  // the default dialog class
  PutText(bytes, caption);
  SysFreeString(caption);
  PutWord(bytes, static_cast<WORD>(fontSize));
  PutWord(bytes, 0);  // weight
  bytes.push_back(0);  // italic
  bytes.push_back(0);  // character set
  PutAnsiText(bytes, face);
  for (const std::vector<BYTE>& c : controls) {
    // Each control must start on a DWORD boundary, and the padding depends on where the previous
    // one ended, so it is added here and not when the control is built.
    Align4(bytes);
    bytes.insert(bytes.end(), c.begin(), c.end());
  }
  Align4(bytes);
  return TRUE;
}

LPCVOID CKTResourceManagerXML::LoadDialogTemplate(UINT nIDResource) {
  if (!m_bValid || !m_pResourcesNode) return CKTResourceManager::LoadDialogTemplate(nIDResource);
  BYTE* pTemplate = nullptr;
  if (m_mapDialogs.Lookup(nIDResource, pTemplate)) return pTemplate;
  CString xpath;
  xpath.Format("dialog[@id = \"%i\"]", static_cast<int>(nIDResource));
  if (m_pResourcesNode->HasNode(xpath)) {
    CKTPropExchange* pDialog = m_pResourcesNode->GetSection(xpath);
    std::vector<BYTE> bytes;
    BOOL ok = CreateDialogTemplate(pDialog, bytes);
    pDialog->InternalRelease();
    if (ok && !bytes.empty()) {
      // The vector ends with this block, so the template is copied to memory that lasts until
      // Close; later requests for the same id get the same pointer.
      pTemplate = static_cast<BYTE*>(malloc(bytes.size()));
      if (pTemplate) {
        memcpy(pTemplate, bytes.data(), bytes.size());
        m_mapDialogs.SetAt(nIDResource, pTemplate);
        return pTemplate;
      }
    }
  }
  return CKTResourceManager::LoadDialogTemplate(nIDResource);
}
