#pragma once

#include "Classes/Model/PeravoQueryResultList.h"
#include "platform/foundation/Archivable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQDDataElement;

// The item part of history records: writing the children of a "search" or "bookmark" element
// from the catalogue's items and rebuilding items from them. The catalogue installs one; the
// record code around it (types, versions, required elements, standard attributes, blobs) does
// not depend on the item classes. Without a coder, records carry no items and are refused.
class VQDSyncDataItemCoder {
public:
    virtual ~VQDSyncDataItemCoder() = default;

    // Adds the children of the query type to `search` from the entry's result list (for "text"
    // also its "search_term" attribute); false when the list cannot make that record.
    virtual bool addSearchChildren(std::int32_t queryType, VQDDataElement& search, const PeravoQueryResultList& list) = 0;
    // The result list of a received "search" element whose required children and IDs were
    // checked; null refuses the record.
    virtual std::shared_ptr<PeravoQueryResultList> searchListFromElement(std::int32_t queryType, const VQDDataElement& search,
                                                                          const std::optional<std::string>& searchToken,
                                                                          const std::optional<std::string>& searchID) = 0;
    // Adds the item element of a bookmark; false when it cannot be written.
    virtual bool addBookmarkChild(std::int32_t itemType, VQDDataElement& bookmark, const platform::Archivable& item) = 0;
    // The bookmarked item from its element; null refuses the record.
    virtual std::shared_ptr<platform::Archivable> bookmarkItemFromElement(std::int32_t itemType,
                                                                          const VQDDataElement& element) = 0;

    static void setShared(std::shared_ptr<VQDSyncDataItemCoder> coder);
    static std::shared_ptr<VQDSyncDataItemCoder> shared();
};
