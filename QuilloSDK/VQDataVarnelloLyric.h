#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT VQDataVarnelloLyric : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> value) { type_ = std::move(value); }
    const QuilloNumber& start() const { return start_; }
    void setStart(QuilloNumber value) { start_ = std::move(value); }
    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> value) { text_ = std::move(value); }

private:
    std::optional<std::string> type_;
    QuilloNumber start_;
    std::optional<std::string> text_;
};
