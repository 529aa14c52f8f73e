/*
 * Fills a list in one of three ways: from a list element being parsed, from an existing item list,
 * or from a plain array of objects. Only the first involves the parser: it takes the parser over,
 * lets a VQFArrayXMLData reader handle the array child, and collects the objects at the list's own
 * end tag. The other two are complete on return and leave listElementName_ empty.
 */
#include "Classes/Model/VQFDataObjectList.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"

#include <utility>

std::shared_ptr<VQFDataObjectList> VQFDataObjectList::initWithAttributes(const platform::Dictionary& attributes,
                                                                         platform::XMLParser& parser,
                                                                         const std::string& listElementName) {
    auto list = std::make_shared<VQFDataObjectList>();
    // A negative count would become a huge unsigned one: read it as 0.
    std::int32_t count = attributeInt(attributes, "total_count");
    // This is the server's total, not the number of objects read: a total_count of 250 with 20
    // children leaves 250 here.
    list->totalCount_ = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    list->listElementName_ = listElementName;
    // Follows the setting of listElementName_, which parserDidEndElement needs to recognise the
    // closing tag.
    list->handOver_.take(parser, list);
    return list;
}

std::shared_ptr<VQFDataObjectList> VQFDataObjectList::initWithPeravoItemList(const std::shared_ptr<PeravoItemList>& items) {
    auto list = std::make_shared<VQFDataObjectList>();
    // A null item list gives a usable empty list: no data type, count 0 and no objects.
    if (!items) return list;
    // Item kinds and list data types are separate enumerations, so they are mapped case by case. A
    // kind not named here leaves the data type at None, but its objects are still stored.
    switch (items->contentType()) {
    case PeravoDataTypeTrack: list->dataType_ = VQFDataObjectDataTypeTracks; break;
    case PeravoDataTypeArtist: list->dataType_ = VQFDataObjectDataTypeArtists; break;
    case PeravoDataTypeAlbum: list->dataType_ = VQFDataObjectDataTypeAlbums; break;
    case PeravoDataTypeVideo: list->dataType_ = VQFDataObjectDataTypeVideos; break;
    default: break;
    }
    // Makes a new vector of base class pointers; the items themselves are shared with the source
    // list, not copied.
    list->dataObjects_ = std::vector<std::shared_ptr<platform::Archivable>>(items->array().begin(), items->array().end());
    list->totalCount_ = items->count();
    return list;
}

std::shared_ptr<VQFDataObjectList> VQFDataObjectList::initWithArray(std::vector<std::shared_ptr<platform::Archivable>> objects) {
    auto list = std::make_shared<VQFDataObjectList>();
    // The size has to be read before the vector is moved away at the end.
    list->totalCount_ = objects.size();
    if (!objects.empty()) {
        // Only the first object is examined, so a mixed array gets the type of its first entry. If
        // that is null or of another class, both casts fail and the type stays None, while the
        // objects are still kept.
        if (auto item = std::dynamic_pointer_cast<PeravoItem>(objects.front())) {
            switch (item->itemType()) {
            case PeravoDataTypeTrack: list->dataType_ = VQFDataObjectDataTypeTracks; break;
            case PeravoDataTypeArtist: list->dataType_ = VQFDataObjectDataTypeArtists; break;
            case PeravoDataTypeAlbum: list->dataType_ = VQFDataObjectDataTypeAlbums; break;
            case PeravoDataTypeVideo: list->dataType_ = VQFDataObjectDataTypeVideos; break;
            default: break;
            }
        } else if (std::dynamic_pointer_cast<PeravoExternalLink>(objects.front())) {
            list->dataType_ = VQFDataObjectDataTypeExternalLinks;
        }
    }
    list->dataObjects_ = std::move(objects);
    return list;
}

void VQFDataObjectList::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                              const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                              const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    VQFDataObjectDataType type = VQFDataObjectDataTypeNone;
    // Children that are not array elements are skipped without disturbing an array already found.
    if (!VQFArrayXMLData::canParseXMLElementWithName(name, &type)) return;
    // Set at the start tag, so the type is known even if the array turns out to be empty.
    dataType_ = type;
    arrayParser_ = VQFArrayXMLData::initWithXMLElementName(name, attributes.dictionary(), parser); // a later array replaces it
}

void VQFDataObjectList::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                            const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    // Waits for the list's own end tag. With no array child, dataObjects_ stays in its empty state
    // even if totalCount_ is above 0.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != listElementName_) return;
    // The list keeps the objects, not their reader.
    if (arrayParser_) dataObjects_ = std::exchange(arrayParser_, nullptr)->takeArrayData();
    // Done last, when the objects have already been moved out of the array reader.
    handOver_.giveBack(parser);
}
