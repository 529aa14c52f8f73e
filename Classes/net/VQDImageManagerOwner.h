#pragma once

#include "Classes/net/VQFImageManagerDelegate.h"

#include <memory>
#include <type_traits>

// A requester of images, held weakly. Owners are told apart by identity (the object itself,
// through its shared ownership), never by a hash two objects might share.
struct VQDImageManagerOwner {
    std::weak_ptr<void> object;
    std::weak_ptr<VQFImageManagerDelegate> delegate; // set when the owner answers the protocol

    template <typename T>
    static VQDImageManagerOwner of(const std::shared_ptr<T>& owner) {
        VQDImageManagerOwner result;
        if (!owner) return result;
        result.object = std::shared_ptr<void>(owner, const_cast<std::remove_const_t<T>*>(owner.get()));
        if constexpr (std::is_base_of_v<VQFImageManagerDelegate, T>) {
            result.delegate =
                std::static_pointer_cast<VQFImageManagerDelegate>(std::const_pointer_cast<std::remove_const_t<T>>(owner));
        } else if constexpr (std::is_polymorphic_v<T>) {
            result.delegate =
                std::dynamic_pointer_cast<VQFImageManagerDelegate>(std::const_pointer_cast<std::remove_const_t<T>>(owner));
        }
        return result;
    }

    bool isSet() const { return isSet(object); }
    bool isSameAs(const std::weak_ptr<void>& other) const { return !object.owner_before(other) && !other.owner_before(object); }
    // Whether the link was ever set: an owner that has gone away still counts.
    static bool isSet(const std::weak_ptr<void>& link) {
        std::weak_ptr<void> none;
        return link.owner_before(none) || none.owner_before(link);
    }
};
