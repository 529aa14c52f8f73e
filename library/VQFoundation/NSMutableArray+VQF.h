#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <initializer_list>

// Removes the first element; nothing on an empty array.
void removeFirstObject(platform::Array& array);

// An element is empty when it is null, an empty string or data, or an empty array or dictionary.
void removeEmptyFirstObject(platform::Array& array);
void removeAllEmptyObjects(platform::Array& array);

// Negative when a orders before b, 0 when equal, positive after.
using VQFCompare = std::function<int(const platform::Value& a, const platform::Value& b)>;

// Sorts the array ascending by compare (a Shell sort, not stable) and makes every exchange in
// each paired array too, so rows that belonged together stay together. Fails, changing nothing,
// when compare is empty or a paired array is shorter than the sorted one.
platform::Status sortArrayUsingSelector(platform::Array& array, const VQFCompare& compare,
                                        std::initializer_list<platform::Array*> pairedMutableArrays = {});
