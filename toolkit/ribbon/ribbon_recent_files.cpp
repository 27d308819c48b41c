// The pinable recent-file list and the recent-files caption row of the
// system popup with its two kinds of rows.
#include "toolkit/ribbon/ribbon_recent_files.h"

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/serial_classes.h"
#include "platform/kernel/registry.h"

// Keeps a recent-file list whose entries can be pinned and shows it as rows in the system popup.
// The names and the pins are two parallel arrays, so every move of entries shifts both together.
// ReadList and WriteList carry them between memory and the profile. At each layout the caption row
// removes its old rows, takes the application's list and inserts one row per name after itself. A
// pinable row keeps its entry's index and writes each check change straight into the list, so the
// profile sees a new pin only at the next WriteList.
KT_IMPLEMENT_SERIAL(CKTRibbonControlSystemRecentFileList, CKTRibbonControlSystemPopupBarListCaption)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTRibbonControlSystemRecentFileList, CControlFileItem, CKTRibbonControlSystemPopupBarListItem)

namespace {

// The Flags word of a generated row: a tooltip in the popup, no command-UI
// pass.
constexpr DWORD kRowFlags = 0x48;
// The profile value of an entry's pin.
constexpr char kPinnedFormat[] = "Pinned%d";
// The longest file title a row shows.
constexpr UINT kMaxTitle = 260;

// Whether a byte leads a double-byte character of the GBK code page.
bool IsLeadByte(char ch) { return static_cast<unsigned char>(ch) >= 0x81; }

}  // namespace

// ---- The pinable list

CKTPinableRecentFileList::CKTPinableRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat,
                                                   int nSize, int nMaxDispLen)
    : CRecentFileList(nStart, lpszSection, lpszEntryFormat, nSize, nMaxDispLen),
      m_arrPinned(static_cast<size_t>(m_nSize), 0) {
  // OnCalcDynamicSize compares this text before it builds rows with pins; without the mark the
  // list gets plain rows.
  m_strOriginal = KT_PINABLE_RECENT_FILE_LIST;
}

// An index out of range counts as unpinned.
BOOL CKTPinableRecentFileList::IsPinned(int nIndex) const {
  return nIndex >= 0 && nIndex < m_nSize && m_arrPinned[static_cast<size_t>(nIndex)] != 0;
}

void CKTPinableRecentFileList::SetPinned(int nIndex, BOOL bPinned) {
  if (nIndex >= 0 && nIndex < m_nSize) m_arrPinned[static_cast<size_t>(nIndex)] = bPinned ? 1 : 0;
}

// Copies from the bottom up so that no entry is overwritten before it has been moved. The old
// entry nTo is lost, and entry 0 keeps its old value until the caller fills it. The caller must
// pass an index within the list; 0 moves nothing.
void CKTPinableRecentFileList::ShiftDown(int nTo) {
  for (int i = nTo; i > 0; --i) {
    m_arrNames[i] = m_arrNames[i - 1];
    m_arrPinned[static_cast<size_t>(i)] = m_arrPinned[static_cast<size_t>(i - 1)];
  }
}

void CKTPinableRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize || IsPinned(nIndex)) return;
  for (int i = nIndex; i < m_nSize - 1; ++i) {
    m_arrNames[i] = m_arrNames[i + 1];
    m_arrPinned[static_cast<size_t>(i)] = m_arrPinned[static_cast<size_t>(i + 1)];
  }
  // The last entry was copied up, not moved, so it is cleared here together with its pin.
  m_arrNames[m_nSize - 1].Empty();
  m_arrPinned[static_cast<size_t>(m_nSize - 1)] = 0;
}

void CKTPinableRecentFileList::Add(LPCTSTR lpszPathName) {
  if (!lpszPathName || !*lpszPathName) return;
  // The full path is built in a local buffer, so the shifting of the names below cannot disturb
  // it.
  char szPath[MAX_PATH + 1] = {};
  AfxFullPath(szPath, lpszPathName);
  for (int i = 0; i < m_nSize; ++i) {
    if (!AfxComparePath(m_arrNames[i], szPath)) continue;
    // Listed: to the top, keeping its pin.
    const int nPinned = m_arrPinned[static_cast<size_t>(i)];
    // The pin was read first because ShiftDown overwrites slot i with the entry above it.
    ShiftDown(i);
    m_arrNames[0] = szPath;
    m_arrPinned[0] = nPinned;
    return;
  }
  // New: the lowest unpinned entry makes room; none when all are pinned.
  int nDrop = m_nSize - 1;
  while (nDrop >= 0 && m_arrPinned[static_cast<size_t>(nDrop)]) --nDrop;
  // Example with four entries and pins 0, 1, 0, 1: nDrop stops at 2, entries 0 and 1 move to 1 and
  // 2, and pinned entry 3 stays where it is. The pins become 0, 0, 1, 1 with the new file on top.
  if (nDrop < 0) return;
  ShiftDown(nDrop);
  m_arrNames[0] = szPath;
  m_arrPinned[0] = 0;
}

void CKTPinableRecentFileList::ReadList() {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return;
  for (int i = 1; i <= m_nSize; ++i) {
    CString strEntry;
    strEntry.Format(m_strEntryFormat.GetString(), i);
    m_arrNames[i - 1] = pApp->GetProfileString(m_strSectionName, strEntry, "");
    CString strPinned;
    strPinned.Format(kPinnedFormat, i);
    // A missing value reads as 0, which is why WriteList stores only the pins that are set.
    m_arrPinned[static_cast<size_t>(i - 1)] = pApp->GetProfileInt(m_strSectionName, strPinned, 0) ? 1 : 0;
  }
}

void CKTPinableRecentFileList::WriteList() {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return;
  // From scratch, so that values of entries that left or lost their pin
  // go; the whole list in one write of the registry.
  platform::RegistryWriteBatch batch;
  // A null entry name deletes the whole section, so anything else kept under it would go too.
  pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int i = 1; i <= m_nSize; ++i) {
    // An empty entry is skipped with its pin, but the numbers of the others still follow their
    // positions.
    if (m_arrNames[i - 1].IsEmpty()) continue;
    CString strEntry;
    strEntry.Format(m_strEntryFormat.GetString(), i);
    pApp->WriteProfileString(m_strSectionName, strEntry, m_arrNames[i - 1]);
    if (!m_arrPinned[static_cast<size_t>(i - 1)]) continue;
    CString strPinned;
    strPinned.Format(kPinnedFormat, i);
    pApp->WriteProfileInt(m_strSectionName, strPinned, 1);
  }
}

// ---- The rows

CKTRibbonControlSystemRecentFileList::CControlPinableFileItem::CControlPinableFileItem(
    CKTPinableRecentFileList* pList, int nIndex)
    : m_nIndex(nIndex), m_pList(pList) {
  m_bNumbered = TRUE;
  // Set directly, not through SetChecked, so building a row does not write to the list.
  m_nChecked = pList && pList->IsPinned(nIndex) ? TRUE : FALSE;
}

// The index is the entry's position when the row was built. After the list has been reordered, the
// rows must be rebuilt before a pin is changed through them.
void CKTRibbonControlSystemRecentFileList::CControlPinableFileItem::SetChecked(int nChecked) {
  CKTRibbonControlSystemPopupBarPinableListItem::SetChecked(nChecked);
  if (m_pList) m_pList->SetPinned(m_nIndex, nChecked ? TRUE : FALSE);
}

// ---- The caption row that lists them

CRecentFileList* CKTRibbonControlSystemRecentFileList::GetRecentFileList() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->m_pRecentFileList : nullptr;
}

// The drop effect is written only on refusal; over a popup the caller's value stands.
BOOL CKTRibbonControlSystemRecentFileList::IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint,
                                                                   DROPEFFECT* pDropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktBarTypePopup) return TRUE;
  if (pDropEffect) *pDropEffect = DROPEFFECT_NONE;
  return FALSE;
}

CString CKTRibbonControlSystemRecentFileList::FormatCaption(const CString& strText, int nNumber) {
  CString strDoubled;
  const char* p = strText.GetString();
  while (*p) {
    // A lead byte at the very end is copied as a single byte, so that p never steps past the
    // terminator.
    if (IsLeadByte(*p) && p[1]) {
      strDoubled += CString(p, 2);
      p += 2;
      continue;
    }
    if (*p == '&') strDoubled += '&';
    strDoubled += *p++;
  }
  // Only one digit can serve as the mnemonic. "R&D.txt" with number 3 gives "&3 R&&D.txt", with
  // number 10 just "R&&D.txt".
  if (nNumber < 1 || nNumber > 9) return strDoubled;
  CString strCaption;
  strCaption.Format("&%i %s", nNumber, strDoubled.GetString());
  return strCaption;
}

void CKTRibbonControlSystemRecentFileList::OnCalcDynamicSize(DWORD) {
  CRecentFileList* pList = GetRecentFileList();
  if (!pList || !pList->m_arrNames || !m_pControls) return;
  CKTSelfReference hold(this);
  const int nFirst = GetFirstMruID();
  const int nSize = pList->GetSize();

  // The rows of the last layout go.
  CKTControl* pNext = nullptr;
  // Each removal brings the next row to the same index, so the position stays fixed until a
  // control outside the recent-file commands, or the end, is met.
  while ((pNext = m_pControls->GetAt(m_nIndex + 1)) != nullptr && pNext->GetID() >= nFirst &&
         pNext->GetID() <= nFirst + nSize)
    m_pControls->Remove(pNext);

  // Comes after the removal, so that while customising the caption stands alone, shown and enabled
  // even if it was hidden before.
  if (m_pParent && m_pParent->IsCustomizeMode()) {
    SetHideFlags(0);
    SetEnabled(TRUE);
    return;
  }

  CKTPinableRecentFileList* pPinable = dynamic_cast<CKTPinableRecentFileList*>(pList);
  if (pList->m_strOriginal != KT_PINABLE_RECENT_FILE_LIST || (pPinable && !pPinable->IsPinningEnabled()))
    pPinable = nullptr;
  // Stops at the first empty name, so the list must have no gaps; Remove closes them by moving
  // entries up.
  for (int i = 0; i < nSize && !pList->m_arrNames[i].IsEmpty(); ++i) {
    const CString strPath = pList->m_arrNames[i];
    char szTitle[kMaxTitle] = {};
    AfxGetFileName(strPath, szTitle, kMaxTitle);
    CKTControl* pRow = pPinable ? static_cast<CKTControl*>(new CControlPinableFileItem(pPinable, i))
                                : static_cast<CKTControl*>(new CControlFileItem);
    // With the caption at index 4 and a first command of 57616, entry 2 gets command 57618 at
    // index 7.
    if (!m_pControls->AddControl(pRow, nFirst + i, "", m_nIndex + 1 + i, TRUE)) break;
    // For a pinable row this passes through its SetChecked, which writes the same pin back and so
    // leaves the list unchanged.
    if (pPinable) pRow->SetChecked(pPinable->IsPinned(i));
    pRow->SetCaption(FormatCaption(szTitle, i + 1));
    pRow->SetFlags(kRowFlags);
    pRow->SetTooltip(strPath);
    // The caption holds only the file title, so the full path travels in the parameter.
    pRow->SetParameter(strPath);
    pRow->SetDescription("");
  }
}
