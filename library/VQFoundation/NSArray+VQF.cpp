#include "library/VQFoundation/NSArray+VQF.h"

std::optional<platform::Value> vqf_firstObject(const platform::Array& array) {
    if (array.empty()) {
        return std::nullopt;
    }
    return array.front();
}

platform::Array mapUsingBlock_vqf(const platform::Array& array, const VQFMapBlock& block, bool convertBetweenNilsAndNulls) {
    platform::Array result;
    result.reserve(array.size());
    for (std::size_t index = 0; index < array.size(); ++index) {
        const platform::Value& element = array[index];
        if (convertBetweenNilsAndNulls && element.isNull()) {
            continue;
        }
        result.push_back(block(element, index).value_or(platform::Value()));
    }
    return result;
}
