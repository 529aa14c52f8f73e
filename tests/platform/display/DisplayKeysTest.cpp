/*
 * Runs a table of SDL key codes and modifier masks through keyEventForDisplayKey and compares each
 * result with the expected KeyEvent, or with nullopt where the key must yield none.
 */
#include "platform/display/DisplayKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(DisplayKeys, EditingKeysAndControlLettersReachTheResponderAndTypingKeysComeAsText) {
    using Key = KeyEvent::Key;
    const struct {
        int keycode;
        // SDL gives left and right modifiers separate bits; Left uses KMOD_LSHIFT and End
        // KMOD_RSHIFT, so a mapping that tests one side fails a row.
        unsigned modifiers;
        std::optional<KeyEvent> expected;
    } cases[] = {
        {SDLK_BACKSPACE, KMOD_NONE, KeyEvent::press(Key::Backspace)},
        {SDLK_DELETE, KMOD_NONE, KeyEvent::press(Key::Delete)},
        {SDLK_RETURN, KMOD_NONE, KeyEvent::press(Key::Return)},
        {SDLK_KP_ENTER, KMOD_NONE, KeyEvent::press(Key::Return)},
        {SDLK_LEFT, KMOD_LSHIFT, KeyEvent::press(Key::Left, true)},
        {SDLK_END, KMOD_RSHIFT, KeyEvent::press(Key::End, true)},
        {SDLK_a, KMOD_LCTRL, KeyEvent::controlKey('a')},
        {SDLK_v, KMOD_RCTRL | KMOD_SHIFT, KeyEvent::controlKey('v')},
        {SDLK_a, KMOD_NONE, std::nullopt},      // its text comes as text input
        {SDLK_a, KMOD_LSHIFT, std::nullopt},    // so does a capital
        {SDLK_1, KMOD_LCTRL, std::nullopt},     // no shortcut
        {SDLK_ESCAPE, KMOD_NONE, std::nullopt}, // the host's own back key
        {SDLK_F5, KMOD_NONE, std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace omits modifiers, so the three SDLK_a rows report the same name.
        SCOPED_TRACE(SDL_GetKeyName(c.keycode));
        auto event = keyEventForDisplayKey(c.keycode, c.modifiers);
        // A mismatch ends the whole test here, before either optional is dereferenced below.
        ASSERT_EQ(event.has_value(), c.expected.has_value());
        if (!event) continue;
        EXPECT_EQ(event->key, c.expected->key);
        EXPECT_EQ(event->text, c.expected->text);
        EXPECT_EQ(event->shift, c.expected->shift);
        EXPECT_EQ(event->control, c.expected->control);
    }
}
