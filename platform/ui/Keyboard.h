/*
 * Names the keyboard notifications and their user-info keys, and packs and unpacks the frames they
 * carry. A poster builds the dictionary with keyboardUserInfo, and a receiver looks up a frame by
 * its key and turns it back with keyboardRectFromValue.
 */
#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/Geometry.h"

namespace platform {

// The on-screen keyboard's notifications, posted on the main thread (no object) by whatever
// shows the keyboard; tests post them directly.
inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";

// User-info keys: frames in screen coordinates as arrays of x, y, width and height.
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
// Unlike the two frames, the duration and the curve are stored as plain numbers.
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The order x, y, width, height is shared with keyboardRectFromValue, so the two must change
// together.
inline Value keyboardRectValue(const Rect& r) { return Array{r.x(), r.y(), r.width(), r.height()}; }

inline Rect keyboardRectFromValue(const Value& value) {
    // A value that is not an array gives a default rectangle instead of an error.
    if (!value.isArray()) return {};
    return {value[0].doubleValue(), value[1].doubleValue(), value[2].doubleValue(), value[3].doubleValue()};
}

// A frame of 320x216 at y 264 is stored as the array 0, 264, 320, 216; callers that omit the last
// two arguments get 0.25 and 7.
inline Dictionary keyboardUserInfo(const Rect& begin, const Rect& end, double duration = 0.25, long curve = 7) {
    return {{UIKeyboardFrameBeginUserInfoKey, keyboardRectValue(begin)},
            {UIKeyboardFrameEndUserInfoKey, keyboardRectValue(end)},
            {UIKeyboardAnimationDurationUserInfoKey, duration},
            {UIKeyboardAnimationCurveUserInfoKey, curve}};
}

} // namespace platform
