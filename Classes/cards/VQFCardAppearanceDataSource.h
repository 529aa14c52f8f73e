/*
 * Declares a card's appearance as a record without setters: its values come from a factory or from
 * initWithCoder(). Colours are kept as text, which can be archived directly, and only the card
 * background is also offered as a colour object.
 */
#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>

// A card's colour words, normalised to lower-case hex, and its border style.
class VQFCardAppearanceDataSource : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQFCardAppearanceDataSource";

    // Goes through the factory below, so attribute values follow the same normalisation as texts
    // passed in directly.
    static std::shared_ptr<VQFCardAppearanceDataSource> initWithXMLAttributes(const platform::Dictionary& attributes);
    // The order of the six texts matters, since they all share one type: background before
    // foreground, for card, title, subtitle and sponsor, where the card has no foreground and the
    // subtitle no background.
    static std::shared_ptr<VQFCardAppearanceDataSource> initWithCardBackgroundColorHex(
        const std::optional<std::string>& cardBackground, const std::optional<std::string>& titleBackground,
        const std::optional<std::string>& titleForeground, const std::optional<std::string>& subtitleForeground,
        const std::optional<std::string>& sponsorBackground, const std::optional<std::string>& sponsorForeground,
        VQFCardBorderStyle borderStyle);

    // None without a background colour text, else the colour "ch,<hex>" names.
    platform::ColorPtr cardBackgroundColor() const;

    // Test the optional before use, as a card need not set every colour. The references are valid
    // only while the record lives.
    const std::optional<std::string>& titleBackgroundColorHexString() const { return titleBackground_; }
    const std::optional<std::string>& titleForegroundColorHexString() const { return titleForeground_; }
    const std::optional<std::string>& subtitleForegroundColorHexString() const { return subtitleForeground_; }
    const std::optional<std::string>& sponsorBackgroundColorHexString() const { return sponsorBackground_; }
    const std::optional<std::string>& sponsorForegroundColorHexString() const { return sponsorForeground_; }
    const std::optional<std::string>& cardBackgroundColorHexString() const { return cardBackground_; }
    VQFCardBorderStyle borderStyle() const { return borderStyle_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // Normalised when a factory made the record; after initWithCoder(), exactly what the archive
    // held.
    std::optional<std::string> titleBackground_;
    std::optional<std::string> titleForeground_;
    std::optional<std::string> subtitleForeground_;
    std::optional<std::string> sponsorBackground_;
    std::optional<std::string> sponsorForeground_;
    std::optional<std::string> cardBackground_;
    // Gives a record that has been made but not yet filled a defined style.
    VQFCardBorderStyle borderStyle_ = VQFCardBorderStyleDefault;
};
