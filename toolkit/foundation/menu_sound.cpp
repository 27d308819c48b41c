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

CKTMenuSoundPlayer::CShared::~CShared() {
  if (hEvent) ::CloseHandle(hEvent);
}

CKTMenuSoundPlayer::PFNPLAYSOUND CKTMenuSoundPlayer::DefaultSoundFunction() { return &::PlaySoundA; }

CKTMenuSoundPlayer::CKTMenuSoundPlayer() : m_pShared(std::make_shared<CShared>()), m_pfnPlaySound(&::PlaySoundA) {
  m_pShared->hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CKTMenuSoundPlayer::~CKTMenuSoundPlayer() { StopThread(); }

void CKTMenuSoundPlayer::PlaySystemSound(int nSound) {
  if (!m_bEnabled || !m_bSystemSounds) return;
  if (!m_hThread) StartThread();
  m_pShared->nPending = nSound;
  ::SetEvent(m_pShared->hEvent);
}

void CKTMenuSoundPlayer::StartThread() {
  if (m_hThread) return;
  m_pShared->nPending = 0;
  m_pShared->bStop = FALSE;
  m_pShared->pfnPlaySound = m_pfnPlaySound;
  ::ResetEvent(m_pShared->hEvent);
  auto* pParam = new std::shared_ptr<CShared>(m_pShared);
  DWORD dwThreadId = 0;
  HANDLE hThread = ::CreateThread(nullptr, 0, &SoundThreadProc, pParam, CREATE_SUSPENDED, &dwThreadId);
  if (!hThread) {
    delete pParam;  // the next request tries again
    return;
  }
  ::SetThreadPriority(hThread, THREAD_PRIORITY_BELOW_NORMAL);
  ::ResumeThread(hThread);
  m_hThread = hThread;
}

BOOL CKTMenuSoundPlayer::StopThread() {
  if (!m_hThread) return FALSE;
  m_pShared->bStop = TRUE;
  ::SetEvent(m_pShared->hEvent);
  DWORD dwExitCode = STILL_ACTIVE;
  for (int i = 0; i < 10; ++i) {
    if (!::GetExitCodeThread(m_hThread, &dwExitCode) || dwExitCode != STILL_ACTIVE) break;
    ::WaitForSingleObject(m_hThread, 100);
  }
  if (::GetExitCodeThread(m_hThread, &dwExitCode) && dwExitCode == STILL_ACTIVE) {
    // Killing a thread halfway leaves locks held; this one is left to end
    // with the state it shares, and the player starts afresh.
    auto pFresh = std::make_shared<CShared>();
    pFresh->hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_pShared = pFresh;
  }
  BOOL bClosed = ::CloseHandle(m_hThread);
  m_hThread = nullptr;
  return bClosed;
}

DWORD WINAPI CKTMenuSoundPlayer::SoundThreadProc(LPVOID pParam) {
  std::shared_ptr<CShared> pShared = *static_cast<std::shared_ptr<CShared>*>(pParam);
  delete static_cast<std::shared_ptr<CShared>*>(pParam);
  const DWORD dwFlags = SND_ALIAS | SND_NOWAIT | SND_NODEFAULT;
  while (!pShared->bStop) {
    int nSound = pShared->nPending;
    if (nSound == KT_SOUND_MENUCOMMAND)
      pShared->pfnPlaySound("MenuCommand", nullptr, dwFlags);
    else if (nSound == KT_SOUND_MENUPOPUP)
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
