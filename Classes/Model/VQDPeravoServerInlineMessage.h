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
    enum URLBrowserType : std::int32_t { Internal = 0, External = 1, ExternalItunes = 2 };
    enum ButtonsFormat : std::int32_t { NoButtons = 0, SaveAndListenAgain = 1, PreSavedAndListenAgain = 2, ListenAgain = 3 };

    // Reads the "message_inline_..._top" attributes for the top part, "..._bottom" otherwise.
    static std::shared_ptr<VQDPeravoServerInlineMessage> initWithAttributeDict(const platform::Dictionary& attributes,
                                                                               bool isTop);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& text() const { return text_; }
    const std::optional<std::string>& actionUrlStr() const { return actionUrlStr_; }
    const std::optional<std::string>& actionUrlTitle() const { return actionUrlTitle_; }
    URLBrowserType actionUrlType() const { return actionUrlType_; }
    const std::optional<std::string>& imageUrlStr() const { return imageUrlStr_; }
    bool autoShow() const { return autoShow_; }
    ButtonsFormat buttonFormat() const { return buttonFormat_; }
    const std::optional<std::string>& anchor() const { return anchor_; }
    // Above the list; not archived: the server message that holds a restored part sets it.
    bool isTop() const { return isTop_; }
    void setIsTop(bool top) { isTop_ = top; }

    // The server's strings; any other reads as 0.
    static ButtonsFormat formatForString(const std::optional<std::string>& text);
    static URLBrowserType urlTypeForString(const std::optional<std::string>& text);

    std::string description() const;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> title_;
    std::optional<std::string> text_;
    std::optional<std::string> actionUrlStr_;
    std::optional<std::string> actionUrlTitle_;
    URLBrowserType actionUrlType_ = Internal;
    std::optional<std::string> imageUrlStr_;
    bool autoShow_ = false;
    ButtonsFormat buttonFormat_ = NoButtons;
    std::optional<std::string> anchor_;
    bool isTop_ = false;
};
