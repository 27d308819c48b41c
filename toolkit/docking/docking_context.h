// The drag of a pane, a group or a floating frame to a new place: one drag
// at a time for its manager, run in a loop of its own while the site frame
// holds the mouse. It moves a floating rectangle with the cursor, finds
// where the node would go (beside a group, as a tab, at an edge of the
// docking area, as a side panel) and shows it (an inverted outline on the
// screen, or translucent windows with optional stickers); the drop goes
// through the manager's docking operations. It also snaps floating frames
// to the edges near them, while they move and while they are sized.
#pragma once

#include <map>
#include <vector>

#include "platform/afx/afx_win.h"

class CKTDockingPaneBase;
class CKTDockingPaneManager;
class CKTDockingPaneMiniWnd;
class CKTDockingPaneContext;
class CKTDockingPaneContextStickerWnd;

// A translucent rectangle in the highlight colour: the drop preview of a
// drag, and the tab marker under it when the drop attaches.
class CKTDockingPaneContextAlphaWnd : public CWnd {
 public:
  // A layered top-most tool popup at the rectangle; nothing when the
  // window exists already.
  BOOL CreateAlphaWnd(CWnd* pParent, const CRect& rc, CKTDockingPaneContext* pContext);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// Sticker codes: a single arrow has one side, a cross has 32 plus what it
// offers.
enum KTDockingStickerCode {
  KTStickerLeft = 1,
  KTStickerRight = 2,
  KTStickerTop = 4,
  KTStickerBottom = 8,
  KTStickerCentre = 16,
  KTStickerCross = 32,
};

class CKTDockingPaneContext {
 public:
  CKTDockingPaneContext();
  virtual ~CKTDockingPaneContext();
  CKTDockingPaneContext(const CKTDockingPaneContext&) = delete;
  CKTDockingPaneContext& operator=(const CKTDockingPaneContext&) = delete;

  // A drag of the node from a screen point; (-1, -1) drags with the keys.
  virtual void Drag(CKTDockingPaneBase* pNode, int x, int y);
  // Snaps the moving edges of a floating frame being sized (nEdge: the
  // sizing codes WMSZ_LEFT .. WMSZ_BOTTOMRIGHT).
  virtual void SnapSizingRect(CKTDockingPaneMiniWnd* pFrame, int nEdge, LPRECT lpRect);
  virtual void Track();
  virtual void Move(int x, int y);
  virtual void InitLoop();
  virtual void CancelLoop();
  virtual void DrawFocusRect(BOOL bRemove = FALSE);
  virtual void FindDockingTarget(int x, int y);
  virtual void SnapFloatingRect(LPRECT lpRect);

  // A drag with the given starting rectangle (screen coordinates).
  void BeginDrag(CKTDockingPaneBase* pNode, int x, int y, CRect rc);

  // TRUE when no pane of the dragged node is refused docking there, or
  // attaching to the target.
  BOOL CanDock(CKTDockingPaneBase* pTarget, int nDirection);
  BOOL CanAttach(CKTDockingPaneBase* pTarget);
  // The side of the rectangle the point is near (inside it, or within 20
  // pixels outside it); sets the target and the preview.
  BOOL CalcDockingSide(CRect rc, CPoint pt, CKTDockingPaneBase* pTarget, BOOL bInside);
  // The edge of the docking area the drag rectangle is within 9 pixels of;
  // sets the preview of a side panel there.
  BOOL CalcEdgeDocking(CKTDockingPaneBase* pClient);

  // ---- Stickers ----
  void UpdateStickers();
  CKTDockingPaneContextStickerWnd* CreateStickerWnd(CRect rc, int nCode);
  CSize GetStickerSize(int nCode) const;
  void DestroyStickers();
  // The shape of a sticker of the code, made once per code and drag.
  CRgn* GetStickerRegion(int nCode);
  const std::vector<CKTDockingPaneContextStickerWnd*>& GetStickers() const { return m_stickers; }
  int GetRegionCacheCount() const { return static_cast<int>(m_regions.size()); }
  int GetStickerStyle() const;

  CKTDockingPaneManager* m_pManager = nullptr;

  // ---- The drag's state ----
  CKTDockingPaneBase* GetDraggedNode() const { return m_pNode; }
  CKTDockingPaneBase* GetTarget() const { return m_pTarget; }
  CRect GetDragRect() const { return m_rcDrag; }
  CRect GetPreviewRect() const { return m_rcPreview; }
  CRect GetLastDrawnRect() const { return m_rcLast; }
  int GetDirection() const { return m_nDirection; }
  BOOL IsAttach() const { return m_bAttach; }
  BOOL IsSide() const { return m_bSide; }
  BOOL IsKeyboardMode() const { return m_bKeyboard; }
  BOOL IsAlphaDrag() const { return m_bUseAlpha; }
  BOOL IsStickerDrag() const { return m_bUseStickers; }
  BOOL CanFloat() const { return m_bCanFloat; }
  CKTDockingPaneBase* GetStickerTarget() const { return m_pStickerTarget; }
  CRect GetStickerTargetRect() const { return m_rcStickerTarget; }
  CWnd* GetPreviewWnd() { return &m_wndPreview; }
  CWnd* GetTabMarkerWnd() { return &m_wndTabMarker; }
  // The layered-attributes entry of the system (none when absent).
  using LayeredAttributesProc = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
  LayeredAttributesProc GetLayeredAttributesProc() const { return m_pfnSetLayeredAttributes; }

  // The outline of a rectangle 4 pixels wide, and the outline of a
  // rectangle with a tab hanging below it (the shape of an attach).
  static void OutlineRegion(CRgn& rgn, const CRect& rc);
  static void TabOutlineRegion(CRgn& rgn, const CRect& rc);

 protected:
  // The drop when the loop ended with one.
  void Drop();
  // The sticker windows hit-tested after each move.
  void HitTestStickers(CPoint pt);
  // Shows the drop in the alpha windows, or as the inverted outline.
  void DrawAlphaPreview(CRect rcShow);
  void DrawOutline(CRect rcShow, BOOL bRemove);
  // Moves the whole rectangle to the window's edges within the snap
  // distance; the edges only when nEdge is not 0.
  void SnapToRect(CRect& rc, const CRect& rcTo, int nEdge);
  // Floats the dragged node (live floating) or moves its frame.
  void MoveLive();
  void LockDesktop();
  void UnlockDesktop();
  CRect WorkAreaOf(const CRect& rc) const;
  CRect WorkAreaOf(CPoint pt) const;
  CRect DockingArea() const;
  CWnd* GetSiteFrame() const;

  LayeredAttributesProc m_pfnSetLayeredAttributes = nullptr;
  CKTDockingPaneContextAlphaWnd m_wndPreview;
  CKTDockingPaneContextAlphaWnd m_wndTabMarker;

  BOOL m_bUseAlpha = FALSE;
  BOOL m_bUseStickers = FALSE;
  CKTDockingPaneBase* m_pStickerTarget = nullptr;
  CRect m_rcStickerTarget;
  CKTDockingPaneBase* m_pLastStickerTarget = nullptr;
  std::vector<CKTDockingPaneContextStickerWnd*> m_stickers;
  std::map<int, CRgn*> m_regions;

  CPoint m_ptCurrent;
  CPoint m_ptPress;
  CRect m_rcDrag;
  CRect m_rcRaw;
  CKTDockingPaneBase* m_pNode = nullptr;
  BOOL m_bKeyboard = FALSE;
  BOOL m_bLive = FALSE;
  CKTDockingPaneBase* m_pTarget = nullptr;
  CRect m_rcPreview;
  int m_nDirection = -1;
  BOOL m_bAttach = FALSE;
  BOOL m_bSide = FALSE;
  BOOL m_bCanFloat = TRUE;
  BOOL m_bCanDock = TRUE;
  CRect m_rcLast;
  BOOL m_bLastAttach = FALSE;
  CDC* m_pDC = nullptr;
};
