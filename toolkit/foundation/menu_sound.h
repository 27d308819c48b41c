// The menu sounds ("MenuPopup" when a popup opens, "MenuCommand" when a
// command runs), played on a thread of their own so that a slow sound
// driver never stalls the user interface: the interface thread only leaves a
// request. One player per process, built on first use; its thread starts
// with the first request.
#pragma once

#include <atomic>
#include <memory>

#include "platform/afx/afx_win.h"

#define KT_SOUND_MENUCOMMAND 1
#define KT_SOUND_MENUPOPUP 2

class CKTMenuSoundPlayer {
 public:
  typedef BOOL (*PFNPLAYSOUND)(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);

  CKTMenuSoundPlayer();
  // Stops the thread.
  virtual ~CKTMenuSoundPlayer();
  CKTMenuSoundPlayer(const CKTMenuSoundPlayer&) = delete;
  CKTMenuSoundPlayer& operator=(const CKTMenuSoundPlayer&) = delete;

  // Leaves a request (KT_SOUND_MENUCOMMAND or KT_SOUND_MENUPOPUP) for the
  // thread, starting it when none runs. Only the last request before the
  // thread looks is played.
  void PlaySystemSound(int nSound);
  void StartThread();
  // Tells the thread to end and waits about a second for it; a thread still
  // stuck in a sound call then is left to end by itself. FALSE when no
  // thread ran.
  BOOL StopThread();

  void EnableSound(BOOL bEnable) { m_bEnabled = bEnable; }
  void EnableSystemSounds(BOOL bEnable) { m_bSystemSounds = bEnable; }
  BOOL IsThreadRunning() const { return m_hThread != nullptr; }
  // The function that plays a sound (PlaySoundA unless replaced); taken by
  // each thread when it starts.
  void SetSoundFunction(PFNPLAYSOUND pfn) { m_pfnPlaySound = pfn ? pfn : DefaultSoundFunction(); }

 private:
  // What the thread shares with the player. A thread left running after a
  // stop keeps its own, so the player can start afresh.
  struct CShared {
    std::atomic<int> nPending{0};
    std::atomic<BOOL> bStop{FALSE};
    HANDLE hEvent = nullptr;  // manual reset
    PFNPLAYSOUND pfnPlaySound = nullptr;
    ~CShared();
  };
  static DWORD WINAPI SoundThreadProc(LPVOID pParam);
  static PFNPLAYSOUND DefaultSoundFunction();

  BOOL m_bEnabled = TRUE;
  BOOL m_bSystemSounds = TRUE;
  HANDLE m_hThread = nullptr;
  std::shared_ptr<CShared> m_pShared;
  PFNPLAYSOUND m_pfnPlaySound;
};

// The process's player, built on first use. At exit its thread is stopped
// and no further request starts one.
CKTMenuSoundPlayer* GetMenuSoundPlayer();
