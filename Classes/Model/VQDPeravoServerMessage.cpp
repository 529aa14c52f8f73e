/*
 * Extracts a server message from the head of a legacy result document, and archives and restores
 * it. messageFromData makes an object and runs validateData on it, which sets the object as the
 * XML delegate; parserDidStartElement then fills the fields from the root's "message_" attributes
 * and from the "message" elements that follow, and aborts at the first element of another kind.
 * The outcome rests on type_, where kInvalidType marks that there is no message. Inline parts come
 * from the root's attributes, from an archive, or from the older flat archive keys.
 */
#include "Classes/Model/VQDPeravoServerMessage.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace {
// Initializing this constant is what registers the class, under the same kClassName that
// className() returns.
const bool kVQDPeravoServerMessageRegistered =
    platform::ArchivableRegistry::registerClass<VQDPeravoServerMessage>(VQDPeravoServerMessage::kClassName);

std::string showMessageText(const std::optional<std::string>& s) { return s ? *s : "(null)"; }
} // namespace

std::shared_ptr<VQDPeravoServerMessage> VQDPeravoServerMessage::messageFromData(const platform::Data& data) {
    // The object must be owned by a shared_ptr before validateData runs, because validateData
    // passes weak_from_this() as the delegate. On an object without such an owner that pointer
    // would be empty and no element would reach it.
    auto message = std::make_shared<VQDPeravoServerMessage>();
    return message->validateData(data) ? message : nullptr;
}

std::shared_ptr<VQDPeravoServerMessage> VQDPeravoServerMessage::initWithText(std::optional<std::string> text, std::uint64_t type,
                                                                             std::uint64_t persistence, std::int64_t mid) {
    auto message = std::make_shared<VQDPeravoServerMessage>();
    // Type and persistence are stored as given, with no check against the enums.
    message->text_ = std::move(text);
    message->type_ = type;
    message->persistence_ = persistence;
    message->mid_ = mid;
    return message;
}

std::shared_ptr<VQDPeravoServerMessage>
VQDPeravoServerMessage::initAs4point2FormatInlineWithCoder(platform::KeyedUnarchiver& coder) {
    // The titles decide: an archive that holds only texts or anchors gives nullptr. One title is
    // enough, and then both parts are made, the other from whatever its keys hold.
    if (!coder.containsValueForKey("messageTitleTop") && !coder.containsValueForKey("messageTitleBottom")) return nullptr;
    // Renames the flat keys to the server's attribute names so that the attribute reader can build
    // the part: the value of "messageTitleTop" is put under "message_inline_title_top". A value
    // the archive lacks is left out of the dictionary rather than put in as an empty text.
    auto part = [&](const char* title, const char* text, const char* anchor, const char* suffix) {
        platform::Dictionary attributes;
        auto put = [&](const char* key, const std::string& name) {
            if (auto value = coder.decodeString(key)) attributes.emplace("message_inline_" + name + suffix, *value);
        };
        put(title, "title");
        put(text, "text");
        put(anchor, "more_tips_anchor");
        return VQDPeravoServerInlineMessage::initWithAttributeDict(attributes, std::string(suffix) == "_top");
    };
    auto message = std::make_shared<VQDPeravoServerMessage>();
    message->type_ = Inline;
    message->persistence_ = Always;
    message->isUrlExternal_ = coder.decodeBool("messageUrlIsExternal");
    message->inlineTop_ = part("messageTitleTop", "messageTextTop", "messageAnchorTop", "_top");
    message->inlineBottom_ = part("messageTitleBottom", "messageTextBottom", "messageAnchorBottom", "_bottom");
    return message;
}

std::uint64_t VQDPeravoServerMessage::typeForTypeStr(const std::optional<std::string>& text) {
    // Absent and unknown texts both give kInvalidType. Names are compared whole and with case, so
    // "inline" gives 6 but "Inline" gives kInvalidType.
    if (!text) return kInvalidType;
    static const std::pair<const char*, std::uint64_t> kTypes[] = {
        {"error", Error},
        {"error_retry", ErrorRetry},
        {"message_dialog", MessageDialog},
        {"action_dialog", ActionDialog},
        {"inline", Inline},
        {"update", Update},
        {"settings", Settings},
        {"setting_update", SettingUpdate},
        {"fb_auth_failure", FacebookAuthFailure},
    };
    for (const auto& [name, value] : kTypes)
        if (*text == name) return value;
    return kInvalidType;
}

std::uint64_t VQDPeravoServerMessage::persistenceForPersistenceStr(const std::optional<std::string>& text) {
    // An absent text equals no literal, so it ends as NotPersistent, just as an unknown one does.
    if (text == "once") return Once;
    if (text == "always") return Always;
    if (text == "exit") return Exit;
    return NotPersistent;
}

bool VQDPeravoServerMessage::validateData(const platform::Data& data) {
    platform::XMLParser parser(data);
    parser.setDelegate(weak_from_this());
    // type_ starts at 0, which isValidType accepts, so type_ alone cannot show that no root was
    // read. This flag is cleared before the pass and tested after it for that reason.
    sawRoot_ = false;
    (void)parser.parse(); // the pass stops itself after the message; only the type decides
    // A document that is no legacy result carries no message.
    if (!sawRoot_) type_ = kInvalidType;
    return isValidType(type_);
}

void VQDPeravoServerMessage::readValues(const platform::Dictionary& attributes, const char* prefix) {
    // With the prefix "message_" the id is read from "message_id". Each call overwrites all six
    // values below, so none of them survives from an earlier call.
    auto key = [&](const char* name) { return std::string(prefix) + name; };
    persistence_ = persistenceForPersistenceStr(attributeText(attributes, key("persistence")));
    mid_ = attributeInt(attributes, key("id"));
    title_ = attributeText(attributes, key("title"));
    text_ = attributeText(attributes, key("text"));
    actionUrl_ = attributeText(attributes, key("action_url"));
    isUrlExternal_ = attributeBool(attributes, key("external"));
}

void VQDPeravoServerMessage::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                                   const std::optional<std::string>&,
                                                   const std::optional<std::string>& qualifiedName,
                                                   const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (!sawRoot_) {
        // The first element reported is the root. Another name stops the pass with sawRoot_ still
        // false, which validateData turns into an invalid type.
        if (name != "corvane") {
            parser.abortParsing();
            return;
        }
        sawRoot_ = true;
        const platform::Dictionary& root = attributes.dictionary();
        type_ = typeForTypeStr(attributeText(root, "message_type"));
        // The pass goes on after a root without a valid type, since a "message" element may still
        // supply one.
        if (!isValidType(type_)) return;
        readValues(root, "message_");
        // Both parts are made for an inline root, even if it has attributes for only one of them.
        if (type_ == Inline) {
            inlineTop_ = VQDPeravoServerInlineMessage::initWithAttributeDict(root, true);
            inlineBottom_ = VQDPeravoServerInlineMessage::initWithAttributeDict(root, false);
        }
        return;
    }
    // Returning without an abort lets the "message" elements inside this container arrive next.
    if (name == "messages") return;
    if (name == "message") {
        const platform::Dictionary& message = attributes.dictionary();
        // Replaces the type taken from the root or an earlier element, so the last "message"
        // before the pass stops decides. If the root says "error" and a later "message" has an
        // unknown type, the result is kInvalidType and messageFromData returns nullptr.
        type_ = typeForTypeStr(attributeText(message, "type"));
        if (isValidType(type_)) readValues(message, "");
        return;
    }
    parser.abortParsing(); // lists and items are not read again here
}

std::string VQDPeravoServerMessage::description() const {
    // The 22-character class name, the four characters around the pointer and the terminator take
    // 27 bytes, which leaves 37 for the pointer. snprintf cuts a longer text instead of writing
    // past the buffer.
    char head[64];
    std::snprintf(head, sizeof head, "%s <%p>\n", kClassName, static_cast<const void*>(this));
    return std::string(head) + "\ttype: " + std::to_string(type_) + "\n\tpersistence: " + std::to_string(persistence_) +
           "\n\ttitle: " + showMessageText(title_) + "\n\ttext: " + showMessageText(text_) +
           "\n\tactionUrl: " + showMessageText(actionUrl_) + "\n\turlIsExternal: " + std::to_string(isUrlExternal_ ? 1 : 0) +
           "\n\tmid: " + std::to_string(mid_) + "\n\tinlineTop: " + (inlineTop_ ? inlineTop_->description() : "(null)") +
           "\n\tinlineBottom: " + (inlineBottom_ ? inlineBottom_->description() : "(null)") + "\n";
}

void VQDPeravoServerMessage::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(static_cast<std::int32_t>(type_), "messageType");
    coder.encodeInt32(static_cast<std::int32_t>(persistence_), "messagePersistence");
    coder.encodeString(title_, "messageTitle");
    coder.encodeString(text_, "messageText");
    coder.encodeString(actionUrl_, "messageActionUrl");
    coder.encodeInt64(mid_, "messageNumber");
    // The older flat format has its flag under this same key, and
    // initAs4point2FormatInlineWithCoder reads it there, so the name serves both formats.
    coder.encodeBool(isUrlExternal_, "messageUrlIsExternal");
    coder.encodeObject(inlineTop_, "messageInlineTop");
    coder.encodeObject(inlineBottom_, "messageInlineBottom");
}

void VQDPeravoServerMessage::initWithCoder(platform::KeyedUnarchiver& coder) {
    type_ = static_cast<std::uint32_t>(coder.decodeInt32("messageType"));
    persistence_ = static_cast<std::uint32_t>(coder.decodeInt32("messagePersistence"));
    title_ = coder.decodeString("messageTitle");
    text_ = coder.decodeString("messageText");
    actionUrl_ = coder.decodeString("messageActionUrl");
    mid_ = coder.decodeInt32("messageNumber");
    isUrlExternal_ = coder.decodeBool("messageUrlIsExternal");
    // The bottom part needs no setIsTop call, as isTop_ starts out false.
    inlineTop_ = coder.decodeObjectOfClass<VQDPeravoServerInlineMessage>("messageInlineTop");
    inlineBottom_ = coder.decodeObjectOfClass<VQDPeravoServerInlineMessage>("messageInlineBottom");
    // The parts' archive has no place for it: the top part is the one kept as the top.
    if (inlineTop_) inlineTop_->setIsTop(true);
}
