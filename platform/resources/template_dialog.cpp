/*
 * Parses both dialog template forms with one bounded cursor, so each field has to be read in its
 * stored order. The header decides the form, and that choice then sets the field order, the id
 * width and the meaning of the creation-data size in every item. Creation data is pointed to
 * rather than copied, so the template bytes must outlive the parsed result.
 */
#include "platform/resources/template_dialog.h"

#include "platform/resources/template_reader.h"

namespace platform::res {
namespace {

constexpr DWORD kDsSetFont = 0x40;

bool ReadItem(TemplateReader& r, bool extended, DialogItemTemplate& it) {
  // Texts and creation data can leave the cursor at an offset such as 54; the item then starts at
  // 56.
  if (!r.Align(4)) return false;
  if (extended) {
    if (!r.Dword(&it.helpId) || !r.Dword(&it.exStyle) || !r.Dword(&it.style)) return false;
  } else {
    if (!r.Dword(&it.style) || !r.Dword(&it.exStyle)) return false;
  }
  if (!r.Short(&it.x) || !r.Short(&it.y) || !r.Short(&it.cx) || !r.Short(&it.cy)) return false;
  if (extended) {
    if (!r.Dword(&it.id)) return false;
  } else {
    WORD id;
    if (!r.Word(&id)) return false;
    it.id = id;
  }
  if (!r.Name(&it.windowClass) || !r.Name(&it.title)) return false;
  // The ordinal flag stays set when a class name is filled in, so callers can still tell how the
  // class was stored.
  if (it.windowClass.isOrdinal)
    if (const char16_t* n = PredefinedClassName(it.windowClass.ordinal)) it.windowClass.text = n;
  WORD count;
  if (!r.Word(&count)) return false;
  // The standard form counts its size word in, the extended form only the
  // bytes that follow.
  size_t bytes = count;
  // A standard size word of 6 means 4 data bytes; 2 means none and leaves the pointer null. 1 is
  // refused because the subtraction would wrap round.
  if (!extended && count != 0) {
    if (count < 2) return false;
    bytes = count - 2u;
  }
  if (bytes > 0) {
    if (!r.Skip(bytes, &it.creationData)) return false;
    it.creationDataSize = (WORD)bytes;
  }
  return true;
}

}  // namespace

const char16_t* PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x0080: return u"Button";
    case 0x0081: return u"Edit";
    case 0x0082: return u"Static";
    case 0x0083: return u"ListBox";
    case 0x0084: return u"ScrollBar";
    case 0x0085: return u"ComboBox";
    default: return nullptr;
  }
}

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
  if (!out) return false;
  *out = DialogTemplate{};
  TemplateReader r(data, size);
  DialogTemplate& d = *out;
  WORD version = 0, signature = 0;
  // Only peeks, because in the standard form these four bytes are the style and are read again
  // below. Shorter data leaves the signature 0 and fails at that read.
  if (r.Left() >= 4) {
    const BYTE* p = r.Here();
    version = (WORD)(p[0] | (p[1] << 8));
    signature = (WORD)(p[2] | (p[3] << 8));
  }
  d.extended = signature == 0xFFFF;
  if (d.extended) {
    if (version != 1) return false;
    r.Skip(4);
    if (!r.Dword(&d.helpId) || !r.Dword(&d.exStyle) || !r.Dword(&d.style)) return false;
  } else {
    if (!r.Dword(&d.style) || !r.Dword(&d.exStyle)) return false;
  }
  WORD count;
  if (!r.Word(&count) || !r.Short(&d.x) || !r.Short(&d.y) || !r.Short(&d.cx) || !r.Short(&d.cy)) return false;
  if (!r.Name(&d.menu) || !r.Name(&d.windowClass) || !r.Text(&d.title)) return false;
  if (d.style & kDsSetFont) {
    d.hasFont = true;
    if (!r.Word(&d.pointSize)) return false;
    if (d.extended && (!r.Word(&d.weight) || !r.Byte(&d.italic) || !r.Byte(&d.charset))) return false;
    if (!r.Text(&d.typeface)) return false;
  }
  // Each item takes at least its fixed part, so a count the data cannot hold
  // is refused before anything is reserved for it.
  size_t minItem = d.extended ? 24 + 6 : 18 + 6;
  // A standard item takes at least 24 bytes: 18 fixed, then a word each for class, title and data
  // size. With 48 bytes left, a count of 4 is refused here, while 3 passes and fails in ReadItem.
  if ((size_t)count > r.Left() / minItem + 1) return false;
  d.items.resize(count);
  for (DialogItemTemplate& it : d.items)
    if (!ReadItem(r, d.extended, it)) return false;
  d.size = r.Offset();
  return true;
}

}  // namespace platform::res
