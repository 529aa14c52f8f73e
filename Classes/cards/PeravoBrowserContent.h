/*
 * Declares an archivable value with two optional texts, filled by the attribute factory or by
 * initWithCoder() and then read through getters, as there are no setters.
 */
#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// A web page for a card: its address or its HTML, from a "browser_content" element.
class PeravoBrowserContent : public platform::Archivable {
public:
    static constexpr const char* kClassName = "PeravoBrowserContent";

    static std::shared_ptr<PeravoBrowserContent> initWithAttributes(const platform::Dictionary& attributes);

    const std::optional<std::string>& urlStr() const { return urlStr_; }
    const std::optional<std::string>& html() const { return html_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // The two texts are independent: both may be set, or neither, and the reader chooses which one
    // counts.
    std::optional<std::string> urlStr_;
    std::optional<std::string> html_;
};
