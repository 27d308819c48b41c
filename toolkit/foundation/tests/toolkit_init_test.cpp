/*
 * Checks what the toolkit sets up around the program's life: registrations made before main, the
 * fixed slots for serialisable classes, and handlers run at exit. Registration results are
 * compared with what Windows reports for the same names. The exit cases run in a child process
 * through EXPECT_EXIT, so their std::exit and handlers leave the test program alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "toolkit/foundation/docking_stickers.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/foundation/registered_messages.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/foundation/toolkit_init.h"

namespace {

TEST(ToolkitInit, RegistrationsArePresentBeforeTheProgramStarts) {
  // The start-up registration ran from a static initialiser, before main.
  EXPECT_TRUE(KTIsToolkitStarted());
  for (int slot = 0; slot < KTExitSlotCount; ++slot) EXPECT_TRUE(KTIsExitSlotArmed(static_cast<KTExitSlot>(slot)));

  struct Message {
    UINT number;
    LPCSTR name;
  } messages[] = {
      {KTGetSkinUpdateStateMessage(), "WM_SKINFRAMEWORK_UPDATESTATE"},
      {KTGetSkinQueryStateMessage(), "WM_SKINFRAMEWORK_QUERYSTATE"},
      {KTGetSinkRemovedMessage(), "WM_HOOKMANAGER_SINKREMOVED"},
      {KTGetNotifySinkMessage(), "KTNotificationSinkMTOnEvent"},
  };
  for (const Message& m : messages) {
    // RegisterWindowMessage gives numbers from 0xC000 to 0xFFFF and returns 0 on failure, so this
    // also catches a failed registration.
    EXPECT_GE(m.number, 0xC000u) << m.name;
    EXPECT_EQ(m.number, ::RegisterWindowMessageA(m.name)) << m.name;  // every unit gets the same number
  }
  struct Format {
    WORD number;
    LPCSTR name;
  } formats[] = {{KTGetToolBarImageFormat(), "Brisel ToolBar Image"}, {KTGetAlphaBitmapFormat(), "Alpha Bitmap Image"}};
  for (const Format& f : formats) {
    char szName[64] = {};
    // The call returns the number of characters copied, and 0 if the number is no registered
    // format.
    EXPECT_GT(::GetClipboardFormatNameA(f.number, szName, sizeof(szName)), 0) << f.name;
    EXPECT_STREQ(szName, f.name);
  }
}

TEST(ToolkitInit, TheStickerTablesHoldTheirSprites) {
  EXPECT_EQ(g_ktStickerSprites[1].ptOffset.y, 25);
  EXPECT_EQ(g_ktStickerSprites[10].rcSource.right, 43);
  EXPECT_EQ(g_ktStickerSprites2[9].rcSource.right, 161);
  EXPECT_EQ(g_ktStickerSprites2[17].rcSource.bottom, 93);
}

// A class of the kind the command bars register, by hand.
CObject* CreateNothing() { return nullptr; }

TEST(ToolkitInit, SerialisableClassesFillTheirFixedSlots) {
  // Slot names are fixed and can be read before a class registers. The last slot is 47, so 48
  // gives null.
  EXPECT_STREQ(KTGetSerialClassName(0), "CKTControlComboBox");
  EXPECT_STREQ(KTGetSerialClassName(21), "CKTControlTabWorkspace");
  EXPECT_STREQ(KTGetSerialClassName(47), "CKTRibbonControlTab");
  EXPECT_EQ(KTGetSerialClassName(48), nullptr);
  EXPECT_EQ(KTFindSerialClassSlot("CKTPopupBar"), 3);
  EXPECT_EQ(KTFindSerialClassSlot("CKTSomethingElse"), -1);

  // Static because a successful registration keeps the pointer: KTGetSerialClass later returns
  // this very address, and a repeated run must offer the same object.
  static CRuntimeClass label = {"CKTControlLabel", 8, KT_SERIAL_SCHEMA, &CreateNothing, nullptr, nullptr};
  // This and the next two are each refused for one reason: the wrong schema number, a name with no
  // slot, and a name whose slot another object holds.
  static CRuntimeClass wrongSchema = {"CKTControlBitmap", 8, 1, &CreateNothing, nullptr, nullptr};
  static CRuntimeClass noSlot = {"CKTSomethingElse", 8, KT_SERIAL_SCHEMA, &CreateNothing, nullptr, nullptr};
  static CRuntimeClass impostor = {"CKTControlLabel", 8, KT_SERIAL_SCHEMA, &CreateNothing, nullptr, nullptr};
  // A slot no class took reads empty (the label's stays taken once a run
  // of this case registered it).
  const int bitmapSlot = KTFindSerialClassSlot("CKTControlBitmap");
  ASSERT_GE(bitmapSlot, 0);
  EXPECT_EQ(KTGetSerialClass(bitmapSlot), nullptr);
  EXPECT_TRUE(KTRegisterSerialClass(&label));
  EXPECT_TRUE(KTRegisterSerialClass(&label));  // the same class again
  // Its fields equal the label's, so the refusal shows that classes are told apart by address, not
  // by name.
  EXPECT_FALSE(KTRegisterSerialClass(&impostor));
  EXPECT_FALSE(KTRegisterSerialClass(&wrongSchema));
  EXPECT_FALSE(KTRegisterSerialClass(&noSlot));
  EXPECT_EQ(KTGetSerialClass(15), &label);
  EXPECT_EQ(KTGetSerialClass(bitmapSlot), nullptr);
  // Saved bars name the class; loading finds it by that name.
  EXPECT_EQ(CRuntimeClass::FromName("CKTControlLabel"), &label);
  // A refused class must not become findable by name either, or loading could create objects of
  // it.
  EXPECT_EQ(CRuntimeClass::FromName("CKTControlBitmap"), nullptr);
}

// The handlers write to stderr because that is the stream a death test matches.
void SayFirst() { std::fputs("first-armed\n", stderr); }
void SaySecond() { std::fputs("second-armed\n", stderr); }
void SaySlot() { std::fputs("paint-manager-slot\n", stderr); }

TEST(ToolkitInitDeathTest, ExitRunsTheHandlersInTheReverseOrderOfArming) {
  EXPECT_EXIT(
      {
        KTSetExitSlotHandler(KTExitPaintManager, &SaySlot);
        KTArmExitHandler(&SayFirst);
        KTArmExitHandler(&SaySecond);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "second-armed\nfirst-armed\n(.|\n)*paint-manager-slot\n");
}

TEST(ToolkitInitDeathTest, AProcessWithoutMenusNeverStartsTheSoundThread) {
  EXPECT_EXIT(
      {
        CKTMenuSoundPlayer* pPlayer = GetMenuSoundPlayer();
        std::fputs(pPlayer->IsThreadRunning() ? "running\n" : "idle\n", stderr);
        std::exit(pPlayer->IsThreadRunning() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "idle");
}

}  // namespace
