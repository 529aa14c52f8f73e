/*
 * Turns the server's "message_inline_" attributes into one part of an inline message and moves
 * that part in and out of a keyed archive. A part is filled either by initWithAttributeDict, which
 * maps texts to enum values, or by initWithCoder, which gets numbers and checks their range
 * instead; both ways end in a known enum value. The archive keys must stay equal in
 * encodeWithCoder and initWithCoder, or a stored value is no longer found.
 */
#include "Classes/Model/VQDPeravoServerInlineMessage.h"

#include "Classes/Model/PeravoAttributes.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/StringValues.h"

namespace {
// The constant exists for its initializer, which runs registerClass during static initialization
// under the name that className() returns.
const bool kVQDPeravoServerInlineMessageRegistered =
    platform::ArchivableRegistry::registerClass<VQDPeravoServerInlineMessage>(VQDPeravoServerInlineMessage::kClassName);

std::string show(const std::optional<std::string>& s) { return s ? *s : "(null)"; }
} // namespace

VQDPeravoServerInlineMessage::ButtonsFormat
VQDPeravoServerInlineMessage::formatForString(const std::optional<std::string>& text) {
    // An absent text equals none of the literals, so it falls through to NoButtons without a test
    // of its own. "listenagain" ends there too, as case counts.
    return text == "SaveAndListenAgain"       ? SaveAndListenAgain
           : text == "PreSavedAndListenAgain" ? PreSavedAndListenAgain
           : text == "ListenAgain"            ? ListenAgain
                                              : NoButtons;
}

VQDPeravoServerInlineMessage::URLBrowserType
VQDPeravoServerInlineMessage::urlTypeForString(const std::optional<std::string>& text) {
    return text == "external" ? External : text == "external_itunes" ? ExternalItunes : Internal;
}

std::shared_ptr<VQDPeravoServerInlineMessage>
VQDPeravoServerInlineMessage::initWithAttributeDict(const platform::Dictionary& attributes, bool isTop) {
    // With isTop true, read("title") looks up "message_inline_title_top", otherwise
    // "message_inline_title_bottom". A part is returned even when none of its attributes is
    // present.
    const std::string suffix = isTop ? "_top" : "_bottom";
    auto read = [&](const char* name) { return attributeText(attributes, std::string("message_inline_") + name + suffix); };
    auto part = std::make_shared<VQDPeravoServerInlineMessage>();
    part->title_ = read("title");
    part->text_ = read("text");
    part->actionUrlStr_ = read("action_url");
    part->actionUrlTitle_ = read("url_title");
    part->actionUrlType_ = urlTypeForString(read("url_browser"));
    part->imageUrlStr_ = read("image_url");
    auto autoShow = read("text_auto_show");
    // The presence test comes first because an absent attribute has no string to dereference; the
    // flag is then false.
    part->autoShow_ = autoShow && platform::stringBoolValue(*autoShow);
    part->buttonFormat_ = formatForString(read("buttons"));
    part->anchor_ = read("more_tips_anchor");
    part->isTop_ = isTop;
    return part;
}

std::string VQDPeravoServerInlineMessage::description() const {
    return "<VQDPeravoServerInlineMessage> title: " + show(title_) + ", text: " + show(text_) +
           ", action: " + show(actionUrlStr_) + ", anchor: " + show(anchor_);
}

void VQDPeravoServerInlineMessage::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(title_, "submessageTitle");
    coder.encodeString(text_, "submessageText");
    coder.encodeString(actionUrlStr_, "submessageActionUrlStr");
    coder.encodeString(actionUrlTitle_, "submessageActionUrlTitle");
    // Enums are stored as their numbers, so renumbering URLBrowserType or ButtonsFormat would
    // change the meaning of archives already written.
    coder.encodeInt32(actionUrlType_, "submessageUrlBrowserType");
    coder.encodeString(imageUrlStr_, "submessageImageUrlStr");
    coder.encodeBool(autoShow_, "submessageAutoShow");
    coder.encodeInt32(buttonFormat_, "submessageButtonsFormat");
    coder.encodeString(anchor_, "submessageAnchor");
}

void VQDPeravoServerInlineMessage::initWithCoder(platform::KeyedUnarchiver& coder) {
    title_ = coder.decodeString("submessageTitle");
    text_ = coder.decodeString("submessageText");
    actionUrlStr_ = coder.decodeString("submessageActionUrlStr");
    actionUrlTitle_ = coder.decodeString("submessageActionUrlTitle");
    // A stored number outside the known values reads as the default rather than as no value.
    const auto urlType = coder.decodeInt32("submessageUrlBrowserType");
    actionUrlType_ = urlType >= Internal && urlType <= ExternalItunes ? static_cast<URLBrowserType>(urlType) : Internal;
    imageUrlStr_ = coder.decodeString("submessageImageUrlStr");
    autoShow_ = coder.decodeBool("submessageAutoShow");
    const auto format = coder.decodeInt32("submessageButtonsFormat");
    // The range test works because the enumerators run from 0 to 3 without a gap: a stored 2 gives
    // PreSavedAndListenAgain, a stored 7 gives NoButtons. An enumerator added after ListenAgain
    // needs a new upper bound here.
    buttonFormat_ = format >= NoButtons && format <= ListenAgain ? static_cast<ButtonsFormat>(format) : NoButtons;
    anchor_ = coder.decodeString("submessageAnchor");
}
