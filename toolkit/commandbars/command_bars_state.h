// The working records of the command bars' saved state: the options of one
// exchange, and the dock state, one record per toolbar with where it stands
// and what its dock context remembers, with the screen size it was saved
// on so that positions can be scaled to the current screen.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/prop_exchange.h"

class CKTCommandBars;
class CKTToolBar;

// The options of one exchange of the command bars' state. It travels with
// the exchange (its caller data), so every bar and control reached during
// the exchange can read it.
struct CKTCommandBarsExchangeParam {
  BOOL bSerializeControls = FALSE;   // the bars and their controls
  BOOL bSaveOnlyCustomized = TRUE;   // skip untouched built-in bars and unchanged context menus
  BOOL bLoadSilent = FALSE;          // merge changed toolbars without asking
  BOOL bSaveOriginalControls = TRUE; // each collection's baseline as well
  BOOL bSerializeImages = FALSE;
  BOOL bSerializeOptions = FALSE;    // shortcuts, theme, options, customisable flag
  BOOL bSerializeLayout = TRUE;      // the dock state
  BOOL bSerializeDesignerControls = FALSE;
  BOOL bSerializeActions = FALSE;
  CKTCommandBars* pCommandBars = nullptr;  // filled in by the exchange
};

// The exchange's parameter, or null.
inline CKTCommandBarsExchangeParam* KTExchangeParam(CKTPropExchange* pPX) {
  return pPX ? static_cast<CKTCommandBarsExchangeParam*>(pPX->m_pCallerData) : nullptr;
}

class CKTDockState {
 public:
  // One toolbar's place.
  struct BarInfo {
    UINT nBarID = 0;
    BOOL bVisible = FALSE;
    BOOL bFloating = FALSE;
    CPoint ptPos = CPoint(-1, -1);     // dock-bar client coordinates when docked, else screen
    int nMRUWidth = 32767;             // kNoMRUWidth
    int nMRUDockID = 0;                // the remembered dock position
    CRect rcMRUDockPos = CRect(0, 0, 0, 0);
    CPoint ptMRUFloatPos = CPoint(0, 0);
    CKTToolBar* pBar = nullptr;        // the live toolbar while saving and applying
    BOOL bDialogBar = FALSE;
    CSize szDockingClient = CSize(200, 200);
    CSize szFloatingClient = CSize(200, 200);
  };

  // The stored width of a bar that remembers none.
  static constexpr int kNoMRUWidth = 32767;
  // The version the state is written with.
  static constexpr int kVersion = 38;

  CKTDockState();
  ~CKTDockState() { Clear(); }
  CKTDockState(const CKTDockState&) = delete;
  CKTDockState& operator=(const CKTDockState&) = delete;

  void Clear();
  int GetCount() const { return static_cast<int>(m_arrInfos.GetSize()); }
  BarInfo* GetAt(int nIndex) const { return m_arrInfos[nIndex]; }
  BarInfo* Add();

  // Records the screen size a state was saved on; a non-zero size other
  // than the current one turns scaling on.
  void SetSavedScreenSize(CSize size);
  CSize GetScreenSize() const { return m_szScreen; }
  BOOL IsScaling() const { return m_bScaling; }
  // A point scaled to the current screen, then kept an icon's size inside
  // the work area of its monitor.
  void ScalePoint(CPoint& pt) const;
  // A rectangle moved (not resized) the same way, then moved back inside
  // the work area's right and bottom edges.
  void ScaleRect(CRect& rc) const;

  // The profile form: "%s-Summary" and "%s-Bar%d".
  void SaveProfile(LPCTSTR lpszProfileName) const;
  void LoadProfile(LPCTSTR lpszProfileName);
  // The exchange form: section "DockState".
  void DoPropExchange(CKTPropExchange* pPX);

  int nVersion = kVersion;

 private:
  CArray<BarInfo*, BarInfo*> m_arrInfos;  // owned
  BOOL m_bScaling = FALSE;
  CSize m_szScreen;       // the current screen
  CSize m_szSavedScreen;  // the screen the state was saved on
};
