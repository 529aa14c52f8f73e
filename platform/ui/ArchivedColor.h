#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/ui/Color.h"

namespace platform {

// A colour as a keyed archive stores it: its red, green, blue and alpha under "UIRed",
// "UIGreen", "UIBlue" and "UIAlpha", class "UIColor". Reading back gives the colour values.
class ArchivedColor : public Archivable {
public:
    static constexpr const char* kClassName = "UIColor";

    ArchivedColor() = default;
    explicit ArchivedColor(ColorPtr color) : color_(std::move(color)) {}

    const ColorPtr& color() const { return color_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(KeyedArchiver& coder) const override;
    void initWithCoder(KeyedUnarchiver& coder) override;

private:
    ColorPtr color_;
};

} // namespace platform
