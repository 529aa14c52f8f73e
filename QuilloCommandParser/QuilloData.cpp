#include "QuilloCommandParser/QuilloData.h"

const QuilloClass& QuilloData::classDescriptor() {
    static const QuilloClassOf<QuilloData> descriptor("QuilloData", nullptr,
                                                      {QuilloField::dictionary("_dictionary", &QuilloData::set_dictionary)});
    return descriptor;
}

QuilloJSON QuilloData::subCommandKind() const {
    std::lock_guard lock(attachedLock_);
    return subCommandKind_;
}

void QuilloData::setSubCommandKind(QuilloJSON value) {
    std::lock_guard lock(attachedLock_);
    subCommandKind_ = std::move(value);
}

const platform::Value& QuilloData::operator[](std::string_view key) const {
    if (!dictionary_) return platform::Value::null();
    return (*dictionary_)[key];
}
