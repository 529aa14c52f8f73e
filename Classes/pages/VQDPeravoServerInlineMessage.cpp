/*
 * Builds one part of an inline message from server attributes, and writes it to and reads it from
 * a keyed archive. The same attribute names serve both parts and differ only by a suffix chosen
 * once. Words that choose a browser or a set of buttons become enum values, with a plain default
 * for the rest. The archive holds each field under its own key, and the class is registered by
 * name when the program starts.
 */
#include "Classes/pages/VQDPeravoServerInlineMessage.h"

#include "Classes/Model/PeravoAttributes.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/StringValues.h"

namespace {
// The constant exists for its initializer, which registers the class under the same name that
// className() returns.
const bool kVQDPeravoServerInlineMessageRegistered =
    platform::ArchivableRegistry::registerClass<VQDPeravoServerInlineMessage>(VQDPeravoServerInlineMessage::kClassName);

// Keeps an absent text, shown as "(null)", apart from an empty one.
std::string show(const std::optional<std::string>& s) { return s ? *s : "(null)"; }
} // namespace

std::shared_ptr<VQDPeravoServerInlineMessage>
VQDPeravoServerInlineMessage::initWithAttributeDict(const platform::Dictionary& attributes, bool isTop) {
    const std::string suffix = isTop ? "_top" : "_bottom";
    // For the top part, read("title") looks up "message_inline_title_top"; for the bottom part,
    // "message_inline_title_bottom".
    auto read = [&](const char* name) { return attributeText(attributes, std::string("message_inline_") + name + suffix); };
    auto part = std::make_shared<VQDPeravoServerInlineMessage>();
    part->submessageTitle_ = read("title");
    part->submessageText_ = read("text");
    part->submessageActionUrlStr_ = read("action_url");
    part->submessageActionUrlTitle_ = read("url_title");
    auto browser = read("url_browser");
    // An absent value equals neither word, so it gives Internal, as does a word not listed here.
    // The comparison is exact, including case.
    part->submessageUrlBrowserType_ = browser == "external" ? External : browser == "external_itunes" ? ExternalItunes : Internal;
    part->submessageImageUrlStr_ = read("image_url");
    auto autoShow = read("text_auto_show");
    // Without the attribute the flag is false, and stringBoolValue is not called.
    part->submessageAutoShow_ = autoShow && platform::stringBoolValue(*autoShow);
    auto buttons = read("buttons");
    // Again an exact match; an absent or unknown word leaves the message without buttons.
    part->submessageButtonsFormat_ = buttons == "SaveAndListenAgain"       ? SaveAndListenAgain
                                     : buttons == "PreSavedAndListenAgain" ? PreSavedAndListenAgain
                                     : buttons == "ListenAgain"            ? ListenAgain
                                                                           : NoButtons;
    part->submessageAnchor_ = read("more_tips_anchor");
    return part;
}

std::string VQDPeravoServerInlineMessage::description() const {
    return "<VQDPeravoServerInlineMessage> title: " + show(submessageTitle_) + ", text: " + show(submessageText_) +
           ", action: " + show(submessageActionUrlStr_) + ", anchor: " + show(submessageAnchor_);
}

void VQDPeravoServerInlineMessage::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(submessageTitle_, "submessageTitle");
    coder.encodeString(submessageText_, "submessageText");
    coder.encodeString(submessageActionUrlStr_, "submessageActionUrlStr");
    coder.encodeString(submessageActionUrlTitle_, "submessageActionUrlTitle");
    // The enums are stored as their numbers, so renumbering them would change the meaning of
    // archives already written.
    coder.encodeInt32(submessageUrlBrowserType_, "submessageUrlBrowserType");
    coder.encodeString(submessageImageUrlStr_, "submessageImageUrlStr");
    coder.encodeBool(submessageAutoShow_, "submessageAutoShow");
    coder.encodeInt32(submessageButtonsFormat_, "submessageButtonsFormat");
    coder.encodeString(submessageAnchor_, "submessageAnchor");
}

// Reads back the same keys that encodeWithCoder writes. A field added to one of the two needs the
// same key and type in the other.
void VQDPeravoServerInlineMessage::initWithCoder(platform::KeyedUnarchiver& coder) {
    submessageTitle_ = coder.decodeString("submessageTitle");
    submessageText_ = coder.decodeString("submessageText");
    submessageActionUrlStr_ = coder.decodeString("submessageActionUrlStr");
    submessageActionUrlTitle_ = coder.decodeString("submessageActionUrlTitle");
    submessageUrlBrowserType_ = static_cast<URLBrowserType>(coder.decodeInt32("submessageUrlBrowserType"));
    submessageImageUrlStr_ = coder.decodeString("submessageImageUrlStr");
    submessageAutoShow_ = coder.decodeBool("submessageAutoShow");
    submessageButtonsFormat_ = static_cast<ButtonsFormat>(coder.decodeInt32("submessageButtonsFormat"));
    submessageAnchor_ = coder.decodeString("submessageAnchor");
}
