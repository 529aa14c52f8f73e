#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// The content of a text card: one link shown as a title and a subtitle, in the card's text
// colour, with the subtitle's face and size from the card's style dictionary and an optional
// fixed height. The link's simple HTML becomes attributed text once, on first use.
class VQFTextCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFTextCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // Takes the other's link; colour, height and style stay.
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;

    // 0: the row sizes itself.
    std::uint64_t height() const { return height_; }
    // None: the row's default colour.
    const platform::ColorPtr& textColor() const { return textColor_; }
    const std::shared_ptr<PeravoExternalLink>& externalLink() const { return externalLink_; }
    // "subtitle_text_size" and "subtitle_text_style".
    const platform::Dictionary& subtitleAttributes() const { return subtitleAttributes_; }

    // Made on the first request and kept.
    const platform::AttributedString& externalLinkTitle();
    const platform::AttributedString& externalLinkSubtitle();
    // The row's subtitle font changed by the style dictionary's size and style.
    platform::FontPtr subtitleBaseFont() const;

    // "#FB9834" and "FB9834" alike; none for none or a malformed text.
    static platform::ColorPtr UIColorFromHexString(const std::optional<std::string>& text);

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::uint64_t height_ = 0;
    platform::ColorPtr textColor_;
    std::shared_ptr<PeravoExternalLink> externalLink_;
    std::optional<platform::AttributedString> externalLinkTitle_;
    std::optional<platform::AttributedString> externalLinkSubtitle_;
    platform::Dictionary subtitleAttributes_;
};
