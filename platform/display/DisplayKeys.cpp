/*
 * Translates an SDL key press in two steps, named keys first and Control letters second, and
 * leaves the rest empty so that DisplayHost::handleKey sends nothing for them.
 */
#include "platform/display/DisplayKeys.h"

#include <SDL.h>

namespace platform {

std::optional<KeyEvent> keyEventForDisplayKey(int keycode, unsigned modifiers) {
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool control = (modifiers & KMOD_CTRL) != 0;
    using Key = KeyEvent::Key;
    // Named keys are matched before Control is looked at, so Control+Left gives the same event as
    // Left alone.
    switch (keycode) {
    case SDLK_BACKSPACE: return KeyEvent::press(Key::Backspace, shift);
    case SDLK_DELETE: return KeyEvent::press(Key::Delete, shift);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyEvent::press(Key::Return, shift);
    case SDLK_TAB: return KeyEvent::press(Key::Tab, shift);
    case SDLK_LEFT: return KeyEvent::press(Key::Left, shift);
    case SDLK_RIGHT: return KeyEvent::press(Key::Right, shift);
    case SDLK_UP: return KeyEvent::press(Key::Up, shift);
    case SDLK_DOWN: return KeyEvent::press(Key::Down, shift);
    case SDLK_HOME: return KeyEvent::press(Key::Home, shift);
    case SDLK_END: return KeyEvent::press(Key::End, shift);
    default: break;
    }
    // With Control held a letter types nothing: it is the editing shortcut (select all, copy...).
    if (control && keycode >= SDLK_a && keycode <= SDLK_z) return KeyEvent::controlKey(static_cast<char>(keycode));
    // Control+C (99, within 97 to 122) has already returned 'c'; Control+1 (49) and a plain letter
    // end here.
    return std::nullopt;
}

} // namespace platform
