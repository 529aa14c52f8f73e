/*
 * Holds the texts, address, picture and button choice of one message part, read from attributes or
 * from an archive. There are no setters, so after either way of filling it the object stays as it
 * is. Which part it came from is not recorded, so the owner has to keep top and bottom apart.
 */
#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One part (top or bottom) of an inline server message shown around the search results.
class VQDPeravoServerInlineMessage : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQDPeravoServerInlineMessage";
    // The numbers go into the archive as 32-bit integers; add new values at the end and leave the
    // present ones alone.
    enum URLBrowserType : std::int32_t { Internal = 0, External = 1, ExternalItunes = 2 };
    enum ButtonsFormat : std::int32_t { NoButtons = 0, SaveAndListenAgain = 1, PreSavedAndListenAgain = 2, ListenAgain = 3 };

    // Reads the "message_inline_..._top" attributes for the top part, "..._bottom" otherwise.
    static std::shared_ptr<VQDPeravoServerInlineMessage> initWithAttributeDict(const platform::Dictionary& attributes,
                                                                               bool isTop);

    const std::optional<std::string>& submessageTitle() const { return submessageTitle_; }
    const std::optional<std::string>& submessageText() const { return submessageText_; }
    const std::optional<std::string>& submessageActionUrlStr() const { return submessageActionUrlStr_; }
    const std::optional<std::string>& submessageActionUrlTitle() const { return submessageActionUrlTitle_; }
    URLBrowserType submessageUrlBrowserType() const { return submessageUrlBrowserType_; }
    const std::optional<std::string>& submessageImageUrlStr() const { return submessageImageUrlStr_; }
    bool submessageAutoShow() const { return submessageAutoShow_; }
    ButtonsFormat submessageButtonsFormat() const { return submessageButtonsFormat_; }
    const std::optional<std::string>& submessageAnchor() const { return submessageAnchor_; }

    // Covers the title, text, action address and anchor; the browser, picture, auto-show and
    // button fields are left out.
    std::string description() const;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Fills an object that already exists and overwrites each of its fields.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> submessageTitle_;
    std::optional<std::string> submessageText_;
    std::optional<std::string> submessageActionUrlStr_;
    std::optional<std::string> submessageActionUrlTitle_;
    // The defaults here and below equal what initWithAttributeDict picks for absent attributes:
    // Internal, false and NoButtons.
    URLBrowserType submessageUrlBrowserType_ = Internal;
    std::optional<std::string> submessageImageUrlStr_;
    bool submessageAutoShow_ = false;
    ButtonsFormat submessageButtonsFormat_ = NoButtons;
    std::optional<std::string> submessageAnchor_;
};
