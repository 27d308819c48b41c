// Skin objects: which object a window gets, dialog texture modes, the two
// message routes, unsubclassing and the end of an object with its window.
#include <gtest/gtest.h>

#include "platform/controls/dialog.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/foundation/registered_messages.h"
#include "toolkit/skin/skin_application_frame.h"
#include "toolkit/skin/tests/skin_window_fixture.h"

using namespace skintest;

namespace {

// The stand-in for a per-class object the tests register.
class TestObject : public CKTSkinObject {
 public:
  static CKTSkinObject* Create() { return new TestObject; }
  static CKTSkinObject* CreateSubclassing() {
    auto* object = new TestObject;
    object->m_bSubclassAtAttach = TRUE;
    return object;
  }
  ~TestObject() override { ++Deleted(); }
  static int& Deleted() {
    static int count = 0;
    return count;
  }
};

// A window class of the application: its procedure passes everything on
// to DefWindowProcA (or DefDlgProcA for the dialog class).
LRESULT CALLBACK AppProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
LRESULT CALLBACK AppDialogProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefDlgProcA(h, m, w, l); }

// A property sheet as the platform's would answer: its tab control, and a
// header whose first field is the sheet itself.
LRESULT CALLBACK SheetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == 0x0474) return reinterpret_cast<LRESULT>(h);
  return DefWindowProcA(h, m, w, l);
}

void RegisterTestClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpfnWndProc = &AppProc;
  wc.lpszClassName = "SkinTestApp";
  RegisterClassA(&wc);
  wc.lpfnWndProc = &AppDialogProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "SkinTestDialog";
  RegisterClassA(&wc);
  wc.lpfnWndProc = &SheetProc;
  wc.lpszClassName = "SkinTestSheet";
  RegisterClassA(&wc);
}

enum Expect { kNone, kFrame, kAppFrame, kTest };

}  // namespace

class SkinObjects : public LoadedSkinTest {
 protected:
  void SetUp() override {
    LoadedSkinTest::SetUp();
    RegisterTestClasses();
  }
};

TEST_F(SkinObjects, TheClassNameChoosesTheObject) {
  CKTSkinManager* manager = KTSkinManager();
  manager->SetAutoApplyNewWindows(FALSE);
  manager->GetClassMap()->SetAt("Button", new CKTSkinObjectClassInfo(&TestObject::Create));
  HWND w = Make("SkinTestApp", WS_POPUP);
  struct Row {
    const char* name;
    Expect expect;
    bool forms;
  } rows[] = {
      {"tooltips_class32", kNone, false},
      {"TOOLTIPS_CLASS32", kAppFrame, false},  // compared exactly
      {"IME", kNone, false},
      {"ime", kNone, false},
      {"CicMarshalWndClass", kNone, false},
      {"msctfime ui", kNone, false},
      {"WindowsForms10.BUTTON.app.0.1", kTest, true},
      {"WindowsForms10.button.app", kTest, true},
      {"WindowsForms10.EDIT.app.0.1", kFrame, true},      // the edit's object
      {"WindowsForms10.Unknown.app", kAppFrame, true},
      {"WindowsForms10.BUTTON", kAppFrame, true},         // a single dot
      {"Internet Explorer_Server", kNone, false},
      {"OleMainThreadWndClass", kNone, false},
      {"#32768", kNone, false},
      {"SysPager", kNone, false},
      {"KTSkinManagerMenu", kNone, false},
      {"Edit", kFrame, false},  // the controls' own objects
      {"SysListView32", kFrame, false},
      {"Button", kTest, false},
      {"AfxWnd42s", kAppFrame, false},
      {"#32770", kAppFrame, false},
  };
  for (const Row& row : rows) {
    CREATESTRUCTA cs = {};
    cs.style = WS_POPUP;
    CKTSkinObject* object = manager->HookWindow(w, row.name, &cs, FALSE);
    const Expect got = !object                                                   ? kNone
                       : dynamic_cast<CKTSkinObjectApplicationFrame*>(object) ? kAppFrame
                       : object->AsFrame()                                    ? kFrame
                                                                              : kTest;
    EXPECT_EQ(got, row.expect) << row.name;
    if (!object) continue;
    EXPECT_EQ(manager->Lookup(w), object) << row.name;
    EXPECT_EQ(object->IsWindowsForms(), row.forms ? TRUE : FALSE) << row.name;
    manager->Remove(w, FALSE);
    EXPECT_EQ(manager->Lookup(w), nullptr) << row.name;
  }
}

TEST_F(SkinObjects, DialogTextureModes) {
  CKTSkinManager* manager = KTSkinManager();
  manager->SetAutoApplyNewWindows(FALSE);
  HWND parent = Make("SkinTestApp", WS_POPUP);
  HWND sheet = Make("SkinTestDialog", WS_POPUP);
  HWND wizard = Make("SkinTestDialog", WS_POPUP);
  // The sheets answer the tab-control question; the wizard's header has a
  // wizard style.
  SetWindowLongPtrA(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SheetProc));
  SetWindowLongPtrA(wizard, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SheetProc));
  static ULONG_PTR sheetHeader[3], wizardHeader[3];
  sheetHeader[0] = reinterpret_cast<ULONG_PTR>(sheet);
  wizardHeader[0] = reinterpret_cast<ULONG_PTR>(wizard);
  wizardHeader[2] = 0x20;
  SetWindowLongPtrA(sheet, DWLP_USER, reinterpret_cast<LONG_PTR>(sheetHeader));
  SetWindowLongPtrA(wizard, DWLP_USER, reinterpret_cast<LONG_PTR>(wizardHeader));
  ASSERT_NE(manager->HookWindow(parent, "#32770", nullptr, FALSE), nullptr);
  EXPECT_EQ(manager->Lookup(parent)->GetDialogTextureMode(), 2u);

  HWND page = Make("SkinTestApp", WS_CHILD, 0, 50, 50, parent);
  struct Row {
    const char* what;
    HWND parent;
    DWORD style;
    DWORD parentMode;  // 0: leave it
    DWORD expect;
  } rows[] = {
      {"a child page of a texture-6 dialog", parent, WS_CHILD | DS_CONTROL, 6, 6},
      {"a child page without DS_CONTROL", parent, WS_CHILD, 6, 2},
      {"a child page of a texture-2 dialog", parent, WS_CHILD | DS_CONTROL, 2, 2},
      {"a page of a property sheet", sheet, WS_CHILD | DS_CONTROL, 0, 6},
      {"a page of a wizard", wizard, WS_CHILD | DS_CONTROL, 0, 2},
      {"a top-level dialog", nullptr, WS_POPUP | DS_CONTROL, 0, 2},
  };
  for (const Row& row : rows) {
    if (row.parentMode) {
      ASSERT_EQ(manager->EnableThemeDialogTexture(parent, row.parentMode), S_OK);
    }
    CREATESTRUCTA cs = {};
    cs.style = (LONG)row.style;
    cs.hwndParent = row.parent;
    CKTSkinObject* object = manager->HookWindow(page, "#32770", &cs, FALSE);
    ASSERT_NE(object, nullptr) << row.what;
    EXPECT_EQ(object->GetDialogTextureMode(), row.expect) << row.what;
    manager->Remove(page, FALSE);
  }
  EXPECT_EQ(manager->EnableThemeDialogTexture(page, 6), E_INVALIDARG);
}

TEST_F(SkinObjects, NewWindowsGetTheirObjectsAndSystemProceduresAreSubclassedAtAttach) {
  CKTSkinManager* manager = KTSkinManager();
  HWND system = Make("Static", WS_POPUP);
  HWND app = Make("SkinTestApp", WS_POPUP);
  HWND dialog = Make("SkinTestDialog", WS_POPUP);
  HWND edit = Make("Edit", WS_POPUP);
  ASSERT_NE(manager->Lookup(system), nullptr);
  EXPECT_TRUE(manager->Lookup(system)->IsSubclassed());
  // Installed in the window's own form.
  if (IsWindowUnicode(system))
    EXPECT_EQ(GetWindowLongPtrW(system, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CKTSkinObject::SubclassProcW));
  else
    EXPECT_EQ(GetWindowLongPtrA(system, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CKTSkinObject::SubclassProc));
  ASSERT_NE(manager->Lookup(app), nullptr);
  EXPECT_FALSE(manager->Lookup(app)->IsSubclassed());
  EXPECT_EQ(manager->Lookup(app)->GetSavedProcedure(), &AppProc);
  ASSERT_NE(manager->Lookup(dialog), nullptr);
  EXPECT_FALSE(manager->Lookup(dialog)->IsSubclassed());
  ASSERT_NE(manager->Lookup(edit), nullptr);
  EXPECT_TRUE(manager->Lookup(edit)->IsSubclassed());
  // Subclassed objects pass everything on while no skin is loaded.
  SetWindowTextA(system, "text");
  char text[8] = {};
  GetWindowTextA(system, text, 8);
  EXPECT_STREQ(text, "text");
}

// A window created in the wide form is subclassed in the wide form: its
// texts reach its own procedure as they were sent, ANSI or wide.
TEST_F(SkinObjects, WideWindowsKeepTheirTexts) {
  Load();
  HWND w = Track(CreateWindowExW(0, u"Static", u"宽", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(KTSkinManager()->Lookup(w), nullptr);
  ASSERT_TRUE(KTSkinManager()->Lookup(w)->IsSubclassed());
  WCHAR wide[8] = {};
  GetWindowTextW(w, wide, 8);
  EXPECT_EQ(std::u16string(wide), u"宽");
  SetWindowTextA(w, "客户资料");
  char narrow[16] = {};
  GetWindowTextA(w, narrow, 16);
  EXPECT_STREQ(narrow, "客户资料");
  SetWindowTextW(w, u"李小姐");
  GetWindowTextW(w, wide, 8);
  EXPECT_EQ(std::u16string(wide), u"李小姐");
}

// The frame object sets the client area of windows whose procedures are
// the application's: DefWindowProc and DefDlgProc bring the messages to it.
TEST_F(SkinObjects, ApplicationProceduresReachTheObjectThroughTheDefaultProcedures) {
  CKTSkinManager* manager = Load();
  for (const char* cls : {"SkinTestApp", "SkinTestDialog"}) {
    HWND w = Make(cls, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 200, 150);
    ASSERT_NE(manager->Lookup(w), nullptr) << cls;
    EXPECT_FALSE(manager->Lookup(w)->IsSubclassed()) << cls;
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const RECT b = manager->GetSchema()->CalcWindowBorders(w);
    RECT wr, client;
    GetWindowRect(w, &wr);
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, (wr.right - wr.left) - b.left - b.right) << cls;
    EXPECT_EQ(client.bottom, (wr.bottom - wr.top) - b.top - b.bottom) << cls;
    // The caption and the borders (a dialog frame and the window edge).
    EXPECT_EQ(b.top, kSkinCaptionBarHeight + 1 + b.left) << cls;
  }
}

// A message the object is already handling goes to the platform unchanged
// when it comes back through a default procedure.
TEST_F(SkinObjects, AMessageBeingHandledPassesThroughUnchanged) {
  CKTSkinManager* manager = Load();
  HWND w = Make("SkinTestApp", WS_OVERLAPPED | WS_CAPTION, 0, 200, 150);
  CKTSkinObject* object = manager->Lookup(w);
  ASSERT_NE(object, nullptr);
  auto calc = [&](bool handling) {
    RECT rc = {0, 0, 200, 150};
    if (handling) {
      object->PushDescriptor(WM_NCCALCSIZE, CKTSkinObject::defWindowProc, nullptr, nullptr);
    }
    SendMessageA(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    if (handling) {
      object->PopDescriptor();
    }
    return rc;
  };
  RECT platformRect = {0, 0, 200, 150};
  KTSkinOriginal<LRESULT (*)(HWND, UINT, WPARAM, LPARAM)>("USER32.DLL", "DefWindowProcA")(
      w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&platformRect));
  const RECT skinned = calc(false), passed = calc(true);
  EXPECT_NE(skinned.top, platformRect.top);
  EXPECT_EQ(passed.top, platformRect.top);
  EXPECT_EQ(passed.left, platformRect.left);
  EXPECT_EQ(object->GetCurrentDefMessage(), 0u);
}

TEST_F(SkinObjects, UnsubclassingLeavesAProcedureALaterSubclassDependsOn) {
  CKTSkinManager* manager = KTSkinManager();
  static WNDPROC below;
  static bool answer;
  auto later = +[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == KTGetSinkRemovedMessage()) return answer ? 1 : 0;
    return CallWindowProcA(below, h, m, w, l);
  };
  for (bool depends : {true, false}) {
    HWND w = Make("Static", WS_POPUP);
    CKTSkinObject* object = manager->Lookup(w);
    ASSERT_NE(object, nullptr);
    const WNDPROC original = object->GetSavedProcedure();
    if (depends) {
      below = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(later)));
      answer = true;
    }
    manager->Remove(w, FALSE);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC),
              depends ? reinterpret_cast<LONG_PTR>(later) : reinterpret_cast<LONG_PTR>(original))
        << depends;
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }
}

// WM_NCDESTROY removes the object; the object lives until that message is
// done.
TEST_F(SkinObjects, TheObjectGoesWithItsWindowAfterTheLastMessage) {
  CKTSkinManager* manager = Load();
  manager->GetClassMap()->SetAt("SkinTestApp", new CKTSkinObjectClassInfo(&TestObject::CreateSubclassing));
  static int deletedAtNcDestroy;
  static bool lookedUp;
  static WNDPROC saved;
  HWND w = Make("SkinTestApp", WS_POPUP);
  ASSERT_NE(manager->Lookup(w), nullptr);
  ASSERT_TRUE(manager->Lookup(w)->IsSubclassed());
  CKTSkinObject* object = manager->Lookup(w);
  saved = object->GetSavedProcedure();
  lookedUp = true;
  struct Probe {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
      if (m == WM_NCDESTROY) {
        deletedAtNcDestroy = TestObject::Deleted();
        lookedUp = KTSkinManager()->Lookup(h) != nullptr;
      }
      return CallWindowProcA(saved, h, m, wp, lp);
    }
  };
  // The probe stands where the object's saved procedure is: the object
  // calls it on.
  *object->GetSuperWndProcAddr() = &Probe::Proc;
  const int before = TestObject::Deleted();
  const size_t count = manager->GetObjectCount();
  DestroyWindow(w);
  EXPECT_FALSE(lookedUp);                     // removed from the map first
  EXPECT_EQ(deletedAtNcDestroy, before);      // but alive during the message
  EXPECT_EQ(TestObject::Deleted(), before + 1);
  EXPECT_EQ(manager->GetObjectCount(), count - 1);
}

TEST_F(SkinObjects, ABroadcastDropsTheEntriesOfWindowsThatAreGone) {
  CKTSkinManager* manager = KTSkinManager();
  // Without a skin, an object reached only through the default procedures
  // does not hear WM_NCDESTROY: its entry outlives the window.
  HWND w = CreateWindowExA(0, "SkinTestApp", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(manager->Lookup(w), nullptr);
  DestroyWindow(w);
  EXPECT_NE(manager->Lookup(w), nullptr);
  manager->OnSkinChanged(FALSE, FALSE);
  EXPECT_EQ(manager->Lookup(w), nullptr);
}

TEST_F(SkinObjects, ApplyWindowAttachesExistingWindowsAndTheirChildren) {
  CKTSkinManager* manager = KTSkinManager();
  manager->SetAutoApplyNewWindows(FALSE);
  HWND parent = Make("SkinTestApp", WS_POPUP);
  HWND child = Make("SkinTestApp", WS_CHILD, 0, 20, 20, parent);
  HWND edit = Make("Edit", WS_CHILD, 0, 20, 20, parent);
  EXPECT_EQ(manager->Lookup(parent), nullptr);
  manager->ApplyWindow(parent);
  EXPECT_NE(manager->Lookup(parent), nullptr);
  EXPECT_NE(manager->Lookup(child), nullptr);
  EXPECT_NE(manager->Lookup(edit), nullptr);
}

// The reorder event starts the frame's recalculation timer on windows with
// borders or scroll bars, and only while a skin with option 2 is loaded.
TEST_F(SkinObjects, TheReorderEventStartsTheRecalculationTimer) {
  CKTSkinManager* manager = KTSkinManager();
  HWND framed = Make("SkinTestApp", WS_POPUP | WS_BORDER);
  HWND bare = Make("SkinTestApp", WS_POPUP);
  NotifyWinEvent(kSkinReorderEvent, framed, 0, 0);
  EXPECT_FALSE(KillTimer(framed, kSkinRecalcTimer));  // no skin yet
  Load();
  NotifyWinEvent(kSkinReorderEvent, framed, 0, 0);
  NotifyWinEvent(kSkinReorderEvent, bare, 0, 0);
  NotifyWinEvent(kSkinReorderEvent, framed, 1, 0);  // a child object, not the window
  EXPECT_TRUE(KillTimer(framed, kSkinRecalcTimer));
  EXPECT_FALSE(KillTimer(bare, kSkinRecalcTimer));
  manager->SetApplyOptions(KTSkinColors);
  NotifyWinEvent(kSkinReorderEvent, framed, 0, 0);
  EXPECT_FALSE(KillTimer(framed, kSkinRecalcTimer));
}

// A window given a schema of its own draws from it; its children with
// objects follow; null gives them the manager's again.
TEST_F(SkinObjects, AWindowSchemaReachesTheWindowAndItsDescendants) {
  CKTSkinManager* manager = Load();
  HWND parent = Make("SkinTestApp", WS_POPUP);
  HWND child = Make("SkinTestApp", WS_CHILD, 0, 20, 20, parent);
  Released<CKTSkinManagerSchema> other(manager->CreateSchema(package_.c_str(), "Scheme.ini"));
  ASSERT_NE(other.get(), nullptr);
  EXPECT_NE(other.get(), manager->GetSchema());
  manager->SetWindowSchema(parent, other.get());
  EXPECT_EQ(manager->Lookup(parent)->GetSchema(), other.get());
  EXPECT_EQ(manager->Lookup(child)->GetSchema(), other.get());
  EXPECT_EQ(manager->GetSkinClass(manager->Lookup(child), "WINDOW")->GetSchema(), other.get());
  manager->SetWindowSchema(parent, nullptr);
  EXPECT_EQ(manager->Lookup(child)->GetSchema(), manager->GetSchema());
  // A low-colour desktop makes no schema.
  CKTSkinManager::SetLowColorTest(+[]() -> BOOL { return TRUE; });
  EXPECT_EQ(manager->CreateSchema(package_.c_str(), "Scheme.ini"), nullptr);
  CKTSkinManager::SetLowColorTest(nullptr);
}

// A theme wrapper given the skin's table answers from the skin without the
// visual-style module.
TEST_F(SkinObjects, ThemeEntriesGoIntoAWrappersOwnTable) {
  Load();
  CKTWinThemeWrapper wrapper;
  ProvideThemeEntries(&wrapper);
  EXPECT_TRUE(wrapper.IsThemeActive());
  ASSERT_NE(wrapper.OpenThemeData(nullptr, u"WINDOW"), nullptr);
  EXPECT_EQ(wrapper.GetThemeSysColor(1601 + COLOR_WINDOW), kSkinWindow);
  Canvas canvas(40, 20, RGB(0, 0, 0));
  RECT rc = {0, 0, 40, 20};
  EXPECT_EQ(wrapper.DrawThemeBackground(canvas.hdc(), WP_CAPTION, 1, &rc, nullptr), S_OK);
  EXPECT_EQ(canvas.At(20, 10), kSkinCaption);
  // A clip narrower than the rectangle keeps the drawing inside it.
  canvas.Fill(RGB(0, 0, 0));
  RECT clip = {0, 0, 10, 20};
  EXPECT_EQ(wrapper.DrawThemeBackground(canvas.hdc(), WP_CAPTION, 1, &rc, &clip), S_OK);
  EXPECT_EQ(canvas.At(5, 10), kSkinCaption);
  EXPECT_EQ(canvas.At(20, 10), RGB(0, 0, 0));
  HRGN after = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(canvas.hdc(), after), 0);  // the clip is put back (none)
  DeleteObject(after);
}
