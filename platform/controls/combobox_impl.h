// The combo box's state and operations, shared by the "ComboBox" class and
// its "ComboLBox" list.
#pragma once

#include "platform/controls/combobox.h"
#include "platform/controls/listbox_impl.h"

namespace platform::controls {

class ComboBoxImpl {
 public:
  ComboBoxImpl(HWND hwnd, DWORD style);

  HWND hwnd() const { return hwnd_; }
  HWND list() const { return list_; }
  HWND edit() const { return edit_; }
  bool Dropped() const { return dropped_; }
  DWORD Kind() const { return style_ & 3; }

  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp, bool* handled);

  // Opens or closes the drop-down list. Closing with `ok` keeps the item the
  // list shows (CBN_SELENDOK), otherwise the selection goes back
  // (CBN_SELENDCANCEL); `notifyEnd` false for CB_SHOWDROPDOWN.
  void Drop();
  void Close(bool ok, bool notifyEnd = true);
  // The list's mouse while dropped; true when handled.
  bool ListMouse(UINT msg, POINT pt);
  void ListCaptureLost();
  // A key for the combo (from itself or its edit); true when used.
  bool Key(UINT msg, WPARAM vk);
  void Notify(UINT code);

  // The list's selection became the combo's (text, notification).
  void CommitFromList(bool notify);

 private:
  ListBoxImpl* List() const;
  void Create(const CREATESTRUCTA* cs);
  void Layout();
  // The window's height while closed: the selection field with its edge.
  int ClosedHeight() const;
  void KeepClosedHeight(WINDOWPOS* pos);
  // The height of the simple kind's list window of at most `height` pixels
  // that shows whole items only (the height itself where the box keeps the
  // size it was given).
  int WholeItemsHeight(int height) const;
  RECT ButtonRect() const;
  RECT FieldRect() const;
  RECT DropRect() const;  // screen
  void Paint(HDC dc);
  void SyncText();
  void SetSelection(int index, bool notify);
  std::string CaseFold(const char* text) const;

  HWND hwnd_;
  HWND list_ = nullptr;
  HWND edit_ = nullptr;
  DWORD style_;
  bool dropped_ = false;
  bool focused_ = false;
  bool pressed_ = false;
  bool extendedUi_ = false;
  bool movedInList_ = false;
  bool recapturing_ = false;
  int committed_ = -1;
  int fieldHeight_ = 16;  // the selection field's item height
  int dropHeight_ = 0;    // the dropped height: the last height asked for the window
  int droppedWidth_ = 0;
  int minVisible_ = 30;
  HFONT font_ = nullptr;
};

ComboBoxImpl* ComboBoxOf(HWND hwnd);

}  // namespace platform::controls
