/*
 * Declares an immutable-looking text record whose state is set by the XML factory or by
 * unarchiving, with the colour held both as source text and as a ready object.
 */
#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Archives store these numbers, so existing values must not be renumbered. Unknown is also the
// upper limit when decoding and has to stay last.
enum VQFStringTextStyle : std::uint32_t {
    VQFStringTextStyleCondensedBold = 0,
    VQFStringTextStyleItalic = 1,
    VQFStringTextStyleRegular = 2,
    VQFStringTextStyleUnknown = 3,
};

// One styled line of text, from a "string" element of a "strings" array.
class VQFString : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQFString";

    static std::shared_ptr<VQFString> initWithXMLAttributes(const platform::Dictionary& attributes);

    const std::optional<std::string>& text() const { return text_; }
    // White when the element gives no colour.
    const platform::ColorPtr& textColor() const { return textColor_; }
    VQFStringTextStyle textStyle() const { return textStyle_; }
    bool followUp() const { return followUp_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // Sets both colour fields together; assigning either one directly would let them disagree.
    void setTextColorText(std::optional<std::string> text);

    std::optional<std::string> text_;
    std::optional<std::string> textColorText_;
    // Null in a default-constructed object until the setter runs.
    platform::ColorPtr textColor_;
    VQFStringTextStyle textStyle_ = VQFStringTextStyleUnknown;
    bool followUp_ = false;
};
