/*
 * Exercises CKTAccessible from both ends: the answers of an object that overrides nothing, the
 * reading of child numbers out of variants, and the full route by which a client gets an interface
 * from a window. For that route AnsweringProc replies to WM_GETOBJECT with the AccessibleThing
 * stored in the window's user data, and the client's calls then land in its overrides. The last
 * case checks that event notifications reach a hook.
 */
#include <gtest/gtest.h>

#include "toolkit/foundation/accessible.h"

namespace {

VARIANT Child(LONG n) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// An object that exposes the interface, as the command bars do: the class
// library's command target owns the count and the interface map.
class AccessibleThing : public CCmdTarget, public CKTAccessible {
 public:
  // Gives the interface its owner; Plain below has none, which is why its QueryInterface fails and
  // its count stays at 1.
  CCmdTarget* GetCmdTarget() override { return this; }
  HRESULT get_accChildCount(LONG* pcountChildren) override {
    *pcountChildren = 3;
    return S_OK;
  }
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override {
    // Only index 0, the object itself, has a name; child 2 is refused further down.
    if (GetChildIndex(&varChild) != 0) return E_INVALIDARG;
    *pszName = ::SysAllocString(u"菜单栏");
    return S_OK;
  }
  // Hands out the nested interface without adding a reference.
  IAccessible* Accessible() { return &m_xAccessible; }

 protected:
  DECLARE_INTERFACE_MAP()
};

// INTERFACE_PART puts m_x before its last argument, so Accessible means the m_xAccessible member
// inherited from CKTAccessible.
BEGIN_INTERFACE_MAP(AccessibleThing, CCmdTarget)
  INTERFACE_PART(AccessibleThing, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

// An object that overrides nothing.
class Plain : public CKTAccessible {};

TEST(Accessible, AnObjectThatOverridesNothingAnswersNotImplemented) {
  Plain plain;
  IAccessible* p = &plain.m_xAccessible;
  VARIANT self = Child(0);
  IDispatch* pDisp = nullptr;
  LONG n = 0;
  BSTR bstr = nullptr;
  VARIANT v;
  ::VariantInit(&v);
  const HRESULT answers[] = {
      p->get_accParent(&pDisp),        p->get_accChildCount(&n),         p->get_accChild(self, &pDisp),
      p->get_accName(self, &bstr),     p->get_accValue(self, &bstr),     p->get_accDescription(self, &bstr),
      p->get_accRole(self, &v),        p->get_accState(self, &v),        p->get_accHelp(self, &bstr),
      p->get_accHelpTopic(&bstr, self, &n), p->get_accKeyboardShortcut(self, &bstr),
      p->get_accDefaultAction(self, &bstr), p->accSelect(SELFLAG_TAKEFOCUS, self),
      p->accLocation(&n, &n, &n, &n, self), p->accNavigate(NAVDIR_NEXT, self, &v), p->accHitTest(1, 1, &v),
      p->accDoDefaultAction(self),     p->put_accName(self, nullptr),    p->put_accValue(self, nullptr),
      p->GetTypeInfoCount(nullptr),    p->Invoke(0, IID_IUnknown, 0, 0, nullptr, nullptr, nullptr, nullptr),
  };
  for (HRESULT hr : answers) EXPECT_EQ(hr, E_NOTIMPL);
  // Focus and selection answer S_FALSE instead of E_NOTIMPL, so they are kept out of the list
  // above.
  EXPECT_EQ(p->get_accFocus(&v), S_FALSE);
  EXPECT_EQ(p->get_accSelection(&v), S_FALSE);
  // Without a command target there is nothing to count or to query.
  void* pv = &pv;
  // pv starts as its own address, so the null check that follows proves that a failed query clears
  // the pointer.
  EXPECT_EQ(p->QueryInterface(IID_IAccessible, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(p->AddRef(), 1u);
  EXPECT_EQ(p->Release(), 1u);
}

TEST(Accessible, ChildIndexOfEveryKindOfVariant) {
  SHORT s = 5;
  LONG l = 9;
  VARIANT inner = Child(7);
  VARIANT bstr;
  ::VariantInit(&bstr);
  bstr.vt = VT_BSTR;
  bstr.bstrVal = nullptr;
  // A reference to a variant that holds a string: following it succeeds, but the type found is no
  // child number, so -1 is expected.
  VARIANT refBstr;
  refBstr.vt = VT_VARIANT | VT_BYREF;
  refBstr.pvarVal = &bstr;

  // p is used for the VT_BYREF types and value for the others.
  struct Case {
    VARTYPE vt;
    void* p;
    LONG value;
    LONG expected;
  } cases[] = {
      {VT_EMPTY, nullptr, 0, 0},
      {VT_I2, nullptr, 4, 4},
      {VT_I4, nullptr, 12, 12},
      {VT_I2 | VT_BYREF, &s, 0, 5},
      {VT_I4 | VT_BYREF, &l, 0, 9},
      {VT_I4 | VT_BYREF, nullptr, 0, -1},
      {VT_VARIANT | VT_BYREF, &inner, 0, 7},
      {VT_VARIANT | VT_BYREF, &refBstr, 0, -1},
      {VT_VARIANT | VT_BYREF, nullptr, 0, -1},
      {VT_BSTR, nullptr, 0, -1},
      {VT_R8, nullptr, 0, -1},
  };
  for (const Case& c : cases) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = c.vt;
    if (c.vt & VT_BYREF)
      v.byref = c.p;
    else if (c.vt == VT_I2)
      v.iVal = static_cast<SHORT>(c.value);
    else
      v.lVal = c.value;
    EXPECT_EQ(CKTAccessible::GetChildIndex(&v), c.expected) << c.vt;
  }
  EXPECT_EQ(CKTAccessible::GetChildIndex(nullptr), -1);
  // A variant that refers to itself: following references has to stop at some point and give -1
  // instead of running on.
  VARIANT loop;
  loop.vt = VT_VARIANT | VT_BYREF;
  loop.pvarVal = &loop;
  EXPECT_EQ(CKTAccessible::GetChildIndex(&loop), -1);
}

LRESULT CALLBACK AnsweringProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // OBJID_CLIENT is a negative 32-bit number, so lParam is cut to LONG and its upper half on a
  // 64-bit build does not matter.
  if (nMessage == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    auto* pThing = reinterpret_cast<AccessibleThing*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    return pThing->LresultFromObject(IID_IAccessible, wParam, pThing->Accessible());
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

TEST(Accessible, AClientGetsTheObjectAWindowHandsOut) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &AnsweringProc;
  wc.lpszClassName = "KTAccessibleTest";
  // Registered for the process's life: a later run of the case finds it.
  ASSERT_TRUE(::RegisterClassA(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  HWND hWnd = ::CreateWindowExA(0, "KTAccessibleTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  auto* pThing = new AccessibleThing;
  ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pThing));

  CKTAccessible client;
  IAccessible* pAcc = nullptr;
  ASSERT_EQ(client.AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&pAcc)),
            S_OK);
  EXPECT_EQ(pAcc, pThing->Accessible());
  // One reference from new and one held by the client through pAcc.
  EXPECT_EQ(pThing->m_dwRef, 2);
  LONG n = 0;
  EXPECT_EQ(pAcc->get_accChildCount(&n), S_OK);
  EXPECT_EQ(n, 3);
  BSTR name = nullptr;
  EXPECT_EQ(pAcc->get_accName(Child(0), &name), S_OK);
  EXPECT_EQ(std::u16string(name), u"菜单栏");
  ::SysFreeString(name);
  EXPECT_EQ(pAcc->get_accName(Child(2), &name), E_INVALIDARG);
  // Brings the count back to 1, so that the InternalRelease at the end is the one that deletes the
  // object.
  pAcc->Release();

  // Other objects of the window: nothing answers.
  void* pv = nullptr;
  // AnsweringProc leaves OBJID_MENU to DefWindowProcA, which supplies no object here.
  EXPECT_EQ(client.AccessibleObjectFromWindow(hWnd, OBJID_MENU, IID_IAccessible, &pv), E_FAIL);
  EXPECT_EQ(pv, nullptr);

  ::DestroyWindow(hWnd);
  // Comes after DestroyWindow because the window still holds a raw pointer to the object.
  pThing->InternalRelease();  // deletes it
}

TEST(Accessible, EventsReachWinEventHooks) {
  // Static because the hook is a plain function pointer, so its lambda can capture nothing; reset
  // below for repeated runs.
  static int s_events;
  s_events = 0;
  HWINEVENTHOOK hHook = ::SetWinEventHook(
      EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND, LONG idObject, LONG idChild, DWORD, DWORD) {
        if (idObject == OBJID_CLIENT && idChild == 4) ++s_events;
      },
      0, 0, 0);
  CKTAccessible object;
  object.NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, 4);
  object.NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, 4);
  // No message loop runs before this check, so the hook must have been called by the time
  // NotifyWinEvent returned.
  EXPECT_EQ(s_events, 2);
  ::UnhookWinEvent(hHook);
}

}  // namespace
