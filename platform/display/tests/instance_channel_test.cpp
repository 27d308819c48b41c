// The channel's protocol against a host of the test's own, in one process:
// what crosses, what is refused, and how stale sockets go.
#include "platform/display/instance_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>

#include "platform/base/error.h"

namespace platform::display {
namespace {

struct Posted {
  uint64_t hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-channel-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);

    InstanceHost host;
    host.enumerate = [] {
      RemoteWindow a{0x10010, "TamsMainFrame", "客户管理 - 主窗口", true};
      RemoteWindow b{0x10020, "#32770", "", false};
      return std::vector<RemoteWindow>{a, b};
    };
    host.post = [this](uint64_t hwnd, UINT msg, WPARAM wp, LPARAM lp) {
      if (hwnd != 0x10010) return false;
      std::lock_guard<std::mutex> g(lock_);
      posted_.push_back({hwnd, msg, wp, lp});
      return true;
    };
    host.show = [this](uint64_t hwnd, int cmd) {
      std::lock_guard<std::mutex> g(lock_);
      shown_.emplace_back(hwnd, cmd);
      return hwnd == 0x10010;
    };
    host.setForeground = [](uint64_t hwnd) { return hwnd == 0x10010; };
    host.setActive = host.setForeground;
    host.registerMessage = [](const std::string& name) -> UINT { return name == "TamsPing" ? 0xC123 : 0xC200; };
    host.registeredName = [](UINT) { return std::string(); };
    std::string error;
    StopInstanceChannel();  // the screen's own, when another test started it
    ASSERT_TRUE(StartInstanceChannel(host, &error)) << error;
  }
  void TearDown() override {
    StopInstanceChannel();
    if (hadOld_) setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::string cmd = "rm -rf '" + dir_ + "'";
    [[maybe_unused]] int rc = std::system(cmd.c_str());
  }

  // A raw request line, as a foreign or broken client would send it.
  std::string Raw(const std::string& line) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = InstanceSocketPath(getpid());
    std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    EXPECT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fd, buf, sizeof(buf))) > 0) out.append(buf, n);
    close(fd);
    return out;
  }

  std::string dir_, old_;
  bool hadOld_ = false;
  std::mutex lock_;
  std::vector<Posted> posted_;
  std::vector<std::pair<uint64_t, int>> shown_;
};

TEST_F(InstanceChannelTest, ListsWindowsWithGbkTitles) {
  std::vector<RemoteWindow> windows;
  ASSERT_TRUE(QueryRemoteWindows(getpid(), &windows));
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].hwnd, 0x10010u);
  EXPECT_EQ(windows[0].className, "TamsMainFrame");
  EXPECT_EQ(windows[0].title, "客户管理 - 主窗口");
  EXPECT_TRUE(windows[0].visible);
  EXPECT_EQ(windows[1].title, "");
  EXPECT_FALSE(windows[1].visible);

  // The socket sits in a folder of its own that only this user can enter.
  struct stat st;
  ASSERT_EQ(stat(InstanceDirectory().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(InstanceChannelTest, PostsOnlyTheSafeMessages) {
  struct Case {
    UINT msg;
    WPARAM wp;
    bool allowed;
  } cases[] = {
      {0x0112, 0xF030, true},   // SC_MAXIMIZE
      {0x0112, 0xF120, true},   // SC_RESTORE
      {0x0112, 0xF032, true},   // SC_MAXIMIZE with the low bits the caption uses
      {0x0112, 0xF060, false},  // SC_CLOSE
      {0x0112, 0xF020, false},  // SC_MINIMIZE
      {0x0010, 0, true},        // WM_CLOSE
      {0x0000, 0, true},        // WM_NULL
      {0x0400 + 10, 128, false},  // WM_USER+n: a handler may read a pointer
      {0x7FFF, 1, false},
      {0x0002, 0, false},  // WM_DESTROY
      {0x000C, 0, false},  // WM_SETTEXT carries a pointer
      {0x004A, 0, false},  // WM_COPYDATA likewise
      {0x0111, 1, false},  // WM_COMMAND
      {0x8000, 0, false},  // WM_APP
  };
  for (const Case& c : cases) {
    SetLastError(0);
    BOOL ok = RemotePostMessage(getpid(), 0x10010, c.msg, c.wp, -7, "");
    EXPECT_EQ(ok != FALSE, c.allowed) << std::hex << c.msg << " " << c.wp;
    if (!c.allowed) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
  }
  std::lock_guard<std::mutex> g(lock_);
  ASSERT_EQ(posted_.size(), 5u);
  EXPECT_EQ(posted_[0].msg, 0x0112u);
  EXPECT_EQ(posted_[0].wParam, 0xF030u);
  EXPECT_EQ(posted_[0].lParam, -7);

  // A refused message never reaches the host even from a client that skips
  // the check on its side.
  EXPECT_EQ(Raw("POST 65552 2 0 0 -\n"), "ERR 5\n");
  EXPECT_EQ(posted_.size(), 5u);
}

TEST_F(InstanceChannelTest, RegisteredMessagesCrossByName) {
  ASSERT_TRUE(RemotePostMessage(getpid(), 0x10010, 0xC0FE, 3, 4, "TamsPing"));
  {
    std::lock_guard<std::mutex> g(lock_);
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].msg, 0xC123u);  // the receiver's number for the name
    EXPECT_EQ(posted_[0].wParam, 3u);
  }
  // A registered number without its name means nothing on the other side.
  EXPECT_EQ(Raw("POST 65552 49406 0 0 -\n"), "ERR 5\n");
}

TEST_F(InstanceChannelTest, ShowForegroundAndUnknownWindows) {
  EXPECT_TRUE(RemoteShowWindow(getpid(), 0x10010, 3));
  EXPECT_TRUE(RemoteSetForeground(getpid(), 0x10010));
  EXPECT_TRUE(RemoteSetActive(getpid(), 0x10010));
  SetLastError(0);
  EXPECT_FALSE(RemoteSetForeground(getpid(), 0x99999));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(RemotePostMessage(getpid(), 0x99999, 0x0010, 0, 0, ""));
  EXPECT_FALSE(RemoteShowWindow(getpid(), 0x10010, 99));  // not a show command
}

TEST_F(InstanceChannelTest, MalformedRequestsAreRefused) {
  const char* bad[] = {
      "\n",
      "HELLO\n",
      "POST\n",
      "POST 65552 16 0\n",
      "POST x 16 0 0 -\n",
      "POST 65552 16 -1 0 -\n",
      "POST 65552 70000 0 0 -\n",
      "POST 65552 16 0 99999999999999999999999 -\n",
      "POST 65552 49406 0 0 zz\n",
      "SHOW 65552\n",
      "FG 0\n",
      "ENUM extra\n",
  };
  for (const char* line : bad) {
    std::string answer = Raw(line);
    EXPECT_EQ(answer.rfind("ERR ", 0), 0u) << line << " -> " << answer;
  }
  std::lock_guard<std::mutex> g(lock_);
  EXPECT_TRUE(posted_.empty());
  // The channel still serves after all that.
  std::vector<RemoteWindow> windows;
  EXPECT_TRUE(QueryRemoteWindows(getpid(), &windows));
}

TEST_F(InstanceChannelTest, StaleSocketsAreRemoved) {
  // A socket file left by a process that is gone, and one nobody listens on.
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  std::string gone = InstanceSocketPath(child);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", gone.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  close(fd);
  ASSERT_EQ(access(gone.c_str(), F_OK), 0);

  std::vector<int> others = OtherInstances();
  EXPECT_EQ(std::count(others.begin(), others.end(), child), 0);
  EXPECT_NE(access(gone.c_str(), F_OK), 0);
  // This process is not among the others.
  EXPECT_EQ(std::count(others.begin(), others.end(), static_cast<int>(getpid())), 0);

  std::vector<RemoteWindow> none;
  EXPECT_FALSE(QueryRemoteWindows(child, &none));
}

TEST(InstanceChannelText, HexRoundTrip) {
  std::string s;
  EXPECT_TRUE(HexDecode(HexEncode("窗口 a\nb"), &s));
  EXPECT_EQ(s, "窗口 a\nb");
  EXPECT_EQ(HexEncode(""), "-");
  EXPECT_TRUE(HexDecode("-", &s));
  EXPECT_EQ(s, "");
  EXPECT_FALSE(HexDecode("abc", &s));
  EXPECT_FALSE(HexDecode("zz", &s));
}

}  // namespace
}  // namespace platform::display
