/*
 * Walks the records with one cursor and stores pointers into the source bytes, which must
 * therefore outlive the vector. After a failure the vector still holds the records read before the
 * damaged one.
 */
#include "platform/resources/template_dlginit.h"

#include "platform/resources/resources.h"
#include "platform/resources/template_reader.h"

namespace platform::res {

bool ParseDlgInit(const void* data, size_t size, std::vector<DlgInitRecord>* out) {
  if (!out) return false;
  out->clear();
  TemplateReader r(data, size);
  while (true) {
    DlgInitRecord rec;
    if (!r.Word(&rec.controlId)) return false;
    if (rec.controlId == 0) return true;
    // Records are not aligned: 3 data bytes after the 8-byte head put the next record at offset
    // 11.
    if (!r.Word(&rec.message) || !r.Dword(&rec.size) || !r.Skip(rec.size, &rec.data)) return false;
    out->push_back(rec);
  }
}

bool FindDlgInit(HMODULE hModule, LPCSTR lpDialogName, std::vector<DlgInitRecord>* out) {
  if (!out) return false;
  out->clear();
  const BYTE* data;
  DWORD size;
  if (!LockResourceBytes(hModule, lpDialogName, RT_DLGINIT, &data, &size)) return true;
  return ParseDlgInit(data, size, out);
}

}  // namespace platform::res
