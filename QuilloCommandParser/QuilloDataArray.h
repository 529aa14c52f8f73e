#pragma once

#include "QuilloCommandParser/QuilloClass.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <variant>
#include <vector>

// One element of a model list: a record (or list), a text, a number or a URL.
using QuilloElement = std::variant<std::shared_ptr<QuilloObject>, std::string, platform::Value, platform::URL>;
using QuilloElements = std::vector<QuilloElement>;

// Root of every model list. A list is either resolved or deferred: a deferred one holds the JSON
// array it was given and binds it on the first read of its elements, once, under the list's own
// lock, so it may be read first from any thread.
class VQ_EXPORT QuilloDataArray : public QuilloObject {
public:
    QuilloDataArray() = default;
    explicit QuilloDataArray(QuilloElements elements);

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    // The elements, resolving a deferred source first. The snapshot stays valid after later changes.
    std::shared_ptr<const QuilloElements> array() const;
    void setArray(QuilloElements elements);

    std::size_t count() const { return array()->size(); }
    std::optional<QuilloElement> firstObject() const;
    std::optional<QuilloElement> lastObject() const;
    QuilloElement objectAtIndexedSubscript(std::size_t index) const { return array()->at(index); }
    void setObject(QuilloElement element, std::size_t index); // index == count appends
    void addObject(QuilloElement element);
    void addObjectsFromArray(const QuilloElements& elements);
    void removeObjectAtIndex(std::size_t index);

    // The record at an index as class T; null when the element is something else.
    template <class T>
    std::shared_ptr<T> objectAt(std::size_t index) const {
        auto* held = std::get_if<std::shared_ptr<QuilloObject>>(&array()->at(index));
        return held ? std::dynamic_pointer_cast<T>(*held) : nullptr;
    }

    // Stores a deferred source; the caller has the list to itself.
    void lazyLoadWithJSONArray(QuilloJSON array, const QuilloClass* parentClass, std::string propertyName);
    QuilloJSON lazyLoadJSONArray() const;
    const QuilloClass* lazyLoadParentClass() const { return lazyLoadParentClass_.load(); }
    std::string lazyLoadPropertyName() const;

private:
    template <class Change>
    void change(Change&& change);

    mutable std::recursive_mutex lock_;
    mutable std::shared_ptr<const QuilloElements> elements_ = std::make_shared<const QuilloElements>();

    mutable std::mutex sourceLock_; // the deferred-source fields are each read and written whole
    mutable QuilloJSON lazyLoadJSONArray_;
    mutable std::atomic<const QuilloClass*> lazyLoadParentClass_{nullptr};
    mutable std::string lazyLoadPropertyName_;
};
