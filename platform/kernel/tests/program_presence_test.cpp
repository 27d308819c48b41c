// Programs present on one shared file: each sees the others, never itself,
// and a program that closed its presence or was killed is seen gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/kernel/program_presence.h"
#include "platform/kernel/tests/file_testutil.h"
#include "platform/kernel/tests/store_testutil.h"

namespace {

using filetest::WriteHostFile;

class ProgramPresenceTest : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    file_ = root() + "/db.mdb";
    WriteHostFile(file_, "database");
  }
  std::string file_;
};

// Two presences in one process (two desks of a test) see each other, as
// two programs do, whichever spelling of the path each was given; one
// alone sees nobody, also after the other has gone, and takes the next one
// for another.
TEST_F(ProgramPresenceTest, EachHolderSeesTheOthersButNeverItself) {
  platform::ProgramPresence first(file_);
  ASSERT_TRUE(first.Held());
  EXPECT_FALSE(first.OthersPresent());
  {
    platform::ProgramPresence second(root() + "/../" + root().substr(root().rfind('/') + 1) + "/db.mdb");
    ASSERT_TRUE(second.Held());
    EXPECT_TRUE(first.OthersPresent());
    EXPECT_TRUE(second.OthersPresent());
  }
  EXPECT_FALSE(first.OthersPresent());
  auto third = std::make_unique<platform::ProgramPresence>(file_);
  EXPECT_TRUE(first.OthersPresent());
  third.reset();
  EXPECT_FALSE(first.OthersPresent());
}

// A program killed while present is seen gone at once: the kernel lets
// its lock go.
TEST_F(ProgramPresenceTest, AKilledProgramIsSeenGone) {
  platform::ProgramPresence mine(file_);
  ASSERT_TRUE(mine.Held());
  storetest::Child other([&](storetest::LinePipe& parent) {
    platform::ProgramPresence its(file_);
    parent.Say(its.Held() ? "present" : "absent");
    std::string line;
    while (parent.Hear(&line)) {
    }
    return 0;
  });
  ASSERT_TRUE(other.HearUntil("present"));
  EXPECT_TRUE(mine.OthersPresent());
  other.Kill();
  EXPECT_FALSE(mine.OthersPresent());
}

// Without its lock file (a folder that does not exist or cannot be
// written) a presence is not held and cannot tell who else is there: it
// answers that somebody may be.
TEST_F(ProgramPresenceTest, APresenceNotHeldCannotTellThatNobodyElseIsThere) {
  platform::ProgramPresence nowhere(root() + "/missing/db.mdb");
  EXPECT_FALSE(nowhere.Held());
  EXPECT_TRUE(nowhere.OthersPresent());
}

}  // namespace
