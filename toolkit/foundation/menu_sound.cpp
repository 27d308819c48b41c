#include "toolkit/foundation/menu_sound.h"

#include "platform/kernel/sync.h"
#include "platform/media/mmsystem.h"
#include "toolkit/foundation/toolkit_exit.h"

namespace {

void StopPlayerAtExit() {
  CKTMenuSoundPlayer* pPlayer = GetMenuSoundPlayer();
  pPlayer->EnableSound(FALSE);
  pPlayer->StopThread();
}

}  // namespace

CKTMenuSoundPlayer* GetMenuSoundPlayer() {
  static CKTMenuSoundPlayer* pPlayer = [] {
    auto* p = new CKTMenuSoundPlayer;
    KTArmExitHandler(&StopPlayerAtExit);
    return p;
  }();
  return pPlayer;
}

CKTMenuSoundPlayer::SharedState::~SharedState() {
  if (hEvent) ::CloseHandle(hEvent);
}

CKTMenuSoundPlayer::PlaySoundFn CKTMenuSoundPlayer::DefaultSoundFunction() { return &::PlaySoundA; }

CKTMenuSoundPlayer::CKTMenuSoundPlayer()
    : m_shared(std::make_shared<SharedState>()), m_playSound(&::PlaySoundA) {
  m_shared->hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CKTMenuSoundPlayer::~CKTMenuSoundPlayer() { StopThread(); }

void CKTMenuSoundPlayer::PlaySystemSound(int nSound) {
  if (!m_bEnabled || !m_bUseSystemSounds) return;
  if (!m_hPlayerThread) StartThread();
  // With no device to play on, the system's sound function can make no
  // sound: the thread is not woken for nothing at each popup.
  if (m_shared->pfnPlaySound == DefaultSoundFunction() && ::waveOutGetNumDevs() == 0) return;
  m_shared->nPending = nSound;
  ::SetEvent(m_shared->hEvent);
}

void CKTMenuSoundPlayer::StartThread() {
  if (m_hPlayerThread) return;
  m_shared->nPending = 0;
  m_shared->bStop = FALSE;
  m_shared->pfnPlaySound = m_playSound;
  ::ResetEvent(m_shared->hEvent);
  auto* pParam = new std::shared_ptr<SharedState>(m_shared);
  DWORD dwThreadId = 0;
  HANDLE hThread = ::CreateThread(nullptr, 0, &SoundThreadProc, pParam, CREATE_SUSPENDED, &dwThreadId);
  if (!hThread) {
    delete pParam;  // the next request tries again
    return;
  }
  ::SetThreadPriority(hThread, THREAD_PRIORITY_BELOW_NORMAL);
  ::ResumeThread(hThread);
  m_hPlayerThread = hThread;
}

BOOL CKTMenuSoundPlayer::StopThread() {
  if (!m_hPlayerThread) return FALSE;
  m_shared->bStop = TRUE;
  ::SetEvent(m_shared->hEvent);
  DWORD dwExitCode = STILL_ACTIVE;
  for (int i = 0; i < 10; ++i) {
    if (!::GetExitCodeThread(m_hPlayerThread, &dwExitCode) || dwExitCode != STILL_ACTIVE) break;
    ::WaitForSingleObject(m_hPlayerThread, 100);
  }
  if (::GetExitCodeThread(m_hPlayerThread, &dwExitCode) && dwExitCode == STILL_ACTIVE) {
    // Killing a thread halfway leaves locks held; this one is left to end
    // with the state it shares, and the player starts afresh.
    auto pFresh = std::make_shared<SharedState>();
    pFresh->hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_shared = pFresh;
  }
  BOOL bClosed = ::CloseHandle(m_hPlayerThread);
  m_hPlayerThread = nullptr;
  return bClosed;
}

DWORD WINAPI CKTMenuSoundPlayer::SoundThreadProc(LPVOID pParam) {
  std::shared_ptr<SharedState> pShared = *static_cast<std::shared_ptr<SharedState>*>(pParam);
  delete static_cast<std::shared_ptr<SharedState>*>(pParam);
  const DWORD dwFlags = SND_ALIAS | SND_NOWAIT | SND_NODEFAULT;
  while (!pShared->bStop) {
    int nSound = pShared->nPending;
    if (nSound == KT_MENU_SOUND_COMMAND)
      pShared->pfnPlaySound("MenuCommand", nullptr, dwFlags);
    else if (nSound == KT_MENU_SOUND_POPUP)
      pShared->pfnPlaySound("MenuPopup", nullptr, dwFlags);
    // Cleared only if no other request came meanwhile: a request that
    // lands between the look and the clearing (the first one, as the
    // thread starts) is not lost.
    pShared->nPending.compare_exchange_strong(nSound, 0);
    ::WaitForSingleObject(pShared->hEvent, INFINITE);
    if (pShared->bStop) break;
    ::ResetEvent(pShared->hEvent);
  }
  pShared->pfnPlaySound(nullptr, nullptr, SND_PURGE);
  return 0;
}
