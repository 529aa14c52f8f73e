#pragma once

#include <memory>

// Holds an object without keeping it alive; reads as null once the object is gone.
template <typename T>
class VQFWeakWrapper {
public:
    std::shared_ptr<T> innerObject() const { return innerObject_.lock(); }
    void setInnerObject(const std::shared_ptr<T>& object) { innerObject_ = object; }

private:
    std::weak_ptr<T> innerObject_;
};
