// The reader's calls follow the membership card's layout; failures are quiet,
// since the main panel polls every 50 ms and a card that cannot be read is
// simply not reported.
#include "cards/card_reader.h"

#include <cstring>

#include "cards/card_layout.h"
#include "platform/kernel/debug.h"
#include "platform/umf/umf.h"

namespace {

constexpr int kPort = 100;
constexpr DWORD kBaud = 9600;
constexpr unsigned kBeepLength = 10;
constexpr unsigned char kKeyMode = 0;
constexpr int kSectorCount = 16;

// Why a write failed, scrambled: the reader is not ready; the card may not
// take a number; the number is too long; the format block cannot be read;
// the write failed.
constexpr const char* kWriteErrors[] = {
    "11a7fa3be8578b23cb0d11e6fa34e85c8b5ccb7711a0fa42e8568b46cb1b11e6fadbe80c8b28cb70",
    "13a7a3687bc4b71fb70513a8a3777bb1b767b75a13c3a3177bb3b75cb70813bba3197bbeb796b798",
    "17a8e941318b4386eb5817bbe95031cc4372ebdf17d9e952319243efeb2517c9e95e31994393eb5f17dfe90231104312eba9",
    "1fa909c8f931a5041ea11fb709cff955a51d1eef1fd509b4f946a54c1ed41fb809b9f925a5061eb21fd809e2f92fa57d1ece1fdd"
    "09bef93ca51a1eb61f3e09e4f975a5401e54",
    "19c951e578b0c22972cd19b151eb78bdc20872d519a9518d78dbc26e72b519f2518778a0c21272b019ae519478c7c26a7253",
};

void SetError(CString* result, int n) {
  if (result) *result = kWriteErrors[n - 1];
}

}  // namespace

CIcCardReader g_CardReader;

CIcCardReader::CIcCardReader() : m_hDevice(-1), m_nLastSerial(1) {
  OutputDebugStringA("ic1");
  Open();
  OutputDebugStringA("ic2");
}

CIcCardReader::~CIcCardReader() { Close(); }

bool CIcCardReader::Open() {
  Close();
  m_hDevice = fw_init(kPort, kBaud);
  if (m_hDevice <= 0) return false;
  fw_beep(m_hDevice, kBeepLength);
  return true;
}

void CIcCardReader::Close() {
  if (m_hDevice > 0) {
    fw_exit(m_hDevice);
    m_hDevice = -1;
  }
}

void CIcCardReader::Beep() {
  if (m_hDevice > 0) fw_beep(m_hDevice, kBeepLength);
}

void CIcCardReader::Halt() {
  if (m_hDevice > 0) fw_halt(m_hDevice);
}

bool CIcCardReader::Authenticate(int sector) {
  if (fw_authentication(m_hDevice, kKeyMode, static_cast<unsigned char>(sector)) != 0) {
    fw_halt(m_hDevice);
    return false;
  }
  return true;
}

void CIcCardReader::MakeSectorKey(DWORD serial, BYTE key[6]) { MakeCardSectorKey(serial, key); }

bool CIcCardReader::ReadCard(bool* writable, bool* isReferrer, CString* number, bool halt) {
  if (m_hDevice < 1) return false;
  DWORD serial = 0;
  if (fw_card(m_hDevice, 1, &serial) != 0) return false;
  // A card that stays on the reader is selected again by every poll; it is
  // reported, and its key computed, only once.
  if (serial == m_nLastSerial) {
    fw_halt(m_hDevice);
    return false;
  }
  m_nLastSerial = serial;
  BYTE key[kCardKeyLength];
  MakeSectorKey(serial, key);
  for (int sector = 0; sector < kSectorCount; ++sector)
    if (fw_load_key(m_hDevice, kKeyMode, static_cast<unsigned char>(sector), key) != 0) return false;
  if (!Authenticate(kCardDataSector)) return false;

  unsigned char block[16];
  if (fw_read(m_hDevice, kCardFormatBlock, block) != 0) {
    fw_halt(m_hDevice);
    return false;
  }
  if (writable) *writable = block[0] == static_cast<unsigned char>(kCardFormatMarker[0]);
  if (std::memcmp(block + 1, kCardFormatMarker, kCardMarkerLength) != 0) {
    fw_halt(m_hDevice);
    return false;
  }
  if (fw_read(m_hDevice, kCardNumberBlock, block) != 0) {
    fw_halt(m_hDevice);
    return false;
  }
  if (isReferrer) *isReferrer = block[0] != 0 || block[1] != 0;
  if (number) {
    // A full number leaves no 0x00 behind it: the block's end bounds it.
    const char* text = reinterpret_cast<const char*>(block + 2);
    *number = CString(text, static_cast<int>(strnlen(text, kCardNumberMax)));
  }
  if (halt) fw_halt(m_hDevice);
  return true;
}

void CIcCardReader::WriteCardNumber(CString* result, bool writable, bool referrer, LPCSTR cardNumber) {
  if (result) result->Empty();
  if (m_hDevice <= 0) return SetError(result, 1);
  if (!writable) return SetError(result, 2);
  if (!cardNumber) cardNumber = "";
  size_t length = std::strlen(cardNumber);
  if (length > static_cast<size_t>(kCardNumberMax)) {
    Halt();
    return SetError(result, 3);
  }
  unsigned char data[16] = {};
  if (referrer) data[0] = data[1] = 0x01;
  std::memcpy(data + 2, cardNumber, length);
  // The write authenticates nothing itself: it stands on the session the
  // read left open, and a read of the format block proves that session alive.
  unsigned char scratch[16];
  if (fw_read(m_hDevice, kCardFormatBlock, scratch) != 0) {
    Halt();
    return SetError(result, 4);
  }
  if (fw_write(m_hDevice, kCardNumberBlock, data) != 0) {
    Halt();
    return SetError(result, 5);
  }
  Halt();
}
