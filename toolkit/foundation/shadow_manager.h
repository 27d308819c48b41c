// Drop shadows along the right and bottom edges of popup menus and popup
// toolbars: one small top-level window per strip next to the popup, filled
// with an alpha ramp where layered windows exist, else solid. The shadows
// follow their popup through the hook manager: they hide, show and die with
// it. Reference counted: its owner and every shadow hold a reference, so
// the manager outlives its shadows (the owner lets go with
// InternalRelease).
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/hook_manager.h"

// Shadows always (also without layered windows and regardless of the
// system's setting), at half the darkness.
#define KT_SHADOW_ALWAYS 0x0001
// Shadows are clipped against the rectangle excluded with the popup.
#define KT_SHADOW_CLIP 0x0002

class CKTShadowManager : public CCmdTarget {
 public:
  class CShadowWnd;

  class ShadowList : public CList<CShadowWnd*, CShadowWnd*> {
   public:
    // Adapts the shadows of a popup that grew by dx and dy.
    void OffsetShadows(CWnd* pPopup, int dx, int dy);
    // The first shadow of a popup, and stepping to its next one.
    CShadowWnd* GetFirstShadow(CWnd* pPopup, POSITION& pos) const;
    CShadowWnd* GetNextShadow(CWnd* pPopup, POSITION& pos) const;
  };

  class CShadowWnd : public CWnd, public CKTHookManagerHookAble {
   public:
    enum Kind { kRight = 0, kBottom = 1, kCorner = 2 };
    CShadowWnd(CKTShadowManager* pManager, BOOL bRect, UINT nKey, CWnd* pPopup, int nKind);
    ~CShadowWnd() override;

    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
    // Cuts a screen rectangle out of the shadow (when they meet).
    void ExcludeRect(const CRect& rcExclude);
    // Hides, unlists, destroys and deletes the shadow.
    void DestroyShadow();

    int m_nKind;
    BOOL m_bRegion = FALSE;
    CWnd* m_pPopup;
    UINT m_nKey;
    BOOL m_bRect;
    CKTShadowManager* m_pManager;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    friend class CKTShadowManager;
    BOOL CreateShadowWindow();
    void UpdateAlphaRamp(int cx, int cy);
  };

  CKTShadowManager();
  ~CKTShadowManager() override;

  void SetShadow(CWnd* pPopup, const CRect& rcExclude = CRect(0, 0, 0, 0), UINT nKey = 0);
  void SetShadowRect(int nLeft, int nTop, int nRight, int nBottom, CWnd* pWnd);
  void RemoveShadow(CWnd* pPopup);
  BOOL IsAlphaShadow() const { return m_bLayeredShadows; }

  void SetShadowOptions(int nOptions) { m_shadowOptions = nOptions; }
  int GetShadowOptions() const { return m_shadowOptions; }
  void SetShadowColor(COLORREF clr) { m_shadowColor = clr; }
  COLORREF GetShadowColor() const { return m_shadowColor; }
  ShadowList* GetShadowList() { return m_shadows; }

  // Shadow windows are registered with CS_SAVEBITS | CS_OWNDC when set.
  BOOL m_bSaveUnderBits = TRUE;

 private:
  typedef BOOL(WINAPI* UpdateLayeredWindowFn)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                              DWORD);
  void CreateShadow(int nKind, const CRect& rcPopup, const CRect& rcExclude, CWnd* pPopup, BOOL bRect, UINT nKey);

  UpdateLayeredWindowFn m_updateLayeredWindow = nullptr;
  ShadowList* m_shadows;
  BOOL m_bLayeredShadows = FALSE;
  int m_shadowOptions = 0;
  COLORREF m_shadowColor = 0;
};
