#include "library/VQFoundation/NSMutableArray+VQF.h"

#include <algorithm>
#include <utility>

namespace {

bool isEmptyObject(const platform::Value& value) {
    using Type = platform::Value::Type;
    switch (value.type()) {
    case Type::Null: return true;
    case Type::String: return value.string().empty();
    case Type::Data:
    case Type::Array:
    case Type::Dictionary: return value.count() == 0;
    default: return false;
    }
}

platform::Error invalidArgument(std::string reason) {
    return platform::Error("NSInvalidArgumentException", 0, std::move(reason));
}

} // namespace

void removeFirstObject(platform::Array& array) {
    if (!array.empty()) {
        array.erase(array.begin());
    }
}

void removeEmptyFirstObject(platform::Array& array) {
    if (!array.empty() && isEmptyObject(array.front())) {
        array.erase(array.begin());
    }
}

void removeAllEmptyObjects(platform::Array& array) { std::erase_if(array, isEmptyObject); }

platform::Status sortArrayUsingSelector(platform::Array& array, const VQFCompare& compare,
                                        std::initializer_list<platform::Array*> pairedMutableArrays) {
    if (!compare) {
        return invalidArgument("compare null selector given");
    }
    const std::size_t n = array.size();
    for (const platform::Array* paired : pairedMutableArrays) {
        if (paired && paired->size() < n) {
            return invalidArgument("paired array shorter than the sorted array");
        }
    }
    if (n == 0) {
        return {};
    }

    // Gaps 1, 4, 13, 40, ...: start above n and step down by thirds.
    std::size_t h = 1;
    while (h <= n) {
        h = 3 * h + 1;
    }
    while (true) {
        const std::size_t gap = h / 3;
        if (gap < n) {
            for (std::size_t i = gap; i < n; ++i) {
                for (std::size_t j = i; j >= gap && compare(array[j], array[j - gap]) < 0; j -= gap) {
                    std::swap(array[j], array[j - gap]);
                    for (platform::Array* paired : pairedMutableArrays) {
                        if (paired) {
                            std::swap((*paired)[j], (*paired)[j - gap]);
                        }
                    }
                }
            }
        }
        if (h <= 8) {
            break;
        }
        h = gap;
    }
    return {};
}
