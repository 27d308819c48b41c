/*
 * Turns scripted clicks, keys and text into the window manager's injection calls, one call for
 * each press or release. Narrow text is converted to UTF-16 first; each unit then goes out as a
 * key press if the US layout has a key for it, otherwise as a character. No state is kept between
 * calls.
 */
#include "platform/display/inject.h"

#include "platform/base/codepage.h"
#include "platform/display/keymap.h"
#include "platform/user/display_port.h"

namespace platform::display {
namespace {

constexpr UINT kVkShift = 0x10;
constexpr UINT kVkControl = 0x11;
constexpr UINT kVkMenu = 0x12;

void Key(UINT vk, bool down) {
  KeyMapping k = UsLayoutKey(vk);
  InjectKey(vk, k.scan, down, k.extended);
}

void Modifiers(unsigned mods, bool down) {
  // Pressed in the order Ctrl, Alt, Shift and released the other way round.
  const UINT order[3] = {kVkControl, kVkMenu, kVkShift};
  const unsigned flag[3] = {kModControl, kModAlt, kModShift};
  for (int i = 0; i < 3; ++i) {
    // With mods 3 (Ctrl and Shift), Ctrl goes down before Shift; on release i = 0 gives j = 2, so
    // Shift comes up first.
    int j = down ? i : 2 - i;
    if (mods & flag[j]) Key(order[j], down);
  }
}

}  // namespace

void MoveMouseTo(int x, int y) { InjectMouseMove(x, y); }

void ClickAt(int x, int y, bool rightButton) {
  MouseButton b = rightButton ? MouseButton::Right : MouseButton::Left;
  InjectMouseMove(x, y);
  InjectMouseButton(b, true, x, y);
  InjectMouseButton(b, false, x, y);
}

void DoubleClickAt(int x, int y) {
  ClickAt(x, y);
  InjectMouseButton(MouseButton::Left, true, x, y);
  InjectMouseButton(MouseButton::Left, false, x, y);
}

void PressKey(UINT vk, unsigned modifiers) {
  Modifiers(modifiers, true);
  KeyMapping k = UsLayoutKey(vk);
  InjectKey(vk, k.scan, true, k.extended);
  InjectKey(vk, k.scan, false, k.extended);
  Modifiers(modifiers, false);
}

void TypeTextW(const std::u16string& text) {
  for (char16_t ch : text) {
    KeyMapping k;
    bool shift = false;
    // The range test must precede the cast: U+0141 cut to a char would be typed as 'A'.
    if (ch < 0x80 && UsLayoutKeyForChar(static_cast<char>(ch), &k, &shift)) {
      PressKey(k.vk, shift ? static_cast<unsigned>(kModShift) : 0u);
    } else {
      // A character outside the BMP arrives here as two calls, one for each surrogate.
      InjectChar(ch);
    }
  }
}

void TypeText(const std::string& gbk) { TypeTextW(platform::GbkToUtf16(gbk)); }

}  // namespace platform::display
