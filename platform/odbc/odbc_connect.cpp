// Connecting and disconnecting: the connection text, the installed drivers
// and the installer's list of them.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/kernel/modules.h"
#include "platform/odbc/odbc_internal.h"
#include "platform/odbc/odbcinst.h"
#include "platform/odbc/workbook_driver.h"

namespace platform::odbc {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Cuts blanks and tabs from both ends only, and a text of nothing else becomes empty.
// ParseConnectText relies on that to notice an attribute without a name.
std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Changes only a to z, without regard to the C locale, so attribute names compare the same
// everywhere. SQLDriverConnect looks for "DRIVER" and finds it however it was written.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Reads a value that starts at text[*pos] (blanks skipped) up to the ';'
// that ends it; *pos ends past that ';'.
bool ReadValue(std::string_view text, size_t* pos, std::string* value, std::string* error) {
  size_t i = *pos;
  while (i < text.size() && IsBlank(text[i])) ++i;
  value->clear();
  if (i < text.size() && (text[i] == '{' || text[i] == '"')) {
    // A value may be wrapped in braces or double quotes, and then ';' and outer blanks belong to
    // it: {a;b} gives a;b. Only the brace form has a way to write its own closing sign.
    const char close = text[i] == '{' ? '}' : '"';
    for (++i;; ++i) {
      if (i >= text.size()) {
        *error = "a value is not closed";
        return false;
      }
      if (text[i] != close) {
        *value += text[i];
        continue;
      }
      // Inside braces "}}" is one '}'.
      if (close == '}' && i + 1 < text.size() && text[i + 1] == '}') {
        *value += '}';
        // Steps over the second brace of the pair, and the loop steps over the first: {a}}b} gives
        // a}b.
        ++i;
        continue;
      }
      ++i;
      break;
    }
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] != ';') {
      *error = "text follows a closed value";
      return false;
    }
  } else {
    // A bare value runs to the next ';' or the end of the text and loses its outer blanks. It may
    // be empty, as in "PWD=;".
    size_t end = text.find(';', i);
    if (end == std::string_view::npos) end = text.size();
    *value = Trimmed(text.substr(i, end - i));
    i = end;
  }
  *pos = i < text.size() ? i + 1 : i;
  return true;
}

}  // namespace

// Splits "name=value;name=value" into attributes. Names are trimmed and put in upper case, while
// the case of values is kept. On failure *error says why, and *out may already hold the attributes
// read before the bad one, so callers must not use it then.
bool ParseConnectText(std::string_view text, ConnectAttributes* out, std::string* error) {
  out->clear();
  size_t pos = 0;
  while (pos < text.size()) {
    // Skipping separators here allows empty entries, so "A=1;;B=2;" reads as two attributes.
    if (text[pos] == ';' || IsBlank(text[pos])) {
      ++pos;
      continue;
    }
    size_t eq = text.find('=', pos);
    size_t semi = text.find(';', pos);
    // The '=' must come before the next ';'. In "A;B=1" the ';' is at 1 and the '=' at 2, so A has
    // no value and the text is refused instead of giving a name "A;B".
    if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
      *error = "an attribute has no '='";
      return false;
    }
    std::string key = UpperAscii(Trimmed(text.substr(pos, eq - pos)));
    if (key.empty()) {
      *error = "an attribute has no name";
      return false;
    }
    pos = eq + 1;
    std::string value;
    if (!ReadValue(text, &pos, &value, error)) return false;
    out->emplace(std::move(key), std::move(value));  // the first one stands
  }
  return true;
}

// The list is built on first use and never destroyed, so pointers to its entries stay valid until
// the process ends. SQLDriverConnect and SQLGetInstalledDrivers both read it, so a driver added
// here can be connected to and is listed.
const std::vector<InstalledDriver>& InstalledDrivers() {
  static const auto* drivers = new std::vector<InstalledDriver>{
      {workbook::kDriverName, &workbook::Connect},
  };
  return *drivers;
}

}  // namespace platform::odbc

using namespace platform::odbc;

// Opens a connection in steps: check the handle and arguments, parse the text, find the driver by
// name without regard to case, then let it connect. The handle takes the driver connection only
// after that succeeded, so a failed attempt leaves it closed and ready for another try.
SQLRETURN SQLDriverConnect(SQLHDBC ConnectionHandle, SQLHWND, SQLCHAR* InConnectionString, SQLSMALLINT StringLength1,
                           SQLCHAR* OutConnectionString, SQLSMALLINT BufferLength, SQLSMALLINT* StringLength2Ptr,
                           SQLUSMALLINT DriverCompletion) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  auto* dbc = static_cast<Connection*>(FindHandle(ConnectionHandle, HandleKind::kConnection));
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->diagnostics.clear();
  if (dbc->driver) return Fail(dbc, "08002", "The connection is already open.");
  if (DriverCompletion > SQL_DRIVER_COMPLETE_REQUIRED) return Fail(dbc, "HY110", "The completion is not valid.");
  std::string text;
  if (!TextArgument(InConnectionString, StringLength1, &text) || BufferLength < 0)
    return Fail(dbc, "HY090", "The length of a text is not valid.");
  ConnectAttributes attributes;
  std::string why;
  if (!ParseConnectText(text, &attributes, &why)) return Fail(dbc, "08001", "The connection text is not valid: " + why + ".");
  auto named = attributes.find("DRIVER");
  if (named == attributes.end())
    return Fail(dbc, "IM002", "The connection text names no driver, and data sources by name do not exist here.");
  const InstalledDriver* driver = nullptr;
  for (const auto& d : InstalledDrivers())
    if (strcasecmp(d.name, named->second.c_str()) == 0) driver = &d;
  if (!driver) return Fail(dbc, "IM002", "The driver '" + named->second + "' is not installed.");
  Diagnostic error;
  auto connection = driver->connect(attributes, &error);
  if (!connection) return FailFromDriver(dbc, driver->name, std::move(error));
  dbc->driver = std::move(connection);
  dbc->driverName = driver->name;
  SQLLEN full = 0;
  bool fitted = CopyOut(text, OutConnectionString, BufferLength, &full);
  // The full length is reported even when the text was cut, limited to 0x7FFF because the result
  // is a signed 16-bit number.
  if (StringLength2Ptr) *StringLength2Ptr = static_cast<SQLSMALLINT>(std::min<SQLLEN>(full, 0x7FFF));
  // A cut text is only a warning: the connection is open by now and must be closed with
  // SQLDisconnect.
  return fitted ? SQL_SUCCESS : Warn(dbc, "01004", "The completed connection text was cut to the buffer.");
}

SQLRETURN SQLDisconnect(SQLHDBC ConnectionHandle) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  auto* dbc = static_cast<Connection*>(FindHandle(ConnectionHandle, HandleKind::kConnection));
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->diagnostics.clear();
  if (!dbc->driver) return Fail(dbc, "08003", "The connection is not open.");
  // Statements go first, while the driver connection they belong to still exists.
  FreeStatementsOf(dbc);
  Diagnostic error;
  bool ok = dbc->driver->Disconnect(&error);
  // The driver connection is dropped even when Disconnect failed, so the handle counts as closed
  // either way and can be freed. driverName stays set, and the error below still needs it.
  dbc->driver.reset();
  return ok ? SQL_SUCCESS : FailFromDriver(dbc, dbc->driverName, std::move(error));
}

// Fills the buffer with names that each end in a zero byte, plus one more zero after the last.
// Names that do not fit are left out whole, and the call still returns TRUE.
BOOL SQLGetInstalledDrivers(LPSTR lpszBuf, WORD cbBufMax, WORD* pcbBufOut) {
  if (!lpszBuf || cbBufMax == 0) return FALSE;
  size_t used = 0;
  for (const auto& d : InstalledDrivers()) {
    size_t n = std::strlen(d.name) + 1;
    // The extra 1 keeps room for the closing zero. A five-letter name has n = 6 and needs a buffer
    // of at least 7 bytes when it comes first.
    if (used + n + 1 > cbBufMax) break;
    std::memcpy(lpszBuf + used, d.name, n);
    used += n;
  }
  lpszBuf[used++] = '\0';
  if (pcbBufOut) *pcbBufOut = static_cast<WORD>(used);
  return TRUE;
}

PLATFORM_EXPORT("ODBC32.dll", "SQLDriverConnect", &SQLDriverConnect);
PLATFORM_EXPORT("ODBC32.dll", "SQLDisconnect", &SQLDisconnect);
PLATFORM_EXPORT("odbccp32.dll", "SQLGetInstalledDrivers", &SQLGetInstalledDrivers);
