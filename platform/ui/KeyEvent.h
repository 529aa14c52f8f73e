#pragma once

#include <string>

namespace platform {

// A key press delivered to the first responder: a typed character or committed text, or one
// of the editing and movement keys, with Shift and Control. There is no input method: text
// arrives already composed.
struct KeyEvent {
    enum class Key { Text, Backspace, Delete, Return, Tab, Left, Right, Up, Down, Home, End };
    Key key = Key::Text;
    std::string text; // Key::Text: what the key commits (UTF-8)
    bool shift = false;
    bool control = false;

    static KeyEvent typed(std::string text) { return {Key::Text, std::move(text)}; }
    static KeyEvent press(Key key, bool shift = false) { return {key, {}, shift}; }
    static KeyEvent controlKey(char letter) { return {Key::Text, std::string(1, letter), false, true}; }
};

} // namespace platform
