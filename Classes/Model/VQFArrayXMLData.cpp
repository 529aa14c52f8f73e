/*
 * Reads a container element into a list of objects, in one of two modes chosen by its name. For
 * "videos" and "albums" a PeravoItemList takes the parser and reads the children; for other names
 * this reader takes the parser, builds an object per recognised child and gives the parser back at
 * its own end tag. Exactly one of arrayOfItems_ and itemList_ is filled at the start, and
 * arrayData and takeArrayData tell the modes apart by that.
 */
#include "Classes/Model/VQFArrayXMLData.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemKinds.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFArtistSocialChannel.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/Model/VQFItem.h"
#include "Classes/Model/VQFPanel.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/Model/VQFString.h"
#include "Classes/Model/VQFXMLSubtreeSkipper.h"

#include <utility>

using namespace std::string_view_literals;

namespace {

// Maps a container's element name to the kind of its contents. Several names may share a kind, as
// "tracks" and "track_list" do.
struct ArrayName {
    std::string_view name;
    VQFDataObjectDataType type;
};

constexpr ArrayName kArrays[] = {
    {"videos", VQFDataObjectDataTypeVideos},
    {"albums", VQFDataObjectDataTypeAlbums},
    {"external_links", VQFDataObjectDataTypeExternalLinks},
    {"artists", VQFDataObjectDataTypeArtists},
    {"images", VQFDataObjectDataTypeImages},
    {"tracks", VQFDataObjectDataTypeTracks},
    {"track_list", VQFDataObjectDataTypeTracks},
    {"social_posts", VQFDataObjectDataTypeSocialPosts},
    {"artistSocialChannels", VQFDataObjectDataTypeArtistSocialChannels},
    {"items", VQFDataObjectDataTypeItems},
    {"commands", VQFDataObjectDataTypeCommands},
    {"strings", VQFDataObjectDataTypeStrings},
    {"panels", VQFDataObjectDataTypePanels},
};

// Children of a generic array; "takesParser" marks kinds that read children of their own.
struct ChildName {
    std::string_view name;
    VQFDataObjectDataType type;
    // Consulted only by the last branch of parserDidStartElement, for a kind that has no branch of
    // its own there.
    bool takesParser;
};

// A name listed here also needs a branch in parserDidStartElement; the table by itself sets the
// data type but makes no object.
constexpr ChildName kChildren[] = {
    {"external_link", VQFDataObjectDataTypeExternalLinks, true},
    {"artist", VQFDataObjectDataTypeArtists, true},
    {"item", VQFDataObjectDataTypeItems, true},
    {"image", VQFDataObjectDataTypeImages, false},
    {"track", VQFDataObjectDataTypeTracks, true},
    {"social_post", VQFDataObjectDataTypeSocialPosts, false},
    {"artistSocialChannel", VQFDataObjectDataTypeArtistSocialChannels, true},
    {"command", VQFDataObjectDataTypeCommands, true},
    {"string", VQFDataObjectDataTypeStrings, false},
    {"panel", VQFDataObjectDataTypePanels, true},
};

} // namespace

std::shared_ptr<VQFArrayXMLData> VQFArrayXMLData::initWithXMLElementName(const std::string& elementName,
                                                                         const platform::Dictionary& attributes,
                                                                         platform::XMLParser& parser) {
    auto reader = std::make_shared<VQFArrayXMLData>();
    // Stored before the modes part, so the container's attributes are kept in both.
    reader->arrayTagXMLAttributes_ = attributes;
    if (PeravoParserHandOver::named(elementName, "videos"sv) || PeravoParserHandOver::named(elementName, "albums"sv)) {
        reader->dataType_ =
            PeravoParserHandOver::named(elementName, "videos"sv) ? VQFDataObjectDataTypeVideos : VQFDataObjectDataTypeAlbums;
        // The item list reads the children itself.
        reader->itemList_ = PeravoItemList::initWithTypeGrouped(peravoDataTypeWithElementName(elementName), false, std::nullopt,
                                                                0, 0, 0, std::nullopt, &parser);
        // In this mode arrayOfItems_ stays unset and the hand-over is not used, since the item
        // list was given the parser directly.
        return reader;
    }
    // Kept because parserDidEndElement recognises the end of the array by this exact name.
    reader->arrayElementName_ = elementName;
    reader->handOver_.take(parser, reader);
    // Set before any child arrives, so an element without children yields an empty array and not
    // monostate.
    reader->arrayOfItems_.emplace();
    reader->arrayOfItems_->reserve(10);
    return reader;
}

// The comparison is exact, and the type pointer may be null. "track_list" gives true and the
// tracks type; the singular "track" is a child name, so it gives false and sets the type to none.
bool VQFArrayXMLData::canParseXMLElementWithName(const std::string& name, VQFDataObjectDataType* dataObjectType) {
    for (const ArrayName& a : kArrays)
        if (name == a.name) {
            if (dataObjectType) *dataObjectType = a.type;
            return true;
        }
    if (dataObjectType) *dataObjectType = VQFDataObjectDataTypeNone;
    return false;
}

// Translates into the item list's own type values, which are separate from VQFDataObjectDataType.
// Names other than the two item-list containers give none.
std::uint64_t VQFArrayXMLData::peravoDataTypeWithElementName(const std::string& name) {
    if (PeravoParserHandOver::named(name, "videos"sv)) return PeravoDataTypeVideo;
    if (PeravoParserHandOver::named(name, "albums"sv)) return PeravoDataTypeAlbum;
    return PeravoDataTypeNone;
}

// Copies the vector or shares the item list, leaving the reader as it was, so it can be called
// repeatedly.
VQFArrayData VQFArrayXMLData::arrayData() const {
    if (arrayOfItems_) return *arrayOfItems_;
    if (itemList_) return itemList_;
    return std::monostate();
}

// Moves the contents out without copying the vector and leaves the member empty, so a second call
// returns monostate. Call it once parsing is over: children arriving later would find no array and
// be dropped.
VQFArrayData VQFArrayXMLData::takeArrayData() {
    if (arrayOfItems_) return *std::exchange(arrayOfItems_, std::nullopt);
    if (itemList_) return std::exchange(itemList_, nullptr);
    return std::monostate();
}

// A name missing from kChildren runs through the loop with no effect and no change of delegate, so
// recognised elements nested inside such a wrapper are still collected here.
void VQFArrayXMLData::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                            const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                            const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    for (const ChildName& child : kChildren) {
        if (name != child.name) continue;
        dataType_ = child.type; // the last recognised child decides
        std::shared_ptr<platform::Archivable> object;
        // Kinds with children of their own are given the parser so they can read their subtree.
        // Images, social posts and strings are made from attributes alone, and their end tags come
        // back to this reader.
        if (PeravoParserHandOver::named(name, "track"sv))
            object = PeravoItemKinds::track(attributes, std::nullopt, parser);
        else if (PeravoParserHandOver::named(name, "artist"sv))
            object = PeravoItemKinds::artist(attributes.dictionary(), std::nullopt, parser);
        else if (PeravoParserHandOver::named(name, "external_link"sv))
            object = PeravoExternalLink::initWithAttributes(attributes, &parser);
        else if (PeravoParserHandOver::named(name, "image"sv))
            object = VQFImageLink::initWithXMLAttributes(attributes.dictionary());
        else if (PeravoParserHandOver::named(name, "item"sv))
            object = VQFItem::initWithXMLAttributes(attributes.dictionary(), parser);
        else if (PeravoParserHandOver::named(name, "social_post"sv))
            object = PeravoItemKinds::socialPost(attributes.dictionary());
        else if (PeravoParserHandOver::named(name, "artistSocialChannel"sv))
            object = VQFArtistSocialChannel::initWithAttributes(attributes.dictionary(), parser, name);
        else if (PeravoParserHandOver::named(name, "command"sv))
            object = VQFQuilloCommand::initWithAttributes(attributes.dictionary(), &parser);
        else if (PeravoParserHandOver::named(name, "string"sv))
            object = VQFString::initWithXMLAttributes(attributes.dictionary());
        else if (PeravoParserHandOver::named(name, "panel"sv))
            object = VQFPanel::initWithXMLAttributes(attributes.dictionary(), parser);
        else if (child.takesParser)
            skipper_ = VQFXMLSubtreeSkipper::skipCurrentElement(parser);
        // A child whose factory returned null is left out, so the array holds no null entries,
        // although dataType_ has already been set by it.
        if (object && arrayOfItems_) arrayOfItems_->push_back(std::move(object));
        return;
    }
}

// Compares with the container's own name, so in an "images" array the end of each "image" passes
// without effect and the end of "images" returns the parser to its previous reader.
void VQFArrayXMLData::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                          const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == arrayElementName_) handOver_.giveBack(parser);
}
