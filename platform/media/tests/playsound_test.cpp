/*
 * Checks that the sound functions answer for a system without a sound device: a named sound
 * reports failure under different flags, a null name succeeds as a request to stop, and the device
 * count is zero. One more test finds the functions by name in the multimedia module.
 */
#include <gtest/gtest.h>

#include "platform/kernel/modules.h"
#include "platform/media/mmsystem.h"

namespace {

TEST(PlaySound, NamedSoundsAnswerAtOnceThatNothingPlayed) {
  // The menu sounds as the toolkit asks for them, and other kinds of names.
  struct Case {
    LPCSTR name;
    DWORD flags;
  } cases[] = {
      {"MenuCommand", SND_ALIAS | SND_NOWAIT | SND_NODEFAULT},
      {"MenuPopup", SND_ALIAS | SND_NOWAIT | SND_NODEFAULT},
      {"SystemAsterisk", SND_ALIAS},
      {"C:\\WINDOWS\\Media\\ding.wav", SND_FILENAME | SND_SYNC},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PlaySoundA(c.name, nullptr, c.flags)) << c.name;
  }
  EXPECT_FALSE(PlaySoundW(u"MenuPopup", nullptr, SND_ALIAS | SND_NODEFAULT));
  EXPECT_FALSE(sndPlaySoundA("MenuPopup", SND_ASYNC));
}

// The null name alone makes these succeed; the flags differ from call to call and must not matter.
TEST(PlaySound, StoppingAlwaysSucceeds) {
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, SND_PURGE));
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
  EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
}

TEST(PlaySound, IsFoundInTheMultimediaLibrary) {
  // The name is in lower case while the functions are registered under "WINMM.dll", so the lookup
  // has to ignore case.
  HMODULE winmm = GetModuleHandleA("winmm.dll");
  ASSERT_NE(winmm, nullptr);
  EXPECT_EQ(GetProcAddress(winmm, "PlaySoundA"), reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&PlaySoundA)));
  EXPECT_NE(GetProcAddress(winmm, "PlaySoundW"), nullptr);
  EXPECT_NE(GetProcAddress(winmm, "waveOutGetNumDevs"), nullptr);
}

TEST(PlaySound, NoOutputDeviceIsReported) {
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
}

}  // namespace
