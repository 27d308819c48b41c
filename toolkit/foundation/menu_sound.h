// The menu sounds ("MenuPopup" when a popup opens, "MenuCommand" when a
// command runs), played on a thread of their own so that a slow sound
// driver never stalls the user interface: the interface thread only leaves a
// request. One player per process, built on first use; its thread starts
// with the first request.
#pragma once

#include <atomic>
#include <memory>

#include "platform/afx/afx_win.h"

#define KT_MENU_SOUND_COMMAND 1
#define KT_MENU_SOUND_POPUP 2

class CKTMenuSoundPlayer {
 public:
  typedef BOOL (*PlaySoundFn)(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);

  CKTMenuSoundPlayer();
  // Stops the thread.
  virtual ~CKTMenuSoundPlayer();
  CKTMenuSoundPlayer(const CKTMenuSoundPlayer&) = delete;
  CKTMenuSoundPlayer& operator=(const CKTMenuSoundPlayer&) = delete;

  // Leaves a request (KT_MENU_SOUND_COMMAND or KT_MENU_SOUND_POPUP) for the
  // thread, starting it when none runs. Only the last request before the
  // thread looks is played. With the system's own sound function and no
  // output device, the thread is started but not woken.
  void PlaySystemSound(int nSound);
  void StartThread();
  // Tells the thread to end and waits about a second for it; a thread still
  // stuck in a sound call then is left to end by itself. FALSE when no
  // thread ran.
  BOOL StopThread();

  void EnableSound(BOOL bEnable) { m_bEnabled = bEnable; }
  void EnableSystemSounds(BOOL bEnable) { m_bUseSystemSounds = bEnable; }
  BOOL IsThreadRunning() const { return m_hPlayerThread != nullptr; }
  // The function that plays a sound (PlaySoundA unless replaced); taken by
  // each thread when it starts.
  void SetSoundFunction(PlaySoundFn pfn) { m_playSound = pfn ? pfn : DefaultSoundFunction(); }

 private:
  // What the thread shares with the player. A thread left running after a
  // stop keeps its own, so the player can start afresh.
  struct SharedState {
    std::atomic<int> nPending{0};
    std::atomic<BOOL> bStop{FALSE};
    HANDLE hEvent = nullptr;  // manual reset
    PlaySoundFn pfnPlaySound = nullptr;
    ~SharedState();
  };
  static DWORD WINAPI SoundThreadProc(LPVOID pParam);
  static PlaySoundFn DefaultSoundFunction();

  BOOL m_bEnabled = TRUE;
  BOOL m_bUseSystemSounds = TRUE;
  HANDLE m_hPlayerThread = nullptr;
  std::shared_ptr<SharedState> m_shared;
  PlaySoundFn m_playSound;
};

// The process's player, built on first use. At exit its thread is stopped
// and no further request starts one.
CKTMenuSoundPlayer* GetMenuSoundPlayer();
