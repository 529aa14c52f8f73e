#pragma once

#include "platform/ui/KeyEvent.h"

#include <optional>

namespace platform {

// What a key of the desktop's keyboard (an SDL key code and modifier state) is to the first
// responder: an editing or movement key, or a control letter; none for keys that type text (their
// text comes as text input) and keys with no meaning here. Any thread.
std::optional<KeyEvent> keyEventForDisplayKey(int keycode, unsigned modifiers);

} // namespace platform
