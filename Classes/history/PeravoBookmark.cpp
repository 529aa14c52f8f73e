/*
 * Copies the record's identity and type into a new bookmark but shares its blob item, which
 * becomes null if it is no PeravoItem.
 */
#include "Classes/history/PeravoBookmark.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/VQDBookContent.h"

std::shared_ptr<PeravoBookmark> PeravoBookmark::initWithBookContent(VQDBookContent& content) {
    auto bookmark = std::make_shared<PeravoBookmark>();
    bookmark->syncID_ = content.syncID();
    bookmark->itemID_ = content.itemID();
    bookmark->itemType_ = content.itemTypeValue();
    bookmark->blobItem_ = std::dynamic_pointer_cast<PeravoItem>(content.blobItem());
    return bookmark;
}
