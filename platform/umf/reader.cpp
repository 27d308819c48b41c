// The simulated reader behind the fw_* functions: per handle the keys loaded
// into it and the state of the card it talks to; the cards themselves live in
// the store, which is read afresh on every access so that a card laid on or
// taken off by another process is seen at once.
#include <array>
#include <atomic>
#include <climits>
#include <map>
#include <mutex>
#include <optional>

#include "platform/kernel/modules.h"
#include "platform/umf/card_access.h"
#include "platform/umf/card_store.h"
#include "platform/umf/umf.h"

namespace platform::umf {
namespace {

using Key = std::array<BYTE, 6>;
constexpr int kKeyModes = 8;

struct Reader {
  std::optional<Key> keys[kKeyModes][kSectors];
  // The selected card and the presentation it was selected in; serial 0
  // when none is selected.
  DWORD serial = 0;
  DWORD presentation = 0;
  int authSector = -1;
  int authKey = kNoKey;
  // A halted card stays silent to mode 0 until it is laid on again.
  DWORD haltedSerial = 0;
  DWORD haltedPresentation = 0;

  void Deselect() {
    serial = 0;
    authSector = -1;
    authKey = kNoKey;
  }
};

struct Readers {
  std::mutex lock;
  std::map<int, Reader> open;
  int next = 1;
};

Readers& State() {
  static Readers* r = new Readers;
  return *r;
}

std::atomic<unsigned>& Beeps() {
  static std::atomic<unsigned>* b = new std::atomic<unsigned>(0);
  return *b;
}

bool ValidKeyMode(unsigned char mode) { return mode <= 2 || (mode >= 4 && mode <= 6); }

// The selected card as the store holds it now, or null (the card is then
// deselected) when it has left the field since it was selected.
const Card* PresentCard(Reader& r, const Store& store) {
  if (r.serial == 0) return nullptr;
  const Card* card = store.Find(r.serial);
  if (!card || store.onReader != r.serial || store.presentations != r.presentation) {
    r.Deselect();
    return nullptr;
  }
  return card;
}

// Checks that `adr` lies in the authenticated sector of a present card; a
// block outside it is refused as a card refuses it, dropping the session.
int CheckSession(Reader& r, const Store& store, unsigned char adr, const Card*& card) {
  card = PresentCard(r, store);
  if (!card) return UMF_ERR_NO_CARD;
  if (r.authSector != adr / kBlocksPerSector) {
    r.Deselect();
    return UMF_ERR_AUTH;
  }
  return 0;
}

}  // namespace

unsigned BeepCount() { return Beeps().load(); }

namespace {
std::atomic<bool>& Plugged() {
  static std::atomic<bool> plugged{true};
  return plugged;
}
}  // namespace

void SetReaderPlugged(bool plugged) { Plugged().store(plugged); }

}  // namespace platform::umf

using namespace platform::umf;

int WINAPI fw_init(int port, DWORD baud) {
  if (port < 0 || baud == 0) return UMF_ERR_ARGUMENT;
  if (!Plugged().load()) return UMF_ERR_NO_READER;
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  while (s.open.count(s.next)) s.next = s.next == INT_MAX ? 1 : s.next + 1;
  int handle = s.next;
  s.next = s.next == INT_MAX ? 1 : s.next + 1;
  s.open.emplace(handle, Reader{});
  return handle;
}

int WINAPI fw_exit(int icdev) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  return s.open.erase(icdev) ? 0 : UMF_ERR_HANDLE;
}

int WINAPI fw_beep(int icdev, unsigned int) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.open.count(icdev)) return UMF_ERR_HANDLE;
  ++Beeps();
  return 0;
}

int WINAPI fw_card(int icdev, unsigned char mode, DWORD* snr) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open.find(icdev);
  if (it == s.open.end()) return UMF_ERR_HANDLE;
  if (mode > 1 || !snr) return UMF_ERR_ARGUMENT;
  Reader& r = it->second;
  r.Deselect();
  Store store;
  if (!LoadStore(store)) return UMF_ERR_NO_CARD;
  if (store.onReader == 0 || !store.Find(store.onReader)) return UMF_ERR_NO_CARD;
  if (mode == 0 && r.haltedSerial == store.onReader && r.haltedPresentation == store.presentations)
    return UMF_ERR_NO_CARD;
  r.serial = store.onReader;
  r.presentation = store.presentations;
  r.haltedSerial = 0;
  *snr = r.serial;
  return 0;
}

int WINAPI fw_load_key(int icdev, unsigned char mode, unsigned char secnr, const unsigned char* nkey) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open.find(icdev);
  if (it == s.open.end()) return UMF_ERR_HANDLE;
  if (!ValidKeyMode(mode) || secnr >= kSectors || !nkey) return UMF_ERR_ARGUMENT;
  Key key;
  for (int i = 0; i < 6; ++i) key[i] = nkey[i];
  it->second.keys[mode][secnr] = key;
  return 0;
}

int WINAPI fw_authentication(int icdev, unsigned char mode, unsigned char secnr) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open.find(icdev);
  if (it == s.open.end()) return UMF_ERR_HANDLE;
  if (!ValidKeyMode(mode) || secnr >= kSectors) return UMF_ERR_ARGUMENT;
  Reader& r = it->second;
  Store store;
  if (!LoadStore(store)) {
    r.Deselect();
    return UMF_ERR_NO_CARD;
  }
  const Card* card = PresentCard(r, store);
  if (!card) return UMF_ERR_NO_CARD;
  const Block& trailer = card->blocks[secnr * kBlocksPerSector + 3];
  const std::optional<Key>& loaded = r.keys[mode][secnr];
  bool keyB = mode >= 4;
  bool match = loaded.has_value();
  for (int i = 0; match && i < 6; ++i) match = (*loaded)[i] == trailer[(keyB ? 10 : 0) + i];
  if (!match || (keyB && KeyBReadable(trailer))) {
    r.Deselect();
    return UMF_ERR_AUTH;
  }
  r.authSector = secnr;
  r.authKey = keyB ? kKeyB : kKeyA;
  return 0;
}

int WINAPI fw_read(int icdev, unsigned char adr, unsigned char* data) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open.find(icdev);
  if (it == s.open.end()) return UMF_ERR_HANDLE;
  if (adr >= kBlocks || !data) return UMF_ERR_ARGUMENT;
  Reader& r = it->second;
  Store store;
  if (!LoadStore(store)) {
    r.Deselect();
    return UMF_ERR_NO_CARD;
  }
  const Card* card = nullptr;
  if (int err = CheckSession(r, store, adr, card)) return err;
  const Block& trailer = card->blocks[(adr / kBlocksPerSector) * kBlocksPerSector + 3];
  Block out;
  if (!ReadBlock(trailer, adr % kBlocksPerSector, card->blocks[adr], r.authKey, out)) {
    r.Deselect();
    return UMF_ERR_ACCESS;
  }
  for (int i = 0; i < kBlockSize; ++i) data[i] = out[i];
  return 0;
}

int WINAPI fw_write(int icdev, unsigned char adr, const unsigned char* data) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open.find(icdev);
  if (it == s.open.end()) return UMF_ERR_HANDLE;
  if (adr >= kBlocks || !data) return UMF_ERR_ARGUMENT;
  Reader& r = it->second;
  Block in;
  for (int i = 0; i < kBlockSize; ++i) in[i] = data[i];
  int result = UMF_ERR_STORE;
  UpdateStore([&](Store& store) {
    const Card* present = nullptr;
    if ((result = CheckSession(r, store, adr, present)) != 0) return false;
    Card* card = store.Find(present->serial);
    Block trailer = card->blocks[(adr / kBlocksPerSector) * kBlocksPerSector + 3];
    // Block 0 holds the serial the factory wrote: no key opens it.
    if (adr == 0 || !WriteBlock(trailer, adr % kBlocksPerSector, card->blocks[adr], r.authKey, in)) {
      r.Deselect();
      result = UMF_ERR_ACCESS;
      return false;
    }
    return true;
  });
  return result;
}

int WINAPI fw_halt(int icdev) {
  auto& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open.find(icdev);
  if (it == s.open.end()) return UMF_ERR_HANDLE;
  Reader& r = it->second;
  if (r.serial == 0) return UMF_ERR_NO_CARD;
  r.haltedSerial = r.serial;
  r.haltedPresentation = r.presentation;
  r.Deselect();
  return 0;
}

PLATFORM_EXPORT("umf.dll", "fw_init", &fw_init);
PLATFORM_EXPORT("umf.dll", "fw_exit", &fw_exit);
PLATFORM_EXPORT("umf.dll", "fw_beep", &fw_beep);
PLATFORM_EXPORT("umf.dll", "fw_card", &fw_card);
PLATFORM_EXPORT("umf.dll", "fw_load_key", &fw_load_key);
PLATFORM_EXPORT("umf.dll", "fw_authentication", &fw_authentication);
PLATFORM_EXPORT("umf.dll", "fw_read", &fw_read);
PLATFORM_EXPORT("umf.dll", "fw_write", &fw_write);
PLATFORM_EXPORT("umf.dll", "fw_halt", &fw_halt);
