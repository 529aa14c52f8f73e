#include "QuilloCommandParser/QuilloDataArray.h"

#include "VQQuillo/VQResponseParser.h"

QuilloDataArray::QuilloDataArray(QuilloElements elements)
    : elements_(std::make_shared<const QuilloElements>(std::move(elements))) {}

const QuilloClass& QuilloDataArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataArray> descriptor("QuilloDataArray", nullptr, {});
    return descriptor;
}

std::shared_ptr<const QuilloElements> QuilloDataArray::array() const {
    std::lock_guard lock(lock_);
    QuilloJSON source = lazyLoadJSONArray();
    if (!source) return elements_;
    auto bound = VQResponseParser::objectFromJSONArray(source, lazyLoadParentClass(), quilloClass(), lazyLoadPropertyName(), 1);
    auto list = std::dynamic_pointer_cast<QuilloDataArray>(bound);
    elements_ = list ? list->array() : std::make_shared<const QuilloElements>();
    {
        std::lock_guard sourceLock(sourceLock_);
        lazyLoadJSONArray_.reset();
        lazyLoadPropertyName_.clear();
    }
    lazyLoadParentClass_.store(nullptr);
    return elements_;
}

void QuilloDataArray::setArray(QuilloElements elements) {
    std::lock_guard lock(lock_);
    elements_ = std::make_shared<const QuilloElements>(std::move(elements));
    std::lock_guard sourceLock(sourceLock_);
    lazyLoadJSONArray_.reset();
    lazyLoadPropertyName_.clear();
    lazyLoadParentClass_.store(nullptr);
}

template <class Change>
void QuilloDataArray::change(Change&& change) {
    std::lock_guard lock(lock_);
    QuilloElements elements = *array();
    change(elements);
    setArray(std::move(elements));
}

std::optional<QuilloElement> QuilloDataArray::firstObject() const {
    auto elements = array();
    if (elements->empty()) return std::nullopt;
    return elements->front();
}

std::optional<QuilloElement> QuilloDataArray::lastObject() const {
    auto elements = array();
    if (elements->empty()) return std::nullopt;
    return elements->back();
}

void QuilloDataArray::setObject(QuilloElement element, std::size_t index) {
    change([&](QuilloElements& elements) {
        if (index == elements.size())
            elements.push_back(std::move(element));
        else
            elements.at(index) = std::move(element);
    });
}

void QuilloDataArray::addObject(QuilloElement element) {
    change([&](QuilloElements& elements) { elements.push_back(std::move(element)); });
}

void QuilloDataArray::addObjectsFromArray(const QuilloElements& added) {
    change([&](QuilloElements& elements) { elements.insert(elements.end(), added.begin(), added.end()); });
}

void QuilloDataArray::removeObjectAtIndex(std::size_t index) {
    change([&](QuilloElements& elements) {
        (void)elements.at(index); // out of range throws
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

void QuilloDataArray::lazyLoadWithJSONArray(QuilloJSON array, const QuilloClass* parentClass, std::string propertyName) {
    std::lock_guard sourceLock(sourceLock_);
    lazyLoadJSONArray_ = std::move(array);
    lazyLoadParentClass_.store(parentClass);
    lazyLoadPropertyName_ = std::move(propertyName);
}

QuilloJSON QuilloDataArray::lazyLoadJSONArray() const {
    std::lock_guard sourceLock(sourceLock_);
    return lazyLoadJSONArray_;
}

std::string QuilloDataArray::lazyLoadPropertyName() const {
    std::lock_guard sourceLock(sourceLock_);
    return lazyLoadPropertyName_;
}
