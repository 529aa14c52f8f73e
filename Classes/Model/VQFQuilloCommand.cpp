/*
 * Turns a "command" element, a link's query or a pair of result texts into a typed command with
 * arguments. Words are matched against name tables whose positions equal the enum values, and
 * unmatched words become the unknown value. For an element, the factory takes the parser, an
 * "args" tag opens the list, "arg" tags fill it, and the "command" end tag gives the parser back.
 * Archiving keeps the type and subtype but not the arguments or user info.
 */
#include "Classes/Model/VQFQuilloCommand.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/XMLParser.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Position equals the enum value, so entry 2, "PlaySong", must stay in step with PlaySong = 2. A
// new name also needs its enumerator, and Unknown and the limit in VQFQuilloCommandTypeFromRaw
// must move with it. Archives store these numbers, so reordering would change what older ones
// mean.
constexpr std::array<const char*, 16> kQuilloCommandTypeNames = {
    "ShowQuilloResult",
    "MusicSearch",
    "PlaySong",
    "PlaySongs",
    "PlayNumberedTrack",
    "RunExternalLink",
    "PlayLastTrackIdentified",
    "PlayLastTrackPlayed",
    "DoPlayerCommand",
    "AddToPlaylist",
    "AddToFavorites",
    "RemoveFromFavorites",
    "ShowGallery",
    "Buy",
    "Share",
    "ShowQuilloSuggestedContent",
};
// Follows the same index rule for the subtypes: "seek" at 7 is the last name, and 8 stands for
// unknown.
constexpr std::array<const char*, 8> kQuilloCommandSubtypeNames = {"play",    "stop",   "pause", "resume",
                                                                   "shuffle", "repeat", "skip",  "seek"};

std::string quilloCommandLowered(std::string text) {
    // The lambda takes unsigned char because std::tolower has undefined behaviour for negative
    // values, which a plain char can hold for non-ASCII bytes.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Compares whole words without regard to ASCII case: "PLAYSONG" gives index 2, but "PlaySong "
// with a trailing space gives nullopt. An absent word gives nullopt as well.
template <std::size_t N>
std::optional<std::size_t> quilloCommandWordIndex(const std::array<const char*, N>& names,
                                                  const std::optional<std::string>& word) {
    if (!word) return std::nullopt;
    const std::string lowered = quilloCommandLowered(*word);
    for (std::size_t i = 0; i < N; ++i)
        if (lowered == quilloCommandLowered(names[i])) return i;
    return std::nullopt;
}

std::optional<std::string> quilloCommandAttribute(const platform::Dictionary& attributes, const char* name) {
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::nullopt : found->second.stringValue();
}

} // namespace

std::optional<VQFQuilloCommandType> VQFQuilloCommandTypeFromRaw(std::int64_t raw) {
    // The limit includes 16 because Unknown is itself a valid stored value; -1 and 17 give
    // nullopt.
    if (raw < 0 || raw > 16) return std::nullopt;
    return static_cast<VQFQuilloCommandType>(raw);
}

std::optional<VQFQuilloCommandSubtype> VQFQuilloCommandSubtypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 8) return std::nullopt;
    return static_cast<VQFQuilloCommandSubtype>(raw);
}

VQFQuilloCommandType VQFQuilloCommand::typeWithName(const std::optional<std::string>& word) {
    const auto index = quilloCommandWordIndex(kQuilloCommandTypeNames, word);
    return index ? static_cast<VQFQuilloCommandType>(*index) : VQFQuilloCommandType::Unknown;
}

VQFQuilloCommandSubtype VQFQuilloCommand::subtypeWithName(const std::optional<std::string>& word) {
    const auto index = quilloCommandWordIndex(kQuilloCommandSubtypeNames, word);
    return index ? static_cast<VQFQuilloCommandSubtype>(*index) : VQFQuilloCommandSubtype::unknown;
}

std::shared_ptr<VQFQuilloCommand> VQFQuilloCommand::initWithAttributes(const platform::Dictionary& attributes,
                                                                       platform::XMLParser* parser) {
    auto command = std::make_shared<VQFQuilloCommand>(typeWithName(quilloCommandAttribute(attributes, "name")),
                                                      subtypeWithName(quilloCommandAttribute(attributes, "subcommand")));
    // Without a parser the command keeps its type and subtype, but no child elements are read and
    // args_ stays nullopt.
    if (parser) command->handOver_.take(*parser, command);
    return command;
}

std::shared_ptr<VQFQuilloCommand>
VQFQuilloCommand::initWithQueryParameters(const std::vector<std::pair<std::string, std::string>>& query) {
    std::optional<std::string> name, subcommand;
    // The first "name" and the first "subcommand" decide the type and subtype, and keys are
    // case-sensitive here. With name=Share, name=Buy and id=5 the type is Share, and all three
    // pairs still become arguments in their original order.
    for (const auto& [key, value] : query) {
        if (key == "name" && !name) name = value;
        if (key == "subcommand" && !subcommand) subcommand = value;
    }
    auto command = std::make_shared<VQFQuilloCommand>(typeWithName(name), subtypeWithName(subcommand));
    Args args;
    for (const auto& [key, value] : query)
        if (!key.empty()) args.push_back(std::make_shared<VQFQuilloCommandArg>(key, platform::Value(value)));
    command->args_ = std::move(args);
    return command;
}

std::shared_ptr<VQFQuilloCommand> VQFQuilloCommand::showQuilloResultCommand(const std::optional<std::string>& spoken,
                                                                            const std::optional<std::string>& written) {
    auto command = std::make_shared<VQFQuilloCommand>(VQFQuilloCommandType::ShowQuilloResult, VQFQuilloCommandSubtype::unknown);
    // The list is set even when both texts are absent, so args() then holds an empty list rather
    // than nullopt.
    Args args;
    if (spoken) args.push_back(std::make_shared<VQFQuilloCommandArg>("say_now", platform::Value(*spoken)));
    if (written) args.push_back(std::make_shared<VQFQuilloCommandArg>("text_now", platform::Value(*written)));
    command->args_ = std::move(args);
    return command;
}

std::shared_ptr<VQFQuilloCommandArg> VQFQuilloCommand::argWithName(const std::string& name) const {
    if (!args_) return nullptr;
    // Null entries are skipped, since setArgs accepts a list without checking its pointers. Names
    // are compared exactly, unlike command words.
    for (const auto& arg : *args_)
        if (arg && arg->name() == name) return arg;
    return nullptr;
}

std::string VQFQuilloCommand::description() const {
    // Unknown is 16, equal to the table's size, so it fails the bounds test and gets the literal
    // instead of reading past the end.
    const auto index = static_cast<std::size_t>(type_);
    return index < kQuilloCommandTypeNames.size() ? kQuilloCommandTypeNames[index] : "Unknown";
}

void VQFQuilloCommand::parserDidStartElement(platform::XMLParser&, const std::string& elementName,
                                             const std::optional<std::string>&, const std::optional<std::string>&,
                                             const platform::XMLAttributes& attributes) {
    // Opening "args" replaces any list already there, so a second "args" element starts again from
    // empty.
    if (elementName == "args") {
        args_.emplace();
    } else if (elementName == "arg") {
        // An argument outside an "args" list, or without a name, is dropped.
        if (auto arg = VQFQuilloCommandArg::initWithAttributes(attributes.dictionary()); arg && args_)
            args_->push_back(std::move(arg));
    }
}

void VQFQuilloCommand::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                           const std::optional<std::string>&, const std::optional<std::string>&) {
    if (elementName == "command") handOver_.giveBack(parser);
}

void VQFQuilloCommand::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInteger(static_cast<std::int64_t>(type_), "type");
    coder.encodeInteger(static_cast<std::int64_t>(subtype_), "subtype");
}

void VQFQuilloCommand::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Numbers outside the enum become the unknown value, so later code never sees an unnamed type
    // or subtype.
    type_ = VQFQuilloCommandTypeFromRaw(coder.decodeInteger("type")).value_or(VQFQuilloCommandType::Unknown);
    subtype_ = VQFQuilloCommandSubtypeFromRaw(coder.decodeInteger("subtype")).value_or(VQFQuilloCommandSubtype::unknown);
}
