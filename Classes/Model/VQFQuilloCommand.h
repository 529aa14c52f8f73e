#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "Classes/Model/VQFQuilloCommandArg.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParserDelegate.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class VQFQuilloCommandType : std::int64_t {
    ShowQuilloResult = 0,
    MusicSearch = 1,
    PlaySong = 2,
    PlaySongs = 3,
    PlayNumberedTrack = 4,
    RunExternalLink = 5,
    PlayLastTrackIdentified = 6,
    PlayLastTrackPlayed = 7,
    DoPlayerCommand = 8,
    AddToPlaylist = 9,
    AddToFavorites = 10,
    RemoveFromFavorites = 11,
    ShowGallery = 12,
    Buy = 13,
    Share = 14,
    ShowQuilloSuggestedContent = 15,
    Unknown = 16,
};

enum class VQFQuilloCommandSubtype : std::int64_t {
    play = 0,
    stop = 1,
    pause = 2,
    resume = 3,
    shuffle = 4,
    repeat = 5,
    skip = 6,
    seek = 7,
    unknown = 8,
};

std::optional<VQFQuilloCommandType> VQFQuilloCommandTypeFromRaw(std::int64_t raw);
std::optional<VQFQuilloCommandSubtype> VQFQuilloCommandSubtypeFromRaw(std::int64_t raw);

// An action the voice platform asks the application to perform, read from a page document's
// "command" element (it reads its own element's content as the parser's delegate) or from an
// own link's query.
class VQFQuilloCommand : public platform::Archivable,
                         public platform::XMLParserDelegate,
                         public std::enable_shared_from_this<VQFQuilloCommand> {
public:
    using Args = std::vector<std::shared_ptr<VQFQuilloCommandArg>>;

    static std::shared_ptr<VQFQuilloCommand> initWithAttributes(const platform::Dictionary& attributes,
                                                                platform::XMLParser* parser);
    // Every pair (but one with an empty key) becomes an argument, "name" and "subcommand" too.
    static std::shared_ptr<VQFQuilloCommand>
    initWithQueryParameters(const std::vector<std::pair<std::string, std::string>>& query);
    // A written and spoken result: "say_now" then "text_now", each only when given.
    static std::shared_ptr<VQFQuilloCommand> showQuilloResultCommand(const std::optional<std::string>& spoken,
                                                                     const std::optional<std::string>& written);
    static VQFQuilloCommandType typeWithName(const std::optional<std::string>& word);
    static VQFQuilloCommandSubtype subtypeWithName(const std::optional<std::string>& word);

    VQFQuilloCommand(VQFQuilloCommandType type, VQFQuilloCommandSubtype subtype) : type_(type), subtype_(subtype) {}

    VQFQuilloCommandType type() const { return type_; }
    VQFQuilloCommandSubtype subtype() const { return subtype_; }
    const std::any& userInfo() const { return userInfo_; }
    void setUserInfo(std::any info) { userInfo_ = std::move(info); }
    const std::optional<Args>& args() const { return args_; }
    void setArgs(std::optional<Args> args) { args_ = std::move(args); }
    // The first argument of exactly this name.
    std::shared_ptr<VQFQuilloCommandArg> argWithName(const std::string& name) const;
    std::string description() const;

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    // Pages keep commands with their data; an archive records what the command is.
    std::string className() const override { return "VQFQuilloCommand"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    VQFQuilloCommandType type_;
    VQFQuilloCommandSubtype subtype_;
    std::any userInfo_;
    std::optional<Args> args_;
    PeravoParserHandOver handOver_;
};
