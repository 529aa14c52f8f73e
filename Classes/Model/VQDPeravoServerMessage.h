#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQDPeravoServerInlineMessage;

// A message from the server to the user carried by a legacy result document, read in a pass of
// its own over the root's attributes and the leading "message" elements.
class VQDPeravoServerMessage : public platform::Archivable,
                               public platform::XMLParserDelegate,
                               public std::enable_shared_from_this<VQDPeravoServerMessage> {
public:
    static constexpr const char* kClassName = "VQDPeravoServerMessage";
    static constexpr std::uint64_t kInvalidType = 9223372036854775807ULL;
    enum Type : std::uint64_t {
        Error = 1,
        ErrorRetry = 2,
        MessageDialog = 4,
        ActionDialog = 5,
        Inline = 6,
        Update = 7,
        Settings = 9,
        SettingUpdate = 10,
        FacebookAuthFailure = 11
    };
    enum Persistence : std::uint64_t { NotPersistent = 0, Once = 1, Always = 2, Exit = 3 };

    // A message when the bytes are a legacy document whose root carries a valid one; else none.
    static std::shared_ptr<VQDPeravoServerMessage> messageFromData(const platform::Data& data);
    static std::shared_ptr<VQDPeravoServerMessage> initWithText(std::optional<std::string> text, std::uint64_t type,
                                                                std::uint64_t persistence, std::int64_t mid);
    // The inline message an item list archived before it stored whole messages; none when the
    // archive holds neither part's title.
    static std::shared_ptr<VQDPeravoServerMessage> initAs4point2FormatInlineWithCoder(platform::KeyedUnarchiver& coder);

    static std::uint64_t typeForTypeStr(const std::optional<std::string>& text);
    static std::uint64_t persistenceForPersistenceStr(const std::optional<std::string>& text);

    [[nodiscard]] bool validateData(const platform::Data& data);
    bool isValidType(std::uint64_t type) const { return type != kInvalidType; }

    std::uint64_t type() const { return type_; }
    std::uint64_t persistence() const { return persistence_; }
    std::int64_t mid() const { return mid_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& text() const { return text_; }
    const std::optional<std::string>& actionUrl() const { return actionUrl_; }
    bool isUrlExternal() const { return isUrlExternal_; }
    const std::shared_ptr<VQDPeravoServerInlineMessage>& inlineTop() const { return inlineTop_; }
    const std::shared_ptr<VQDPeravoServerInlineMessage>& inlineBottom() const { return inlineBottom_; }
    // A screen that shows another message inline gives it its top part.
    void setInlineTop(std::shared_ptr<VQDPeravoServerInlineMessage> top) { inlineTop_ = std::move(top); }

    std::string description() const;

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    void readValues(const platform::Dictionary& attributes, const char* prefix);

    std::uint64_t type_ = 0;
    std::uint64_t persistence_ = 0;
    std::int64_t mid_ = 0;
    std::optional<std::string> title_;
    std::optional<std::string> text_;
    std::optional<std::string> actionUrl_;
    bool isUrlExternal_ = false;
    std::shared_ptr<VQDPeravoServerInlineMessage> inlineTop_;
    std::shared_ptr<VQDPeravoServerInlineMessage> inlineBottom_;
    bool sawRoot_ = false; // during a pass
};
