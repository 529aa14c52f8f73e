/*
 * Keeps a page's attributes, with the layout id read once and type and title looked up per call.
 */
#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

// The attributes of a page's "page" element.
class VQFPageAttributes {
public:
    explicit VQFPageAttributes(platform::Dictionary attributes);

    const platform::Dictionary& pageAttributesDictionary() const { return attributes_; }
    const std::optional<std::string>& pageLayoutId() const { return layoutId_; }
    VQFPageType pageType() const;
    std::optional<std::string> pageTitle() const;

private:
    // Must stay declared before layoutId_, which the constructor initialises from it.
    platform::Dictionary attributes_;
    std::optional<std::string> layoutId_;
};
