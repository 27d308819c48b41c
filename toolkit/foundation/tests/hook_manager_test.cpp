/*
 * Hooks listeners to real windows and checks who sees a message, in which order and with which
 * parameters. A probe message is sent, each participant appends its name to a shared trail, and
 * the trail and the result are compared. The tests then take listeners, rival subclassers and
 * windows away in different orders, also in the middle of a message, and check that the window
 * gets its own procedure back and that listeners are deleted exactly when they should be. The
 * trail is static, so it is cleared before each probe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/registered_messages.h"

namespace {

constexpr UINT kProbe = WM_USER + 77;

// Every procedure in a window's chain notes its name here when it sees the
// probe message.
std::vector<std::string>& Trail() {
  static std::vector<std::string> trail;
  return trail;
}

// The wParam goes into the trail, so a test can see what the listeners did to it on the way. The
// answer of 100 tells the window's result from a listener's 7.
LRESULT CALLBACK OwnProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == kProbe) {
    Trail().push_back("window:" + std::to_string(wParam));
    return 100;
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

LRESULT CALLBACK OwnProcW(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// Notes the probe, adds 1 to wParam, sets the result to 7 and returns m_answer: 0 lets the next
// listener be asked, 1 ends the message with the listener's result, 2 skips the remaining
// listeners but still runs the window. The counter behind pDeleted, if given, goes up when the
// object is destroyed.
class Listener : public CKTHookManagerHookAble {
 public:
  Listener(std::string name, int answer, int* pDeleted = nullptr) : m_name(std::move(name)), m_answer(answer), m_pDeleted(pDeleted) {}
  ~Listener() override {
    if (m_pDeleted) ++*m_pDeleted;
  }
  int OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT& lResult) override {
    // Comes before the probe filter, since the removal message would otherwise return early and go
    // unnoticed.
    if (nMessage == KTGetSinkRemovedMessage()) m_sawSinkRemoved = true;
    if (nMessage != kProbe) return 0;
    Trail().push_back(m_name);
    // wParam is a reference, so the change is passed on to the next listener and to the window.
    wParam += 1;
    lResult = 7;
    return m_answer;
  }
  std::string m_name;
  int m_answer;
  int* m_pDeleted;
  bool m_sawSinkRemoved = false;
};

// Another subclasser of the kind the removal message is for: it takes the
// procedure it had replaced back when told to.
struct Subclasser {
  // Static state holds a single installation, so installing again overwrites the predecessor of
  // the one before.
  static WNDPROC s_prev;
  static bool s_followsProtocol;
  static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    // wParam names the procedure that is leaving and lParam the one it had replaced. The message
    // is taken only when the leaving procedure is the one called directly from here; returning 1
    // tells the sender so.
    if (nMessage == KTGetSinkRemovedMessage() && s_followsProtocol && reinterpret_cast<WNDPROC>(wParam) == s_prev) {
      s_prev = reinterpret_cast<WNDPROC>(lParam);
      return 1;
    }
    if (nMessage == kProbe) Trail().push_back("subclasser");
    // Anything not taken above goes down the chain, including a removal message that is ignored or
    // meant for another subclasser.
    return ::CallWindowProcA(s_prev, hWnd, nMessage, wParam, lParam);
  }
  static void Install(HWND hWnd, bool followsProtocol) {
    s_followsProtocol = followsProtocol;
    s_prev = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
};
WNDPROC Subclasser::s_prev = nullptr;
bool Subclasser::s_followsProtocol = true;

class HookManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window classes stay registered for the whole process and a second registration would fail,
    // so the lambda runs once and later tests reuse its result.
    static bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &OwnProc;
      wc.lpszClassName = "KTHookTestA";
      WNDCLASSW ww{};
      ww.lpfnWndProc = &OwnProcW;
      ww.lpszClassName = u"KTHookTestW";
      return ::RegisterClassA(&wc) != 0 && ::RegisterClassW(&ww) != 0;
    }();
    ASSERT_TRUE(registered);
    m_hWnd = ::CreateWindowExA(0, "KTHookTestA", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hWnd, nullptr);
    Trail().clear();
  }
  void TearDown() override {
    // Some tests destroy the window themselves.
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  }
  std::vector<std::string> Probe(WPARAM wParam = 0, LRESULT* pResult = nullptr) {
    Trail().clear();
    // SendMessage to a window of the same thread returns after the whole chain has run, so the
    // trail is complete on the next line.
    LRESULT lResult = ::SendMessageA(m_hWnd, kProbe, wParam, 0);
    if (pResult) *pResult = lResult;
    return Trail();
  }
  WNDPROC CurrentProc() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)); }

  HWND m_hWnd = nullptr;
};

using Trail_t = std::vector<std::string>;

TEST_F(HookManagerTest, LaterListenersSeeMessagesFirstAndAnswersDecideTheRest) {
  Listener first("first", 0), second("second", 0);
  GetHookManager()->SetHook(m_hWnd, &first);
  GetHookManager()->SetHook(m_hWnd, &second);
  // A repeated SetHook neither adds an entry nor changes the order.
  GetHookManager()->SetHook(m_hWnd, &second);  // once only
  EXPECT_EQ(GetHookManager()->Lookup(m_hWnd)->GetSize(), 2);

  LRESULT lResult = 0;
  // Each listener adds 1 to wParam on the way to the window procedure.
  EXPECT_EQ(Probe(0, &lResult), (Trail_t{"second", "first", "window:2"}));
  EXPECT_EQ(lResult, 100);

  second.m_answer = 1;  // handled: nobody else sees it, its result goes back
  EXPECT_EQ(Probe(0, &lResult), (Trail_t{"second"}));
  EXPECT_EQ(lResult, 7);

  second.m_answer = 2;  // stop asking, but the window still runs
  EXPECT_EQ(Probe(5, &lResult), (Trail_t{"second", "window:6"}));
  // The listener set 7, but the window ran after it and its 100 is what comes back.
  EXPECT_EQ(lResult, 100);

  // Both listeners are locals that end before TearDown destroys the window, so they are taken out
  // here.
  GetHookManager()->RemoveAll(&first);
  GetHookManager()->RemoveAll(&second);
}

TEST_F(HookManagerTest, RemovingListenersInAnyOrderRestoresTheWindowAfterTheLast) {
  const WNDPROC own = CurrentProc();
  // Each order of removal of three listeners.
  const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
  for (const auto& order : orders) {
    Listener a("a", 0), b("b", 0), c("c", 0);
    Listener* all[] = {&a, &b, &c};
    for (Listener* p : all) GetHookManager()->SetHook(m_hWnd, p);
    EXPECT_NE(CurrentProc(), own);
    std::vector<std::string> expected{"c", "b", "a"};
    // For the order {1, 0, 2} the trail shrinks from c, b, a to c, a, then to c, then to nothing
    // but the window.
    for (int n = 0; n < 3; ++n) {
      Listener* removed = all[order[n]];
      GetHookManager()->RemoveHook(m_hWnd, removed);
      expected.erase(std::find(expected.begin(), expected.end(), removed->m_name));
      Trail_t trail = Probe();
      // Each listener answers 0, so the window is reached every time and its entry is the last.
      trail.pop_back();  // the window itself
      EXPECT_EQ(trail, expected);
    }
    // With the last listener gone the sink goes too: the original procedure is back and Lookup
    // finds nothing.
    EXPECT_EQ(CurrentProc(), own);
    EXPECT_EQ(GetHookManager()->Lookup(m_hWnd), nullptr);
  }
}

TEST_F(HookManagerTest, ASubclasserThatLeftWithTheRemovalMessageKeepsTheChain) {
  const WNDPROC own = CurrentProc();
  Listener listener("listener", 0);

  // A later subclasser over the sink: when the sink leaves, the subclasser
  // takes the window's own procedure as its predecessor.
  GetHookManager()->SetHook(m_hWnd, &listener);
  Subclasser::Install(m_hWnd, true);
  GetHookManager()->RemoveHook(m_hWnd, &listener);
  // Until the removal s_prev was the hook procedure; the message replaced it with the window's
  // own, so no call leads into the sink any more.
  EXPECT_EQ(Subclasser::s_prev, own);
  EXPECT_EQ(Probe(), (Trail_t{"subclasser", "window:0"}));
  ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));

  // An earlier subclasser under the sink leaving: the sink calls what the
  // subclasser had replaced.
  Subclasser::Install(m_hWnd, true);
  // Now the sink is on top, and the procedure it calls next is the subclasser's.
  GetHookManager()->SetHook(m_hWnd, &listener);
  // The subclasser's departure is announced by hand: its own procedure, then the one it had
  // replaced.
  LRESULT taken = ::SendMessageA(m_hWnd, KTGetSinkRemovedMessage(), reinterpret_cast<WPARAM>(&Subclasser::Proc),
                                 reinterpret_cast<LPARAM>(Subclasser::s_prev));
  EXPECT_EQ(taken, 1);
  // The sink handles the message itself, before any listener is asked.
  EXPECT_FALSE(listener.m_sawSinkRemoved);
  // The subclasser is missing from the trail although nothing reset the window's procedure: the
  // sink now calls past it.
  EXPECT_EQ(Probe(), (Trail_t{"listener", "window:1"}));
  GetHookManager()->RemoveHook(m_hWnd, &listener);
}

TEST_F(HookManagerTest, ASubclasserIgnoringTheRemovalMessageStaysInTheChain) {
  const WNDPROC own = CurrentProc();
  Listener listener("listener", 0);
  GetHookManager()->SetHook(m_hWnd, &listener);
  // Kept to show later that the subclasser puts back this very procedure.
  WNDPROC hook = CurrentProc();
  Subclasser::Install(m_hWnd, false);
  GetHookManager()->RemoveHook(m_hWnd, &listener);
  // The subclasser still calls the hook procedure, so even without a listener that procedure must
  // pass messages on to the window's own.
  EXPECT_EQ(Probe(), (Trail_t{"subclasser", "window:0"}));

  // It leaves the way it came, putting the hook procedure back: the window
  // still reaches its own procedure, and can be watched again.
  ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclasser::s_prev));
  EXPECT_EQ(CurrentProc(), hook);
  EXPECT_EQ(Probe(), (Trail_t{"window:0"}));
  GetHookManager()->SetHook(m_hWnd, &listener);
  EXPECT_EQ(Probe(), (Trail_t{"listener", "window:1"}));
  GetHookManager()->RemoveHook(m_hWnd, &listener);
  // With no subclasser on top this time, removing the listener restores the original procedure.
  EXPECT_EQ(CurrentProc(), own);
}

TEST_F(HookManagerTest, DestroyingTheWindowDropsItsSinkAndItsAutoDeleteListeners) {
  int deleted = 0;
  auto* owned = new Listener("owned", 0, &deleted);
  // The flag hands the listener over to the manager, so the test does not delete it.
  owned->m_bDeleteWithWindow = TRUE;
  Listener kept("kept", 0, &deleted);
  GetHookManager()->SetHook(m_hWnd, owned);
  GetHookManager()->SetHook(m_hWnd, &kept);
  ::DestroyWindow(m_hWnd);
  // Both listeners share the counter, but kept is a local that lives to the end of the test, so
  // the 1 can only come from owned.
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(kept.m_sawSinkRemoved);
  EXPECT_EQ(GetHookManager()->Lookup(m_hWnd), nullptr);
}

TEST_F(HookManagerTest, AnAutoDeleteListenerOnTwoWindowsGoesWithTheLast) {
  HWND hWnd2 = ::CreateWindowExA(0, "KTHookTestA", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  int deleted = 0;
  auto* shared = new Listener("shared", 0, &deleted);
  shared->m_bDeleteWithWindow = TRUE;
  GetHookManager()->SetHook(m_hWnd, shared);
  GetHookManager()->SetHook(hWnd2, shared);
  GetHookManager()->RemoveHook(m_hWnd, shared);
  // The listener is still hooked to the second window, so leaving the first must not delete it.
  EXPECT_EQ(deleted, 0);
  ::DestroyWindow(hWnd2);
  EXPECT_EQ(deleted, 1);

  auto* again = new Listener("again", 0, &deleted);
  again->m_bDeleteWithWindow = TRUE;
  hWnd2 = ::CreateWindowExA(0, "KTHookTestA", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  GetHookManager()->SetHook(m_hWnd, again);
  GetHookManager()->SetHook(hWnd2, again);
  GetHookManager()->RemoveAll(again);
  // RemoveAll takes it out of both windows and deletes it once: the count goes from 1 to 2, not to
  // 3.
  EXPECT_EQ(deleted, 2);
  ::DestroyWindow(hWnd2);
}

// Removes itself (and so is deleted) while it is being asked.
class SelfRemover : public CKTHookManagerHookAble {
 public:
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    // With the auto-delete flag set this object may be gone when RemoveHook returns, so no member
    // is used after it.
    if (nMessage == kProbe) GetHookManager()->RemoveHook(hWnd, this);
    return 0;
  }
};

TEST_F(HookManagerTest, AListenerMayLeaveWhileItIsAsked) {
  const WNDPROC own = CurrentProc();
  Listener below("below", 0);
  auto* remover = new SelfRemover;
  remover->m_bDeleteWithWindow = TRUE;
  GetHookManager()->SetHook(m_hWnd, &below);
  GetHookManager()->SetHook(m_hWnd, remover);
  // The walk goes on to the next listener after the current one has left. The remover does not
  // touch wParam, so the window sees just the 1 added by below.
  EXPECT_EQ(Probe(), (Trail_t{"below", "window:1"}));
  GetHookManager()->RemoveHook(m_hWnd, &below);  // the last one, while no message is under way
  EXPECT_EQ(CurrentProc(), own);

  // The only listener leaving during its own message: the window is
  // unsubclassed, the message still completes.
  auto* alone = new SelfRemover;
  alone->m_bDeleteWithWindow = TRUE;
  GetHookManager()->SetHook(m_hWnd, alone);
  // The window is still called although the sink lost its last listener in the middle of the
  // message.
  EXPECT_EQ(Probe(), (Trail_t{"window:0"}));
  EXPECT_EQ(CurrentProc(), own);
}

// On the probe destroys the window it listens to, and then deletes
// another listener of that window, as a frame's closing deletes its bars.
class Destroyer : public CKTHookManagerHookAble {
 public:
  explicit Destroyer(Listener* pVictim) : m_pVictim(pVictim) {}
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    if (nMessage != kProbe) return 0;
    ::DestroyWindow(hWnd);
    // The window is already destroyed here, but its sink is still in the middle of this message.
    // The victim has to be taken out before it is deleted, or the sink could still hold a pointer
    // to it.
    GetHookManager()->RemoveHook(hWnd, m_pVictim);
    delete m_pVictim;
    m_pVictim = nullptr;
    // Handled, so neither another listener nor the procedure of the dead window is asked.
    return 1;
  }
  Listener* m_pVictim;
};

TEST_F(HookManagerTest, AListenerDeletedAfterItsWindowWentDuringAMessageIsNotTouchedAgain) {
  int deleted = 0;
  auto* victim = new Listener("victim", 0, &deleted);
  Destroyer destroyer(victim);
  GetHookManager()->SetHook(m_hWnd, victim);
  // Hooked last and so asked first, while the victim is still waiting for its turn.
  GetHookManager()->SetHook(m_hWnd, &destroyer);
  ::SendMessageA(m_hWnd, kProbe, 0, 0);
  EXPECT_FALSE(::IsWindow(m_hWnd));
  // The victim has no auto-delete flag, so this one deletion is the explicit one in the Destroyer.
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(GetHookManager()->Lookup(m_hWnd), nullptr);

  // The same with RemoveAll, and an auto-delete listener still in the sink
  // goes when the message ends.
  m_hWnd = ::CreateWindowExA(0, "KTHookTestA", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  auto* owned = new Listener("owned", 0, &deleted);
  owned->m_bDeleteWithWindow = TRUE;
  auto* second = new Listener("second", 0, &deleted);
  Destroyer again(second);
  GetHookManager()->SetHook(m_hWnd, owned);
  GetHookManager()->SetHook(m_hWnd, second);
  GetHookManager()->SetHook(m_hWnd, &again);
  ::SendMessageA(m_hWnd, kProbe, 0, 0);
  // One from the first half, then second, deleted by the Destroyer, and owned, deleted through its
  // flag.
  EXPECT_EQ(deleted, 3);
}

// Lets the window answer first, then changes the answer.
class AfterDefault : public CKTHookManagerHookAble {
 public:
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT& lResult) override {
    if (nMessage != kProbe) return 0;
    // Default passes the current message on at once and returns the window's 100, giving 101. The
    // second call sends the same message with wParam 41 and adds another 100, which makes 201.
    lResult = GetHookManager()->Default() + 1;
    lResult += GetHookManager()->DefaultWithParams(41, 0);
    // The window has already run twice, so the message ends here and does not reach it a third
    // time.
    return 1;
  }
};

TEST_F(HookManagerTest, DefaultRunsTheWindowFirst) {
  AfterDefault listener;
  GetHookManager()->SetHook(m_hWnd, &listener);
  LRESULT lResult = 0;
  EXPECT_EQ(Probe(3, &lResult), (Trail_t{"window:3", "window:41"}));
  EXPECT_EQ(lResult, 201);
  GetHookManager()->RemoveHook(m_hWnd, &listener);
}

TEST_F(HookManagerTest, UnicodeWindowsGetTheirTextUnchanged) {
  HWND hWnd = ::CreateWindowExW(0, u"KTHookTestW", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  Listener listener("listener", 0);
  GetHookManager()->SetHook(hWnd, &listener);
  // The sink records that the window is a Unicode one. Treating it as a narrow window would send
  // its text through a code page conversion.
  EXPECT_TRUE(GetHookManager()->Lookup(hWnd)->m_bUnicode);
  ::SetWindowTextW(hWnd, u"客户资料");
  WCHAR szText[16] = {};
  ::GetWindowTextW(hWnd, szText, 16);
  EXPECT_EQ(std::u16string(szText), u"客户资料");
  char szNarrow[16] = {};
  ::GetWindowTextA(hWnd, szNarrow, 16);
  // The narrow call converts the same text on its way out, while the hook is still in place.
  EXPECT_STREQ(szNarrow, "客户资料");
  ::DestroyWindow(hWnd);
}

}  // namespace
