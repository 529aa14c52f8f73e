/*
 * Provides in-memory lists and items that survive a keyed archive, and a coder that turns them
 * into record elements and back. Encoding and decoding share their key names, so the two sides
 * must be changed together. The coder keeps little: a search record carries the id of the first
 * item, and a bookmark carries a single id. Registration has to run before an archive holding
 * these classes is read, because the unarchiver finds them by name.
 */
#pragma once

// Stand-ins for the catalogue's item list, items and record coder, so the stores can be
// tested before and apart from the catalogue classes.

#include "Classes/Model/PeravoItemIdentity.h"
#include "Classes/Model/PeravoQueryResultList.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDSyncDataItemCoder.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <memory>
#include <string>
#include <vector>

class FakeResultList : public PeravoQueryResultList {
public:
    // Decides which vector counts: itemCount uses inner for a list of lists and items for other
    // types, so a test must fill the one that fits.
    long type = 1;
    std::optional<std::string> search;
    std::vector<ItemSummary> items;
    std::vector<std::shared_ptr<FakeResultList>> inner;

    // A count of 2 gives "t0" / "Title0" and "t1" / "Title1", both with the token "tok"; zero
    // gives an empty list that still has its search id.
    static std::shared_ptr<FakeResultList> tracks(int count, std::string searchId = "S1")
    {
        auto list = std::make_shared<FakeResultList>();
        list->search = std::move(searchId);
        for (int i = 0; i < count; ++i)
            list->items.push_back({1, "t" + std::to_string(i), "Title" + std::to_string(i), "Artist", "tok"});
        return list;
    }

    long contentType() const override { return type; }
    std::size_t itemCount() const override { return type == kContentTypeListOfLists ? inner.size() : items.size(); }
    std::vector<ItemSummary> itemSummaries() const override { return items; }
    std::vector<std::shared_ptr<PeravoQueryResultList>> innerLists() const override
    {
        // A vector of derived pointers does not convert to a vector of base pointers, so a new one
        // is built. The lists themselves are shared with the caller, not copied.
        return {inner.begin(), inner.end()};
    }
    std::optional<std::string> searchId() const override { return search; }

    std::string className() const override { return "FakeResultList"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodeInteger(type, "type");
        coder.encodeString(search, "search");
        platform::Array array;
        for (const auto& item : items) {
            platform::Dictionary d{{"itemType", platform::Value(item.itemType)}};
            // Absent fields are left out rather than written as empty text, so that they come back
            // as nullopt and not as "".
            if (item.itemId) d["itemId"] = platform::Value(*item.itemId);
            if (item.title) d["title"] = platform::Value(*item.title);
            if (item.artistName) d["artistName"] = platform::Value(*item.artistName);
            if (item.searchToken) d["searchToken"] = platform::Value(*item.searchToken);
            array.push_back(platform::Value(std::move(d)));
        }
        coder.encodeValue(platform::Value(std::move(array)), "items");
        coder.encodeObject(platform::ArchiveNode::fromObjects(inner), "inner");
    }
    // Expects a newly made object: items are appended to what is there, while inner is replaced.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        type = coder.decodeInteger("type");
        search = coder.decodeString("search");
        // Turns a value that is not a string into nullopt, the counterpart of the keys left out
        // when encoding.
        auto text = [](const platform::Value& v) { return v.isString() ? std::optional<std::string>(v.string()) : std::nullopt; };
        const platform::Value stored = coder.decodeValue("items");
        for (const auto& d : stored.array())
            items.push_back({d["itemType"].integerValue(), text(d["itemId"]), text(d["title"]), text(d["artistName"]),
                             text(d["searchToken"])});
        // If no inner lists can be decoded, the vector stays as it was, which is empty for a new
        // object.
        if (auto lists = coder.decodeArrayOfObjectsOfClass<FakeResultList>("inner")) inner = *lists;
    }
};

class FakeItem : public platform::Archivable, public PeravoItemIdentity {
public:
    long type = 1;
    std::optional<std::string> id;
    // Not written to the archive, so an item read back has no cloud UID even if the original had
    // one.
    std::optional<std::string> uid;

    long identityItemType() const override { return type; }
    std::optional<std::string> identityItemId() const override { return id; }
    std::optional<std::string> identityCloudUID() const override { return uid; }
    std::string className() const override { return "FakeItem"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodeInteger(type, "type");
        coder.encodeString(id, "id");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        type = coder.decodeInteger("type");
        id = coder.decodeString("id");
    }
};

// Writes one "track" (or the type's element) per record and reads it back.
class FakeCoder : public VQDSyncDataItemCoder {
public:
    // Looks at the first item only, so a list of three still gives one track. With an empty list
    // or a first item without an id it returns false before touching the search element.
    bool addSearchChildren(std::int32_t, VQDDataElement& search, const PeravoQueryResultList& list) override
    {
        const auto items = list.itemSummaries();
        if (items.empty() || !items.front().itemId) return false;
        auto track = VQDDataElement::dataElementWithName("track");
        track->setAttribute(platform::Value(*items.front().itemId), "track_id");
        search.addElement(track);
        return true;
    }
    // Rebuilds at most one item. The token is placed on that item and the search id on the list;
    // title and artist stay unset because the record never held them. Without a track child the
    // list is empty but not null.
    std::shared_ptr<PeravoQueryResultList> searchListFromElement(std::int32_t, const VQDDataElement& search,
                                                                 const std::optional<std::string>& token,
                                                                 const std::optional<std::string>& searchID) override
    {
        auto list = std::make_shared<FakeResultList>();
        list->search = searchID;
        if (auto track = firstSyncChild(search, "track"))
            list->items.push_back({1, syncAttribute(*track, "track_id"), std::nullopt, std::nullopt, token});
        return list;
    }
    bool addBookmarkChild(std::int32_t, VQDDataElement& bookmark, const platform::Archivable& item) override
    {
        // Another class of item, or one without an id, is refused before an element is made, so
        // the bookmark stays unchanged on failure.
        const auto* fake = dynamic_cast<const FakeItem*>(&item);
        if (!fake || !fake->id) return false;
        // Type 15 selects both the element name and the attribute name; the two choices must agree
        // for the id to be found again.
        auto element = VQDDataElement::dataElementWithName(fake->type == 15 ? "station" : "track");
        element->setAttribute(platform::Value(*fake->id), fake->type == 15 ? "station_id" : "track_id");
        bookmark.addElement(element);
        return true;
    }
    std::shared_ptr<platform::Archivable> bookmarkItemFromElement(std::int32_t type, const VQDDataElement& element) override
    {
        auto item = std::make_shared<FakeItem>();
        // Record type 18 stands for item type 15. A station written from type 15 is therefore read
        // with 18 and becomes 15 again, while type 1 stays 1 and takes its id from "track_id".
        item->type = type == 18 ? 15 : type;
        item->id = syncAttribute(element, type == 18 ? "station_id" : "track_id");
        return item;
    }
};

inline void registerModelFakes()
{
    // The initialiser of a local static runs once per process, even with several threads, so each
    // test can call this function without registering twice.
    static const bool once = [] {
        // The names must equal what className returns, since that is what ties an archived object
        // to its class.
        platform::ArchivableRegistry::registerClass<FakeResultList>("FakeResultList");
        platform::ArchivableRegistry::registerClass<FakeItem>("FakeItem");
        PeravoQueryResultList::registerArchiveClasses({"FakeResultList"});
        VQDBookContent::registerArchiveClasses({"FakeItem"});
        return true;
    }();
    (void)once;
}
