/*
 * Checks the process-wide skin manager: its defaults, its state after a failed load, its
 * replacement and its exit handler. The cases share whichever manager the process holds, so what
 * one sets can be seen by the next.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/skin/skin_manager.h"

TEST(SkinManager, OneManagerPerProcessWithNewWindowsSkinnedByDefault) {
  CKTSkinManager* m = KTSkinManager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(KTSkinManager(), m);
  EXPECT_TRUE(m->GetAutoApplyNewWindows());
  EXPECT_TRUE(m->GetAutoApplyNewThreads());
  EXPECT_EQ(m->GetApplyOptions(), 15u);
  EXPECT_FALSE(m->IsEnabled());
}

TEST(SkinManager, PackageThatCannotBeReadLeavesTheSkinOff) {
  char tmpl[] = "/tmp/tams-skin-XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  std::filesystem::path junk = dir / "Broken.twstyles";
  std::ofstream(junk) << "not a skin package";
  CKTSkinManager* m = KTSkinManager();
  for (std::string path : {(dir / "Missing.twstyles").string(), junk.string(), std::string()}) {
    // The three paths fail in different ways: no such file, a file that is no package, and an
    // empty string.
    EXPECT_FALSE(m->LoadSkin(path.c_str(), "NormalRed.ini")) << path;
    EXPECT_FALSE(m->IsEnabled());
    EXPECT_EQ(m->GetSchema(), nullptr);
  }
  CString path, ini;
  m->GetCurrentSkinName(path, ini);
  // The ini name of the last attempt is kept even though that load failed.
  EXPECT_STREQ(ini.GetString(), "NormalRed.ini");
  std::filesystem::remove_all(dir);
}

TEST(SkinManager, ReplacingTheManager) {
  EXPECT_EQ(CKTSkinManager::SetSkinManager(nullptr), nullptr);
  CKTSkinManager* first = KTSkinManager();
  auto* second = new CKTSkinManager;
  // With FALSE the old manager is handed back alive and now belongs to the caller, hence the
  // delete below.
  EXPECT_EQ(CKTSkinManager::SetSkinManager(second, FALSE), first);
  EXPECT_EQ(KTSkinManager(), second);
  delete first;
  CKTSkinManager::DestroySkinManager();
  EXPECT_NE(KTSkinManager(), second);  // a fresh one on next use
}

// The toolkit's exit teardown deletes the manager in the skin manager's slot.
TEST(SkinManager, TheExitTeardownDeletesTheManager) {
  EXPECT_EQ(KTGetExitSlotHandler(KTExitSkinManager), &CKTSkinManager::DestroySkinManager);
}
