// The file stream: modes, sizes and byte-wise reading.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/file_stream.h"
#include "reports/chunk_buffer.h"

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
  // One item of 4 bytes does not fit in the 3 bytes after the first: the
  // read takes what there is and counts no item.
  in.Seek(1);
  char four[4] = {};
  EXPECT_EQ(in.Read(four, 4), 0);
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

// The whole file lands in the buffer, whatever the file's position was,
// across block borders; a buffer already standing further on keeps the
// pieces that fit and drops the rest.
TEST_F(FileStreamTest, ReadIntoBufferCopiesTheWholeFile) {
  std::string file = dir_ + "/big.bin";
  std::string bytes(2500, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  {
    CFileStream out;
    ASSERT_TRUE(out.Open(file.c_str(), 4));
    ASSERT_EQ(out.Write(bytes.data(), static_cast<int>(bytes.size())), 1);
  }
  CFileStream in;
  ASSERT_TRUE(in.Open(file.c_str(), 3));
  in.Seek(1234);

  CChunkBuffer fresh;
  EXPECT_TRUE(in.ReadIntoBuffer(fresh));
  EXPECT_EQ(fresh.GetSize(), 2500);
  EXPECT_EQ(fresh.BlockCount(), 3);
  EXPECT_EQ(fresh.GetPosition(), 2500);
  std::string back(2500, 'x');
  fresh.Seek(0);
  ASSERT_TRUE(fresh.Read(back.data(), 2500));
  EXPECT_EQ(back, bytes);

  CChunkBuffer ahead;
  ahead.SetSize(3000);
  ahead.Seek(600);
  EXPECT_TRUE(in.ReadIntoBuffer(ahead));
  EXPECT_EQ(ahead.GetSize(), 2500);
  // From 600 the first piece fits, the second (to 2600) is dropped and the
  // last 500 bytes fit behind the first.
  EXPECT_EQ(ahead.GetPosition(), 2100);
  std::string part(1500, 'x');
  ahead.Seek(600);
  ASSERT_TRUE(ahead.Read(part.data(), 1500));
  EXPECT_EQ(part, bytes.substr(0, 1000) + bytes.substr(2000, 500));

  CFileStream none;
  CChunkBuffer empty;
  empty.SetSize(10);
  EXPECT_TRUE(none.ReadIntoBuffer(empty));
  EXPECT_EQ(empty.GetSize(), 0);
}

}  // namespace
