/*
 * Checks the menu sound player by replacing its sound function with ones that record each request.
 * The player calls them on its own thread, so the list is guarded by a lock and an event tells the
 * test that a call has arrived. That event holds a single signal, so tests wait after a request
 * before making the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "toolkit/foundation/menu_sound.h"

namespace {

// The sounds asked for, from whichever thread.
std::mutex g_lock;
std::vector<std::string> g_played;
HANDLE g_hPlayed = nullptr;  // auto-reset: one sound asked for
HANDLE g_hRelease = nullptr;  // lets a stuck sound call return

// The entry is stored before the event is set, so a test woken by the event finds it in the list.
BOOL RecordSound(LPCSTR pszSound, HMODULE, DWORD fdwSound) {
  {
    std::lock_guard<std::mutex> g(g_lock);
    // For example "MenuPopup:73730", where 73730 is 65536 + 8192 + 2, the three flags added up. A
    // null name is the purge and is kept as "stop".
    g_played.push_back(pszSound ? std::string(pszSound) + ":" + std::to_string(fdwSound) : "stop");
  }
  ::SetEvent(g_hPlayed);
  return FALSE;
}

BOOL StuckSound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
  RecordSound(pszSound, hmod, fdwSound);
  // Only a real sound hangs; the purge passes, so a released thread can finish.
  if (pszSound) ::WaitForSingleObject(g_hRelease, INFINITE);
  return FALSE;
}

std::vector<std::string> Played() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_played;
}

class MenuSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_hPlayed) g_hPlayed = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Manual-reset, unlike the other event: once set it stays open until the next SetUp closes it.
    if (!g_hRelease) g_hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ::ResetEvent(g_hRelease);
    ::ResetEvent(g_hPlayed);  // a purge of the test before
    std::lock_guard<std::mutex> g(g_lock);
    g_played.clear();
  }
  // A failed ASSERT leaves only this helper; the calling test runs on.
  static void AwaitSound() { ASSERT_EQ(::WaitForSingleObject(g_hPlayed, 5000), WAIT_OBJECT_0); }
};

// Either switch being off keeps a request from starting the thread.
TEST_F(MenuSoundTest, StoppingAPlayerThatNeverPlayedCreatesNothing) {
  CKTMenuSoundPlayer player;
  EXPECT_FALSE(player.StopThread());
  EXPECT_FALSE(player.IsThreadRunning());
  player.EnableSound(FALSE);
  player.PlaySystemSound(KT_MENU_SOUND_POPUP);
  EXPECT_FALSE(player.IsThreadRunning());
  player.EnableSound(TRUE);
  player.EnableSystemSounds(FALSE);
  player.PlaySystemSound(KT_MENU_SOUND_POPUP);
  EXPECT_FALSE(player.IsThreadRunning());
}

TEST_F(MenuSoundTest, RequestsArePlayedOnTheThreadWhichStopsAndStartsAgain) {
  CKTMenuSoundPlayer player;
  player.SetSoundFunction(&RecordSound);
  player.PlaySystemSound(KT_MENU_SOUND_POPUP);
  EXPECT_TRUE(player.IsThreadRunning());
  AwaitSound();
  player.PlaySystemSound(KT_MENU_SOUND_COMMAND);
  AwaitSound();
  // The list is read right after this, so the purge must already be recorded when StopThread
  // returns.
  EXPECT_TRUE(player.StopThread());
  EXPECT_FALSE(player.IsThreadRunning());
  // SND_ALIAS | SND_NOWAIT | SND_NODEFAULT, then the purge on the way out.
  EXPECT_EQ(Played(), (std::vector<std::string>{"MenuPopup:73730", "MenuCommand:73730", "stop"}));

  player.PlaySystemSound(KT_MENU_SOUND_COMMAND);  // a later request starts a new thread
  EXPECT_TRUE(player.IsThreadRunning());
  AwaitSound();
  EXPECT_TRUE(player.StopThread());
}

TEST_F(MenuSoundTest, AThreadStuckInASoundIsLeftBehindAfterAboutASecond) {
  SYSTEMTIME st{2024, 5, 0, 10, 9, 0, 0, 0};
  platform::FakeClock::Enable(st);
  {
    // The player is destroyed at the end of this block while its first thread still hangs, so that
    // thread has to end without it.
    CKTMenuSoundPlayer player;
    player.SetSoundFunction(&StuckSound);
    player.PlaySystemSound(KT_MENU_SOUND_POPUP);
    AwaitSound();

    std::atomic<bool> stopped{false};
    // StopThread blocks the test's thread, so another one must move the clock or the wait would
    // not run out.
    std::thread clock([&] {
      // Time moves only when told; the stop waits ten times 100 ms.
      while (!stopped) {
        platform::FakeClock::Advance(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    uint64_t start = platform::TickNow();
    BOOL bStopped = player.StopThread();
    // Must come before the join, or the clock thread would loop for good.
    stopped = true;
    clock.join();
    // TRUE even though the thread was abandoned rather than ended.
    EXPECT_TRUE(bStopped);
    EXPECT_GE(platform::TickNow() - start, 1000u);
    EXPECT_FALSE(player.IsThreadRunning());

    // The player works again while the old thread still hangs.
    player.SetSoundFunction(&RecordSound);
    player.PlaySystemSound(KT_MENU_SOUND_COMMAND);
    AwaitSound();
    EXPECT_TRUE(player.StopThread());
    // Uses up this signal, so that the last wait below is answered by the old thread's purge and
    // not by this one.
    AwaitSound();  // the new thread's purge
  }
  platform::FakeClock::Disable();
  ::SetEvent(g_hRelease);  // the old thread ends by itself
  AwaitSound();            // with its purge
  EXPECT_EQ(Played(), (std::vector<std::string>{"MenuPopup:73730", "MenuCommand:73730", "stop", "stop"}));
}

TEST_F(MenuSoundTest, TheProcessPlayerIsOneAndPlaysNothingAudibleHere) {
  CKTMenuSoundPlayer* pPlayer = GetMenuSoundPlayer();
  EXPECT_EQ(pPlayer, GetMenuSoundPlayer());
  pPlayer->PlaySystemSound(KT_MENU_SOUND_POPUP);
  EXPECT_TRUE(pPlayer->IsThreadRunning());
  // The player is shared by the process, so its thread is stopped here rather than left running.
  EXPECT_TRUE(pPlayer->StopThread());
}

}  // namespace
