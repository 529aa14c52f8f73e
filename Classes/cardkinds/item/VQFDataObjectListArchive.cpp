/*
 * Turns object lists into the forms that page data and archives use, for the cards that hold such
 * lists. Encoding flattens either form of list into one array, and decoding wraps that array in a
 * new list, so an item list comes back as a plain array of objects.
 */
#include "Classes/cardkinds/item/VQFDataObjectListArchive.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <vector>

using Objects = std::vector<std::shared_ptr<platform::Archivable>>;

std::shared_ptr<VQFDataObjectList> VQFDataObjectListFromPageObject(const VQFPageObject& object) {
    if (auto list = VQFPageObjectAs<VQFDataObjectList>(object)) return list;
    // The pointer form of any_cast gives null on another type instead of throwing.
    if (const auto* array = std::any_cast<Objects>(&object)) return VQFDataObjectList::initWithArray(*array);
    return nullptr;
}

void VQFEncodeDataObjectList(platform::KeyedArchiver& coder, const std::shared_ptr<VQFDataObjectList>& list,
                             std::string_view key) {
    if (!list) return;
    // Stays empty when the list holds neither form or a null item list; the key is then still
    // written, unlike for a null list.
    Objects objects;
    if (const auto* array = std::get_if<Objects>(&list->dataObjects())) objects = *array;
    if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list->dataObjects()); items && *items)
        objects.assign((*items)->array().begin(), (*items)->array().end());
    coder.encodeObject(platform::ArchiveNode::fromObjects(objects), key);
}

std::shared_ptr<VQFDataObjectList> VQFDecodeDataObjectList(platform::KeyedUnarchiver& coder, std::string_view key) {
    auto objects = coder.decodeArrayOfObjectsOfClass<platform::Archivable>(key);
    if (!objects) return nullptr;
    return VQFDataObjectList::initWithArray(std::move(*objects));
}
