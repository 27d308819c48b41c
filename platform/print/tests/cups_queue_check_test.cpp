// A check against a real CUPS queue, run by hand: with TAMS_CUPS_CHECK_QUEUE
// naming a raw queue that is the server's default, a raw job and a page job
// are taken by the queue; with TAMS_CUPS_CHECK_FILE naming the file its
// file: device writes, their bytes are checked there too. Skipped without a
// queue (CI has no CUPS server).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_dc.h"
#include "platform/kernel/profile.h"
#include "platform/print/print.h"

namespace {

std::string ReadWhenWritten(const std::string& path, size_t atLeast) {
  // The scheduler writes the file in its own time; this check runs by hand
  // against a live server, so it polls the file for a while.
  for (int i = 0; i < 100; ++i) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().size() >= atLeast) return s.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::string();
}

TEST(CupsQueueCheck, RawAndPageJobsReachARealQueue) {
  const char* queue = getenv("TAMS_CUPS_CHECK_QUEUE");
  const char* file = getenv("TAMS_CUPS_CHECK_FILE");
  if (!queue) GTEST_SKIP() << "no CUPS queue to check against";
  char tmpl[] = "/tmp/tams-cups-check-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  setenv("XDG_CONFIG_HOME", tmpl, 1);
  char device[256] = {};
  GetProfileStringA("windows", "device", "", device, sizeof device);
  EXPECT_EQ(std::string(device), std::string(queue) + ",winspool,CUPS:");

  if (file) std::remove(file);
  HANDLE h = nullptr;
  std::string name = queue;
  ASSERT_TRUE(OpenPrinterA(name.data(), &h, nullptr));
  char docName[] = "小票打印";
  DOC_INFO_1A info{docName, nullptr, nullptr};
  ASSERT_NE(StartDocPrinterA(h, 1, reinterpret_cast<BYTE*>(&info)), 0u);
  const std::string bytes = "\xbb\xb6\xd3\xad\xb9\xe2\xc1\xd9\n----\n";
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(h, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written));
  ASSERT_TRUE(EndDocPrinter(h));
  ClosePrinter(h);
  if (file) {
    EXPECT_EQ(ReadWhenWritten(file, bytes.size()), bytes);
    std::remove(file);
  }

  HDC dc = CreateDCA("WINSPOOL", queue, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOA doc{20, "Lumora-Velvetline Print", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  StartPage(dc);
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  if (file) {
    EXPECT_EQ(ReadWhenWritten(file, 5).compare(0, 5, "%PDF-"), 0);
  }
}

}  // namespace
