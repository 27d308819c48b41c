// Frame windows with command bars. CKTCommandBarsSiteBase<TBase> gives any
// frame class a command-bars manager, made by InitCommandBars and released
// with the frame object: every window message goes to the manager before the
// frame's own handling, every queued message after the frame's own
// pre-translation. CKTFrameWndBase<TBase> adds the frame-only parts (the
// accelerator table left to the shortcut manager, print preview).
// CKTFrameWnd is the single-document frame, CKTMDIFrameWnd the
// multiple-document one.
//
// The frame calls InitCommandBars from its creation handler, adds its bars,
// and calls SaveCommandBars at close. Saving and loading the state does
// nothing yet.
#pragma once

#include <type_traits>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars.h"

// The non-template work of the templates (frame_wnd.cpp).
namespace ktframe {
// A new manager of the class; null when the class makes none (an object of
// another kind is deleted).
CKTCommandBars* CreateCommandBars(CRuntimeClass* pCommandBarsClass);
// Releases the frame's manager and clears the pointer.
void ReleaseCommandBars(CKTCommandBars*& pCommandBars);
// The same when the frame object goes: a manager someone else still holds
// forgets its site first.
void ReleaseCommandBarsOfDeadSite(CKTCommandBars*& pCommandBars);
// A key message from WM_KEYDOWN to nLastMessage other than Return, Tab and
// Escape, while a command-bar edit window has the focus: it goes to the edit
// unseen by the frame and the manager.
BOOL IsKeyForFocusedEdit(const MSG* pMsg, UINT nLastMessage);
// The manager's shortcut manager keeps a baseline of its own shortcuts.
BOOL HasDefaultShortcuts(CKTCommandBars* pCommandBars);
void SaveCommandBars(CKTCommandBars* pCommandBars, LPCTSTR lpszProfileName);
void LoadCommandBars(CKTCommandBars* pCommandBars, LPCTSTR lpszProfileName, BOOL bSilent);
}  // namespace ktframe

template <class TBase>
class CKTCommandBarsSiteBase : public TBase {
 public:
  CKTCommandBarsSiteBase() = default;
  // Releases the manager; its bars and dock bars go with it when the frame
  // held the last reference.
  ~CKTCommandBarsSiteBase() override { ktframe::ReleaseCommandBarsOfDeadSite(m_pCommandBars); }

  // ---- Virtual operations, in this order after the frame's own.
  // Replaces any earlier manager with a new one of the class, binds the
  // frame as its site and creates the dock bars. FALSE when the class makes
  // no manager.
  virtual BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = RUNTIME_CLASS(CKTCommandBars)) {
    ktframe::ReleaseCommandBars(m_pCommandBars);
    m_pCommandBars = ktframe::CreateCommandBars(pCommandBarsClass);
    if (!m_pCommandBars) return FALSE;
    m_pCommandBars->SetSite(this);
    m_pCommandBars->EnableDocking();
    return TRUE;
  }
  // Options, bars, then shortcuts; nothing without a manager.
  virtual void SaveCommandBars(LPCTSTR lpszProfileName) { ktframe::SaveCommandBars(m_pCommandBars, lpszProfileName); }
  virtual void LoadCommandBars(LPCTSTR lpszProfileName, BOOL bSilent = FALSE) {
    ktframe::LoadCommandBars(m_pCommandBars, lpszProfileName, bSilent);
  }

  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }

  // Keys for a focused command-bar edit go to it; then the frame's own
  // pre-translation (its accelerators); then the manager's.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (ktframe::IsKeyForFocusedEdit(pMsg, kLastEditKeyMessage)) return FALSE;
    if (TBase::PreTranslateMessage(pMsg)) return TRUE;
    return m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg);
  }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, pResult)) return TRUE;
    return TBase::OnWndMsg(message, wParam, lParam, pResult);
  }

 protected:
  // The MDI frame leaves WM_UNICHAR to its own translation.
  static constexpr UINT kLastEditKeyMessage = std::is_base_of_v<CMDIFrameWnd, TBase> ? 0x108 : 0x109;

  CKTCommandBars* m_pCommandBars = nullptr;  // one reference
};

template <class TBase>
class CKTFrameWndBase : public CKTCommandBarsSiteBase<TBase> {
 public:
  CKTFrameWndBase() = default;

  // The frame's own LoadFrame; then, when the shortcut manager keeps its own
  // baseline of shortcuts, the frame's accelerator table is dropped so that
  // keys are not translated twice.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override {
    if (!TBase::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    if (ktframe::HasDefaultShortcuts(this->m_pCommandBars)) this->m_hAccelTable = nullptr;
    return TRUE;
  }
  // The manager hears of print preview first (bars hide, shortcuts go off).
  void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override {
    if (this->m_pCommandBars) this->m_pCommandBars->OnSetPreviewMode(bPreview);
    TBase::OnSetPreviewMode(bPreview, pState);
  }
};

class CKTFrameWnd : public CKTFrameWndBase<CFrameWnd> {
  DECLARE_DYNCREATE(CKTFrameWnd)

 public:
  CKTFrameWnd() = default;
};

class CKTMDIFrameWnd : public CKTFrameWndBase<CMDIFrameWnd> {
  DECLARE_DYNCREATE(CKTMDIFrameWnd)

 public:
  CKTMDIFrameWnd() = default;

  // The tab-workspace commands (9155 to 9158) go to the MDI client's window
  // object first.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
};
