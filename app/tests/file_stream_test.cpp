// The file stream: modes, sizes and byte-wise reading.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/file_stream.h"

namespace {

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-fs-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(FileStreamTest, WritesReadsAndMeasures) {
  std::string file = dir_ + "/a.bin";
  CFileStream out;
  ASSERT_TRUE(out.Open(file.c_str(), 4));
  EXPECT_EQ(out.Write("abc", 3), 1);
  out.PutChar(0xFF);
  EXPECT_EQ(out.Close(), 0);
  EXPECT_EQ(out.Close(), 0);  // nothing open any more

  CFileStream in;
  ASSERT_TRUE(in.Open(file.c_str(), 3));
  EXPECT_EQ(in.GetChar(), 'a');
  EXPECT_EQ(in.Size(), 4);
  EXPECT_EQ(in.GetChar(), 'b');  // Size kept the position
  char two[2];
  EXPECT_EQ(in.Read(two, 2), 1);
  EXPECT_EQ(static_cast<unsigned char>(two[1]), 0xFF);
  EXPECT_FALSE(in.AtEof());
  EXPECT_EQ(in.GetChar(), -1);
  EXPECT_TRUE(in.AtEof());
  in.Seek(1);
  EXPECT_EQ(in.Read(two, 4), 0);  // one item of 4 bytes does not fit
}

TEST_F(FileStreamTest, ModesAndFailures) {
  CFileStream s;
  EXPECT_FALSE(s.Open((dir_ + "/missing").c_str(), 3));
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.Open((dir_ + "/x").c_str(), 8));
  std::string file = dir_ + "/t.txt";
  ASSERT_TRUE(s.Open(file.c_str(), 1));
  s.Write("one", 3);
  ASSERT_TRUE(s.Open(file.c_str(), 7));  // reopening closes the first
  s.Write("two", 3);
  s.Close();
  ASSERT_TRUE(s.Open(("Z:" + file).c_str(), 0));  // Windows form of the path
  EXPECT_EQ(s.Size(), 6);
}

}  // namespace
