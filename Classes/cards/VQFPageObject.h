#pragma once

#include "platform/foundation/Archivable.h"

#include <any>
#include <memory>
#include <type_traits>

// Any object page data carries or a page shares: records and items as
// std::shared_ptr<platform::Archivable>, lists as std::shared_ptr<VQFDataObjectList>, generic
// arrays as std::vector<std::shared_ptr<platform::Archivable>>, dictionaries as
// platform::Dictionary, and objects of other kinds as a shared pointer to their own type.
using VQFPageObject = std::any;

// The object as a T (or a subclass of T), else none.
template <typename T>
std::shared_ptr<T> VQFPageObjectAs(const VQFPageObject& object) {
    if (const auto* exact = std::any_cast<std::shared_ptr<T>>(&object)) return *exact;
    if constexpr (std::is_base_of_v<platform::Archivable, T>) {
        if (const auto* base = std::any_cast<std::shared_ptr<platform::Archivable>>(&object))
            return std::dynamic_pointer_cast<T>(*base);
    }
    return nullptr;
}
