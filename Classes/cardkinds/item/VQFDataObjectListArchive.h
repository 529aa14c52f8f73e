#pragma once

#include "Classes/cards/VQFPageObject.h"

#include <memory>
#include <string_view>

class VQFDataObjectList;

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

// A card's object list as page data and archives hold it: lists are read from parsed data objects
// and archived as the array of their objects.

// The object's list: a list as it is, an array wrapped in a new list; none for anything else.
std::shared_ptr<VQFDataObjectList> VQFDataObjectListFromPageObject(const VQFPageObject& object);
// Writes the list's objects under the key; nothing for no list.
void VQFEncodeDataObjectList(platform::KeyedArchiver& coder, const std::shared_ptr<VQFDataObjectList>& list,
                             std::string_view key);
// The list written under the key; none when the key holds no array.
std::shared_ptr<VQFDataObjectList> VQFDecodeDataObjectList(platform::KeyedUnarchiver& coder, std::string_view key);
