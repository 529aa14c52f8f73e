#pragma once

#include "QuilloCommandParser/QuilloDataArray.h"

// Time-aligned lyric lines, with fields of their own when bound from an object or an element tree.
class VQ_EXPORT VQDataVarnelloAlignedLyrics : public QuilloDataArray {
public:
    using QuilloDataArray::QuilloDataArray;

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& ref() const { return ref_; }
    void setRef(std::optional<std::string> value) { ref_ = std::move(value); }
    const QuilloNumber& offset() const { return offset_; }
    void setOffset(QuilloNumber value) { offset_ = std::move(value); }
    const QuilloNumber& duration() const { return duration_; }
    void setDuration(QuilloNumber value) { duration_ = std::move(value); }
    const QuilloNumber& expiration() const { return expiration_; }
    void setExpiration(QuilloNumber value) { expiration_ = std::move(value); }

private:
    std::optional<std::string> ref_;
    QuilloNumber offset_;
    QuilloNumber duration_;
    QuilloNumber expiration_;
};
