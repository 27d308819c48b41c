// CKTRibbonTab: one page of the ribbon, an item of the control tab's strip
// that owns the groups shown while it is selected. A tab may belong to a
// context (a colour 1 to 7 and a context caption): adjacent visible tabs of
// one context share a header, a captioned band drawn above them in the
// caption area (CKTRibbonTabContextHeader; the ribbon bar keeps the list).
//
// The tab's groups collection, CKTRibbonGroups, is in ribbon_group.h.
//
// Files: ribbon_tab.cpp (the tab, the header records),
// ribbon_context_headers.cpp (building and fitting headers in the caption).
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/tabs/tab_manager.h"

class CKTCommandBar;
class CKTPropExchange;
class CKTRibbonBar;
class CKTRibbonGroup;
class CKTRibbonGroups;
class CKTRibbonTab;
class CKTRibbonTabContextHeader;

class CKTRibbonTab : public CKTTabManagerItem {
  DECLARE_SERIAL(CKTRibbonTab)

 public:
  CKTRibbonTab();
  // Releases the groups collection.
  ~CKTRibbonTab() override;

  // Nothing when unchanged; hiding the selected tab selects the first
  // visible one.
  void SetVisible(BOOL bVisible) override;
  // The groups collection removes all its groups.
  void OnRemoved() override;
  // The customise selection moving on or off the tab redraws its ribbon.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // ---- Its own virtual operations
  // Caption, context, id, visibility and tooltip; the selection when the
  // other was selected in its own strip; the groups.
  virtual void Copy(CKTRibbonTab* pOther);
  // Caption, tooltip, context, id, visibility, selection and the groups
  // (ribbon_state.cpp).
  virtual void DoPropExchange(CKTPropExchange* pPX);

  CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  void SetRibbonBar(CKTRibbonBar* pRibbonBar) { m_pRibbonBar = pRibbonBar; }
  CKTCommandBar* GetParent() const { return m_pParent; }
  void SetParent(CKTCommandBar* pParent) { m_pParent = pParent; }
  CKTRibbonGroups* GetGroups() const { return m_pGroups; }
  // A group with the caption and id -1 at the end.
  CKTRibbonGroup* AddGroup(LPCTSTR lpszCaption);
  // The caption from the string resource (field 1 of a string with
  // newlines), the id the string id.
  CKTRibbonGroup* AddGroupFromResource(UINT nIDString);
  CKTRibbonGroup* FindGroup(int nId) const;
  int GetId() const { return m_nId; }
  void SetId(int nId) { m_nId = nId; }
  int GetContextColor() const { return m_nContextColor; }
  void SetContextColor(int nColor) { m_nContextColor = nColor; }
  CString GetContextCaption() const { return m_strContextCaption; }
  void SetContextCaption(LPCTSTR lpszCaption) { m_strContextCaption = lpszCaption ? lpszCaption : ""; }
  // Colour and caption of a context in one call.
  void SetContext(int nColor, LPCTSTR lpszCaption) {
    SetContextColor(nColor);
    SetContextCaption(lpszCaption);
  }
  CString GetKeyboardTip() const { return m_strKeyboardTip; }
  void SetKeyboardTip(LPCTSTR lpszTip) { m_strKeyboardTip = lpszTip ? lpszTip : ""; }
  CKTRibbonTabContextHeader* GetContextHeader() const { return m_pContextHeader; }
  void SetContextHeader(CKTRibbonTabContextHeader* pHeader) { m_pContextHeader = pHeader; }

 protected:
  CKTRibbonGroups* m_pGroups;                          // owned, referenced
  CKTRibbonBar* m_pRibbonBar = nullptr;                // not referenced
  CKTCommandBar* m_pParent = nullptr;                  // the bar that shows the tab
  int m_nId = 0;
  int m_nContextColor = 0;                             // 0 none, 1 to 7
  CString m_strContextCaption;
  CKTRibbonTabContextHeader* m_pContextHeader = nullptr;  // from the last layout
  CString m_strKeyboardTip;
};

// A captioned band over adjacent tabs of one context.
class CKTRibbonTabContextHeader {
 public:
  // Starts with the one tab, which points back at the header.
  explicit CKTRibbonTabContextHeader(CKTRibbonTab* pTab);

  CKTRibbonTab* m_pFirstTab;
  CKTRibbonTab* m_pLastTab;
  CString m_strCaption;
  int m_nColor;
  CRect m_rcHeader{0, 0, 0, 0};
};

// The ribbon's headers, owned.
class CKTRibbonTabContextHeaders {
 public:
  CKTRibbonTabContextHeaders() = default;
  ~CKTRibbonTabContextHeaders() { RemoveAll(); }
  CKTRibbonTabContextHeaders(const CKTRibbonTabContextHeaders&) = delete;
  CKTRibbonTabContextHeaders& operator=(const CKTRibbonTabContextHeaders&) = delete;

  int Add(CKTRibbonTabContextHeader* pHeader) { return static_cast<int>(m_arrHeaders.Add(pHeader)); }
  int GetCount() const { return static_cast<int>(m_arrHeaders.GetSize()); }
  CKTRibbonTabContextHeader* GetAt(int nIndex) const { return m_arrHeaders.GetAt(nIndex); }
  // The first header whose rectangle holds the point, or null.
  CKTRibbonTabContextHeader* HitTest(CPoint pt) const;
  // Deletes every header.
  void RemoveAll();

 private:
  CArray<CKTRibbonTabContextHeader*, CKTRibbonTabContextHeader*> m_arrHeaders;
};
