// The skin object of one window: it sees the window's messages and paints
// it from the skin. Messages reach it in two ways: through its own window
// procedure when it has subclassed the window (always for windows whose
// procedure is the system's), and through the default procedures
// (DefWindowProc, DefDlgProc, DefFrameProc, DefMDIChildProc, CallWindowProc)
// whose replacements hand it a message the window's own procedure passes on.
// A stack of descriptors remembers which way the message being handled came,
// so that the object's default processing continues there.
//
// Also here: the map of window class names to the objects their windows get,
// and the paint device context of an object.
//
// Objects are reference counted: the manager's window map holds one
// reference, and each message routed to the object one more while it is
// handled, so that an object removed during a message lives until the
// message is done.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/skin/skin_manager.h"

class CKTSkinManagerSchema;
class CKTSkinObjectClassMap;
class CKTSkinObjectFrame;

class CKTSkinObject : public CWnd {
 public:
  // How the message being handled reached the object.
  enum DefKind { defSubclass = 0, defCallWindowProc = 1, defWindowProc = 2, defMDIChildProc = 3,
                 defFrameProc = 4, defDlgProc = 5 };
  struct DEFWINDOW_DESCRIPTIOR {
    int kind;
    void* procedure;  // the unpatched default procedure to call
    void* extra;      // the previous procedure (CallWindowProc), the MDI client (DefFrameProc)
    UINT message;
  };

  CKTSkinObject();
  ~CKTSkinObject() override;

  // ---- Attaching ----
  BOOL AttachWindow(HWND hwnd, CREATESTRUCTA* cs, BOOL fromCreationHook);
  void SubclassWindow();
  // Puts the saved procedure back, unless a later subclasser still depends
  // on ours (it answers WM_HOOKMANAGER_SINKREMOVED with non-zero).
  void UnsubclassWindow(BOOL destroying);

  // ---- What a per-class object overrides ----
  virtual void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled);
  virtual void RefreshMetrics();
  virtual BOOL OnHookAttached(CREATESTRUCTA* cs, BOOL fromCreationHook);
  virtual void OnHookDetached(BOOL destroying);
  // The subclass procedure's question: handled, with the result.
  virtual BOOL OnHookMessage(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result);
  // The default-procedure route's question.
  virtual BOOL OnHookDefWindowProc(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result);
  // TRUE: the message waits for the default-procedure route.
  virtual BOOL IsDefWindowProcMessage(UINT msg);
  // TRUE: the object never handles the message.
  virtual BOOL IsIgnoredMessage(UINT msg);

  // Default processing of the message being handled, where it came from.
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  WNDPROC* GetSuperWndProcAddr() override { return &m_pfnSavedProc; }
  // The system's own default processing, which does not come back here.
  LRESULT CallSystemDefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

  // ---- Reading the skin ----
  CKTSkinManagerSchema* GetSchema() const;
  CKTSkinManagerMetrics* GetMetrics() const;
  COLORREF GetColor(int index) const;
  CKTSkinManagerClass* GetSkinClass();
  BOOL IsSkinEnabled() const;

  // ---- The descriptor stack ----
  void PushDescriptor(UINT msg, int kind, void* procedure, void* extra);
  void PopDescriptor();
  UINT GetCurrentDefMessage();

  // The window procedures objects install: one for ANSI windows, one for
  // wide windows, since the platform knows a procedure's form by its
  // address.
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  WNDPROC GetObjectProcedure() const { return m_bUnicode ? &SubclassProcW : &SubclassProc; }

  void SetManager(CKTSkinManager* manager) { m_pManager = manager; }
  CKTSkinManager* GetManager() const { return m_pManager; }
  const CString& GetClassName() const { return m_strClassName; }
  void SetWindowsForms(BOOL forms) { m_bWindowsForms = forms; }
  BOOL IsWindowsForms() const { return m_bWindowsForms; }
  BOOL IsSelfDrawn() const { return m_bSelfDrawn; }
  BOOL IsSubclassed() const { return m_bSubclassed; }
  BOOL IsSystemProcedure() const { return m_bSystemProcedure; }
  WNDPROC GetSavedProcedure() const { return m_pfnSavedProc; }
  DWORD GetDialogTextureMode() const { return m_dwDialogTexture; }
  void SetDialogTextureMode(DWORD mode) { m_dwDialogTexture = mode; }
  // The per-window schema (SetWindowSchema); null gives the manager's.
  void SetOwnSchema(CKTSkinManagerSchema* schema);
  CKTSkinManagerSchema* GetOwnSchema() const { return m_pOwnSchema; }
  // The frame object this is, or null.
  virtual CKTSkinObjectFrame* AsFrame() { return nullptr; }

 protected:
  void OnFinalRelease() override;
  static LRESULT RouteSubclassMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool wide);
  // The base handles nothing itself; per-class objects dispatch here.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  WNDPROC m_pfnSavedProc = nullptr;
  CKTSkinManager* m_pManager = nullptr;
  CString m_strClassName;
  BOOL m_bWindowsForms = FALSE;
  BOOL m_bSelfDrawn = FALSE;
  BOOL m_bUnicode = FALSE;
  std::mutex m_descriptorLock;
  BOOL m_bSystemProcedure = FALSE;
  BOOL m_bSubclassed = FALSE;
  BOOL m_bSubclassAtAttach = FALSE;
  CKTSkinManagerSchema* m_pOwnSchema = nullptr;
  std::vector<DEFWINDOW_DESCRIPTIOR> m_descriptors;  // back() is the innermost
  DWORD m_dwDialogTexture = 0;
};

// What windows of one class get: an object made by the factory, or none.
class CKTSkinObjectClassInfo : public CCmdTarget {
 public:
  typedef CKTSkinObject* (*Factory)();
  explicit CKTSkinObjectClassInfo(Factory factory) : m_factory(factory) {}
  // A new object, or null for classes whose windows get none.
  CKTSkinObject* CreateObject(LPCSTR className, CREATESTRUCTA* cs);
  Factory GetFactory() const { return m_factory; }
  CKTSkinObjectClassMap* m_pMap = nullptr;  // the map that owns it

 private:
  Factory m_factory;
};

// Window class names (upper-cased) to class infos. Each name holds one
// reference on its info.
class CKTSkinObjectClassMap {
 public:
  ~CKTSkinObjectClassMap() { RemoveAll(); }
  void SetAt(LPCSTR name, CKTSkinObjectClassInfo* info);
  // Registers the base name's info under the name too; with an empty base
  // name an info that creates nothing. Nothing when the name is present.
  void Alias(LPCSTR name, LPCSTR baseName);
  CKTSkinObjectClassInfo* Lookup(LPCSTR name) const;
  void Remove(LPCSTR name);
  void RemoveInfo(CKTSkinObjectClassInfo* info);
  void RemoveAll();
  size_t GetCount() const { return m_map.size(); }

  // The window-class table of the skin framework.
  void FillDefaultClasses();

 private:
  std::map<CString, CKTSkinObjectClassInfo*> m_map;
};

// The device context an object paints into: the one the message carries in
// its wParam, else BeginPaint's.
class CKTSkinObjectPaintDC : public CDC {
 public:
  explicit CKTSkinObjectPaintDC(CKTSkinObject* object);
  ~CKTSkinObjectPaintDC() override;
  const PAINTSTRUCT& GetPaintStruct() const { return m_ps; }

 private:
  HWND m_hWnd;
  PAINTSTRUCT m_ps = {};
  BOOL m_bBeganPaint = FALSE;
};

// The painting messages of a window the skin paints whole: its background is
// never erased, WM_PAINT paints through the object's paint DC and
// WM_PRINTCLIENT paints into the DC it carries when the client is asked for.
// Answers 1 when handled, 0 for a print without the client (left to the
// window), -1 for any other message.
template <class PaintFn>
int KTSkinPaintWholeWindow(CKTSkinObject* pObject, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                           PaintFn paint) {
  switch (message) {
    case WM_ERASEBKGND:
      *pResult = 1;
      return 1;
    case WM_PAINT: {
      CKTSkinObjectPaintDC dc(pObject);
      paint(&dc);
      *pResult = 0;
      return 1;
    }
    case WM_PRINTCLIENT:
      if (!(lParam & PRF_CLIENT)) return 0;
      paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      *pResult = 0;
      return 1;
    default:
      return -1;
  }
}
