// The instance channel: every running program listens on a local socket of its
// own (one per process, named by its pid, in a folder only this user can
// reach) so that another program of the same user can list its top-level
// windows and ask it to post a message, show or activate one of them. This is
// how a second start finds the first one's window by its title and hands over
// to it.
//
// Requests are single text lines; nothing that crosses carries a pointer, and
// the posted messages are limited to a safe set (see IsSafeRemoteMessage).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::display {

// A top-level window of another process as its channel reports it.
struct RemoteWindow {
  uint64_t hwnd = 0;      // the handle value in its own process
  std::string className;  // GBK
  std::string title;      // GBK
  bool visible = false;
};

// What the serving side does for a request; the window manager's adapter
// fills it. Each call runs on the channel's listener thread and must hand
// window work to the window's owner thread itself.
struct InstanceHost {
  std::function<std::vector<RemoteWindow>()> enumerate;
  // msg is a number of this process: a registered message has already been
  // registered here by its name.
  std::function<bool(uint64_t hwnd, UINT msg, WPARAM wParam, LPARAM lParam)> post;
  std::function<bool(uint64_t hwnd, int showCmd)> show;
  std::function<bool(uint64_t hwnd)> setForeground;
  std::function<bool(uint64_t hwnd)> setActive;
  // The number of a registered message by its name (RegisterWindowMessage),
  // and the name of one of ours (0 / empty when it is not a registered one).
  std::function<UINT(const std::string& name)> registerMessage;
  std::function<std::string(UINT msg)> registeredName;
};

// The folder of the sockets (created 0700 on demand; empty when none can be
// made) and this process's socket path in it.
std::string InstanceDirectory();
std::string InstanceSocketPath(int pid);

// Starts listening for this process (idempotent). False with a reason when
// the socket cannot be made; the program then simply cannot be found.
bool StartInstanceChannel(const InstanceHost& host, std::string* error);
// Stops listening and removes the socket (tests, shutdown).
void StopInstanceChannel();
bool InstanceChannelRunning();

// The pids of the other running instances; sockets of processes that are
// gone are removed on the way.
std::vector<int> OtherInstances();

// Client calls to the instance `pid`. False when it does not answer or
// refuses; a refused post leaves ERROR_ACCESS_DENIED as the reason.
bool QueryRemoteWindows(int pid, std::vector<RemoteWindow>* out);
// A registered message crosses by its name: `registeredName` is that name
// (the number is process-local), empty for every other message.
bool RemotePostMessage(int pid, uint64_t hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                       const std::string& registeredName);
bool RemoteShowWindow(int pid, uint64_t hwnd, int showCmd);
bool RemoteSetForeground(int pid, uint64_t hwnd);
bool RemoteSetActive(int pid, uint64_t hwnd);

// The messages a remote caller may post: WM_NULL, WM_CLOSE, WM_SYSCOMMAND
// with SC_RESTORE or SC_MAXIMIZE, and registered messages (whose parameters
// are plain numbers by nature of the channel). Private WM_USER messages are
// refused: their handlers may take wParam for a pointer.
bool IsSafeRemoteMessage(UINT msg, WPARAM wParam);

// Text-line helpers of the protocol, exposed for tests.
std::string HexEncode(const std::string& bytes);
bool HexDecode(const std::string& hex, std::string* out);

}  // namespace platform::display
