#pragma once

#include "platform/ui/Color.h"

#include <optional>
#include <string>

// A colour kept with the hex text it came from, so a configuration can tell whether a colour
// was set and compare colours by their text. Changed in place by its owner.
class VQUHexColor {
public:
    // No hex text, no colour.
    VQUHexColor() = default;
    explicit VQUHexColor(std::optional<std::string> hex) { setColorWithColorHexString(std::move(hex)); }
    VQUHexColor(std::optional<std::string> hex, platform::ColorPtr color) {
        setColorWithColorHexString(std::move(hex), std::move(color));
    }
    static VQUHexColor initWithEmptyColor() { return VQUHexColor(); }

    // Lower-cased; the text already held (in any case) changes nothing. A non-empty text is read
    // as "ch,<hex>" (no colour when unreadable); the empty text clears the colour, no text clears both.
    void setColorWithColorHexString(std::optional<std::string> hex);
    // Both kept as given, the text not read and not lower-cased.
    void setColorWithColorHexString(std::optional<std::string> hex, platform::ColorPtr color);

    const platform::ColorPtr& color() const { return color_; }
    const std::optional<std::string>& colorHexString() const { return colorHexString_; }

    // Equal hex texts; two colours without text are never equal.
    bool isEqual(const VQUHexColor& other) const {
        return colorHexString_ && other.colorHexString_ && *colorHexString_ == *other.colorHexString_;
    }

    // The colour of "ch,<hex>"; none for no text or an unreadable one.
    static platform::ColorPtr colorFromHex(const std::optional<std::string>& hex);

private:
    platform::ColorPtr color_;
    std::optional<std::string> colorHexString_;
};
