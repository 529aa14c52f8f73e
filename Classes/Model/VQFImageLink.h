/*
 * Declares an archivable value object that is filled either by its XML factory or by initWithCoder
 * and offers no public setters. Texts are optional, so absence stays distinct from an empty
 * string.
 */
#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// A picture with texts and a link, from an "image_link" element or an "image" of an array.
class VQFImageLink : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQFImageLink";

    static std::shared_ptr<VQFImageLink> initWithXMLAttributes(const platform::Dictionary& attributes);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    const std::optional<std::string>& URL() const { return URL_; }
    const std::optional<std::string>& text() const { return text_; }
    VQFURLBrowserType browserType() const { return browserType_; }
    // A link without a URL is described by an empty string, so callers need no check.
    std::string description() const { return URL_.value_or(""); }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> imageURL_;
    std::optional<std::string> URL_;
    std::optional<std::string> text_;
    // A default-constructed link therefore has a valid browser type, the same one initWithCoder
    // uses for a stored number out of range.
    VQFURLBrowserType browserType_ = VQFURLBrowserTypeInternal;
};
