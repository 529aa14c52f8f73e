#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The texts, colours and show interval of a coach mark, from a "tutorial" element of page XML.
// Fixed once made.
class VQFTutorial {
public:
    static std::shared_ptr<VQFTutorial> initWithXMLAttributes(const platform::Dictionary& attributes);
    static std::shared_ptr<VQFTutorial> init() { return initWithXMLAttributes({}); }

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    const std::optional<std::string>& ctaText() const { return ctaText_; }
    const platform::ColorPtr& titleColor() const { return titleColor_; }
    const platform::ColorPtr& subtitleColor() const { return subtitleColor_; }
    const platform::ColorPtr& ctaColor() const { return ctaColor_; }
    const platform::ColorPtr& backgroundColor() const { return backgroundColor_; }
    // How many page appearances apart the tutorial shows; none when the element gives none.
    const std::optional<std::uint64_t>& frequency() const { return frequency_; }

private:
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> ctaText_;
    platform::ColorPtr titleColor_;
    platform::ColorPtr subtitleColor_;
    platform::ColorPtr ctaColor_;
    platform::ColorPtr backgroundColor_;
    std::optional<std::uint64_t> frequency_;
};
