#pragma once

#include "platform/foundation/Value.h"

#include <cstddef>
#include <functional>
#include <optional>

// The element at index 0, or none for an empty array.
std::optional<platform::Value> vqf_firstObject(const platform::Array& array);

// Called with each element and its index; none stands for "no object".
using VQFMapBlock = std::function<std::optional<platform::Value>(const platform::Value& element, std::size_t index)>;

// The block's results in element order. With convertBetweenNilsAndNulls, null elements are
// skipped (the block is not called for them) and a result of none is stored as null.
// Without it every element goes to the block, which must give an object; a none it gives
// anyway is stored as null rather than dropped, so results stay aligned with the elements.
platform::Array mapUsingBlock_vqf(const platform::Array& array, const VQFMapBlock& block,
                                  bool convertBetweenNilsAndNulls = false);
