#pragma once

#include "QuilloCommandParser/QuilloClass.h"

#include <mutex>
#include <string_view>

// The key under which a record keeps the raw value of its class's command key.
inline constexpr const char* kQuilloDataSubCommandKind = "kQuilloDataSubCommandKind";

// Root of every record: keeps the JSON dictionary it was bound from, so keys the model does not
// declare stay reachable by subscript.
class VQ_EXPORT QuilloData : public QuilloObject {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const QuilloJSON& _dictionary() const { return dictionary_; }
    void set_dictionary(QuilloJSON dictionary) { dictionary_ = std::move(dictionary); }
    void setInternalDictionary(QuilloJSON dictionary) { dictionary_ = std::move(dictionary); }

    // The raw value found under the class's command key when the record was made.
    QuilloJSON subCommandKind() const;
    void setSubCommandKind(QuilloJSON value);

    // The raw value of a key of the dictionary; null when absent.
    const platform::Value& operator[](std::string_view key) const;

private:
    QuilloJSON dictionary_;
    mutable std::mutex attachedLock_;
    QuilloJSON subCommandKind_;
};
