// The list view's notifications to its parent, in the parent's character
// set, and the header's notifications passed on to the parent.
#include <cstring>
#include <string>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/listview_internal.h"

namespace platform::listview {

// The common way out for the list view's own notifications. Each method below fills a larger
// record and passes the address of its leading NMHDR, and the parent's answer comes back as the
// result. ForwardHeaderNotify sends by itself, since its record already carries the header control
// as the sender.
LRESULT ListView::Notify(UINT code, NMHDR* nm) { return cc::SendNotify(hwnd, notify, code, nm); }

LRESULT ListView::NotifyListView(UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, POINT pt,
                                 LPARAM lParam) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.ptAction = pt;
  nm.lParam = lParam;
  return Notify(code, &nm.hdr);
}

// item may be invalid, as for a click on empty space; the state and lParam fields then stay zero.
LRESULT ListView::NotifyActivate(UINT code, int item, int sub, POINT pt, UINT keys) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.ptAction = pt;
  nm.uKeyFlags = keys;
  if (Valid(item)) {
    nm.uNewState = StateOf(item);
    // Old and new state are equal because an activation by itself changes nothing.
    nm.uOldState = nm.uNewState;
    nm.lParam = (style & LVS_OWNERDATA) ? 0 : rows[static_cast<size_t>(item)].lParam;
  }
  return Notify(code, &nm.hdr);
}

// Sends item in the form the parent understands and, with copyBack, brings its answer back into
// item and the caller's text buffer. Without copyBack the parent's changes are dropped. Any text
// passed in must be zero-terminated, because its length is found from the pointer alone.
LRESULT ListView::NotifyDispInfo(UINT codeA, UINT codeW, LVITEMW* item, bool copyBack) {
  if (unicodeParent) {
    NMLVDISPINFOW nm{};
    nm.item = *item;
    LRESULT r = Notify(codeW, &nm.hdr);
    if (copyBack) {
      // Kept aside because the assignment below overwrites both with whatever the parent left in
      // the record.
      LPWSTR buffer = item->pszText;
      int max = item->cchTextMax;
      *item = nm.item;
      // A parent that pointed to its own text: copy it into our buffer.
      if ((item->mask & LVIF_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACKW &&
          item->pszText != buffer && buffer) {
        cc::CopyOutW(std::u16string_view(item->pszText), buffer, max);
        item->pszText = buffer;
      } else if (item->pszText == nullptr || item->pszText == LPSTR_TEXTCALLBACKW) {
        // No text from the parent becomes an empty string, so the caller finds its own buffer
        // there and not a null or a callback marker.
        if (buffer && max > 0) buffer[0] = 0;
        item->pszText = buffer;
      }
      item->cchTextMax = max;
    }
    return r;
  }
  NMLVDISPINFOA nm{};
  LVITEMA& a = nm.item;
  a.mask = item->mask;
  a.iItem = item->iItem;
  a.iSubItem = item->iSubItem;
  a.state = item->state;
  a.stateMask = item->stateMask;
  a.iImage = item->iImage;
  a.lParam = item->lParam;
  a.iIndent = item->iIndent;
  a.iGroupId = item->iGroupId;
  // Must live until the answer has been read, since the record points into it.
  std::string buf;
  if (item->pszText && item->pszText != LPSTR_TEXTCALLBACKW) {
    int max = std::max(item->cchTextMax, 1);
    // Two bytes for each UTF-16 unit and two spare, so a capacity of 260 becomes 522. That byte
    // count is also what the parent is told it may fill.
    buf.assign(static_cast<size_t>(max) * 2 + 2, '\0');
    cc::CopyOutA(std::u16string_view(item->pszText), buf.data(), static_cast<int>(buf.size()));
    a.pszText = buf.data();
    a.cchTextMax = static_cast<int>(buf.size());
  }
  LRESULT r = Notify(codeA, &nm.hdr);
  if (copyBack) {
    // These four fields and the text are all that returns on this path; the parent's changes to
    // other fields are ignored.
    item->state = a.state;
    item->iImage = a.iImage;
    item->lParam = a.lParam;
    item->iIndent = a.iIndent;
    if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
      // Read through a.pszText, not buf, so it works both for a parent that filled the buffer and
      // for one that pointed to its own string.
      if (a.pszText && a.pszText != LPSTR_TEXTCALLBACKA)
        cc::CopyOutW(cc::FromA(a.pszText), item->pszText, item->cchTextMax);
      else
        item->pszText[0] = 0;
    }
  }
  return r;
}

// Passes a header notification on under the code for the parent's character set, keeping the
// header's idFrom. The record belongs to the header, so what is changed in it for the trip is put
// back afterwards.
LRESULT ListView::ForwardHeaderNotify(NMHDR* nm) {
  if (!notify) return 0;
  UINT code = nm->code;
  const UINT firstW = HDN_FIRST - 29, lastW = HDN_FIRST - 20;  // the W codes' range
  bool paired = code >= firstW && code <= lastW;
  bool pairedA = code >= HDN_FIRST - 9 && code <= HDN_FIRST;
  UINT want = code;
  // The codes count down from HDN_FIRST, with each W code 20 below its A partner: HDN_FIRST - 22
  // becomes HDN_FIRST - 2 for an ANSI parent, and the other way for a Unicode one.
  if (paired && !unicodeParent) want = code + 20;
  if (pairedA && unicodeParent) want = code - 20;
  // Text in the record travels in the parent's character set.
  auto* nh = reinterpret_cast<NMHEADERW*>(nm);
  HDITEMA a{};
  std::string text;
  void* saved = nh->pitem;
  if ((paired || pairedA) && nh->pitem && (nh->pitem->mask & HDI_TEXT) && nh->pitem->pszText &&
      nh->pitem->pszText != LPSTR_TEXTCALLBACKW && paired && !unicodeParent) {
    // HDITEMA and HDITEMW have the same layout and differ only in the type of the text pointer, so
    // a byte copy is enough before that pointer is replaced.
    std::memcpy(&a, nh->pitem, sizeof(a));
    // Ten characters get 21 bytes: two for each and the terminator.
    text.resize(std::char_traits<char16_t>::length(nh->pitem->pszText) * 2 + 1);
    cc::CopyOutA(nh->pitem->pszText, text.data(), static_cast<int>(text.size()));
    a.pszText = text.data();
    nh->pitem = reinterpret_cast<HDITEMW*>(&a);
  }
  nm->code = want;
  LRESULT r = SendMessageW(notify, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm));
  nm->code = code;
  nh->pitem = static_cast<HDITEMW*>(saved);
  return r;
}

}  // namespace platform::listview
