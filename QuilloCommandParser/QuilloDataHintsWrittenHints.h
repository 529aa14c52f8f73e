/*
 * Holds an optional text and an unsigned priority; a fresh object has no text and priority 0, so a
 * stored 0 cannot be told from a priority never set.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT QuilloDataHintsWrittenHints : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> value) { text_ = std::move(value); }
    std::uint64_t priority() const { return priority_; }
    void setPriority(std::uint64_t value) { priority_ = value; }

private:
    std::optional<std::string> text_;
    std::uint64_t priority_ = 0;
};
