// What every node of a pane tree has (CKTDockingPaneBase), what every
// container adds (CKTDockingPaneBaseContainer) and the node standing for the
// frame's view (CKTDockingPaneClientContainer). Tree rules: a pane sits in a
// tabbed container; tabbed containers in splitters, auto-hide panels or side
// panels; splitters in splitters, or they are the top of a layout or of a
// floating frame; the client container in a splitter. A node has at most
// one parent, and a parent lists the node once.
#pragma once

#include <map>
#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/docking/docking_defs.h"
#include "toolkit/foundation/prop_exchange.h"

class CKTDockingPaneLayout;
class CKTDockingPaneManager;
class CKTDockingPaneBaseContainer;
class CKTDockingPanePaintManager;

// Source node -> its copy, while a layout is copied.
typedef std::map<const CKTDockingPaneBase*, CKTDockingPaneBase*> CKTDockingNodeMap;

// While a layout is read back: index -> node (index 0 is none).
struct CKTDockingLoadContext {
  std::vector<CKTDockingPaneBase*> nodes;
  CKTDockingPaneBase* Lookup(int nIndex) const {
    return nIndex > 0 && nIndex < static_cast<int>(nodes.size()) ? nodes[nIndex] : nullptr;
  }
};

// The size limits of a node.
struct KTDockingMinMax {
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

class CKTDockingPaneCaptionButton {
 public:
  CKTDockingPaneCaptionButton(int nId, CKTDockingPaneBase* pNode) : m_nId(nId), m_pNode(pNode) {}
  int GetId() const { return m_nId; }
  CRect GetRect() const { return m_rcButton; }
  // Tells the node when the rectangle changes.
  void SetRect(const CRect& rc);
  BOOL IsVisible() const;
  // Hover state for the point; TRUE when it changed.
  BOOL CheckForMouseOver(CPoint pt);
  // The caption's pane allows actions (or there is none).
  BOOL IsEnabled() const;
  // Tracks a press with the mouse captured by the window; TRUE when the
  // button is released over it. Points are in the window's client area
  // (bClient) or relative to its window rectangle.
  BOOL Click(CWnd* pWnd, CPoint pt, BOOL bClient = TRUE);
  CKTDockingPaneBase* GetNode() const { return m_pNode; }

  BOOL m_bPressed = FALSE;
  BOOL m_bHot = FALSE;
  DWORD m_dwState = 0;

 private:
  int m_nId;
  CKTDockingPaneBase* m_pNode;
  CRect m_rcButton;
};

class CKTDockingPaneCaptionButtons : public std::vector<CKTDockingPaneCaptionButton*> {
 public:
  ~CKTDockingPaneCaptionButtons();
  BOOL CheckForMouseOver(CPoint pt);
};

class CKTDockingPaneBase {
 public:
  CKTDockingPaneBase(int nType, CKTDockingPaneLayout* pLayout);
  virtual ~CKTDockingPaneBase();

  virtual void RedrawPane();
  // TRUE (for a container: the child's position, 1-based) when the node is
  // this one or below it.
  virtual int ContainsPane(const CKTDockingPaneBase* pNode) const;
  virtual void FindNodes(int nType, std::vector<CKTDockingPaneBase*>& list);
  virtual void GetMinMaxInfo(KTDockingMinMax* pInfo) const;
  virtual BOOL IsEmpty() const { return FALSE; }
  virtual CWnd* GetDockingSite() const { return m_pDockingSite; }
  virtual BOOL IsHidden() const { return FALSE; }
  virtual HWND GetPaneHwnd() const { return nullptr; }
  virtual void OnChildChanged(BOOL bReposition);
  virtual void OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams);
  virtual void OnFocusChanged() {}
  virtual void SetDockingSite(CWnd* pSite) { m_pDockingSite = pSite; }
  virtual void SetParentContainer(CKTDockingPaneBaseContainer* pContainer) { m_pParent = pContainer; }
  virtual void OnChildContainerChanged(CKTDockingPaneBase*) {}
  virtual void OnParentContainerChanged(CKTDockingPaneBase*) {}
  // Loading: pContext maps indexes to nodes; FALSE rejects the record.
  virtual BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext);
  virtual CKTDockingPaneBase* Clone(CKTDockingPaneLayout* pLayout, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions);
  virtual void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions);
  virtual void RemovePane(CKTDockingPaneBase*) {}
  virtual void OnCaptionButtonRectChanged(CKTDockingPaneCaptionButton*) {}
  virtual BOOL IsCaptionButtonVisible(const CKTDockingPaneCaptionButton*) const { return TRUE; }
  // Ends the node's life (command targets release themselves).
  virtual void DeleteNode() = 0;
  virtual void CreateContainer();
  // What the node's own window (docking_node_wnd.h) hands on.
  virtual void PaintWindow(CWnd*, CDC*, CRect) {}
  virtual BOOL OnWindowMouse(CWnd*, UINT, CPoint) { return FALSE; }
  virtual void OnWindowSize() {}
  // The tooltip under a point of the node's window: the tool's id, or -1.
  virtual INT_PTR OnToolHitTest(CWnd*, CPoint, TOOLINFOA*) { return -1; }
  // Any other message of the node's window, before the default handling;
  // TRUE when the node answered it (with *pResult).
  virtual BOOL OnWindowMessage(CWnd*, UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }
  // The node's window was destroyed from outside.
  virtual void OnWindowDestroyed(CWnd*) {}

  int GetType() const { return m_nType; }
  CKTDockingPaneLayout* GetLayout() const { return m_pLayout; }
  CKTDockingPaneBaseContainer* GetContainer() const { return m_pParent; }
  CKTDockingPaneManager* GetDockingPaneManager() const;
  CKTDockingPanePaintManager* GetPaintManager() const;
  CRect GetWindowRect() const;
  CRect GetClientRect() const { return m_rcWindow; }
  CKTDockingPaneCaptionButton* FindCaptionButton(int nId) const;
  CKTDockingPaneCaptionButtons* GetCaptionButtons() const { return m_pCaptionButtons; }
  // TRUE when pNode is this node's parent, grandparent, ...
  BOOL HasAncestor(const CKTDockingPaneBase* pNode) const;
  // The first floating frame, auto-hide panel or side panel above the node.
  CKTDockingPaneBase* FindAncestorOfType(int nType) const;

  CSize m_szDocking;
  CRect m_rcWindow;
  int m_nLength = 0;  // scratch of the splitter distribution
  int m_nIndex = 0;   // index while saving and loading

 protected:
  // The "DockingCX"/"DockingCY" pair every record starts with.
  void ExchangeDockingSize(CKTPropExchange* pPX);

  CKTDockingPaneLayout* m_pLayout;
  CKTDockingPaneBaseContainer* m_pParent = nullptr;
  CWnd* m_pDockingSite = nullptr;
  CKTDockingPaneCaptionButtons* m_pCaptionButtons = nullptr;

 private:
  const int m_nType;
};

class CKTDockingPaneBaseContainer : public CKTDockingPaneBase {
 public:
  using CKTDockingPaneBase::CKTDockingPaneBase;

  int ContainsPane(const CKTDockingPaneBase* pNode) const override;
  void FindNodes(int nType, std::vector<CKTDockingPaneBase*>& list) override;
  BOOL IsEmpty() const override;

  const std::vector<CKTDockingPaneBase*>& GetChildren() const { return m_children; }
  int GetCount() const { return static_cast<int>(m_children.size()); }
  CKTDockingPaneBase* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
  CKTDockingPaneBase* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
  // The panes under the container, in tree order.
  std::vector<CKTDockingPane*> GetPanes();
  // Sends the action for every pane under the container; TRUE at the first
  // refusal.
  BOOL NotifyPanes(int nAction);

 protected:
  // Loading: the node the index names, when it may become this container's
  // child: it exists, has an accepted type, no parent yet, and is neither
  // this container nor above it. A stored layout is untrusted; anything
  // else would give a node two parents or a cycle.
  CKTDockingPaneBase* TakeLoadedChild(const CKTDockingLoadContext* pContext, int nIndex,
                                      std::initializer_list<int> types);

  std::vector<CKTDockingPaneBase*> m_children;
};

class CKTDockingPaneClientContainer : public CCmdTarget, public CKTDockingPaneBase {
 public:
  explicit CKTDockingPaneClientContainer(CKTDockingPaneLayout* pLayout);
  void GetMinMaxInfo(KTDockingMinMax* pInfo) const override;
  BOOL IsEmpty() const override;
  void DeleteNode() override { InternalRelease(); }
};
