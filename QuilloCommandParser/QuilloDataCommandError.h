#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT QuilloDataCommandError : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(std::optional<std::string> value) { errorMessage_ = std::move(value); }
    const std::optional<std::string>& expectedCommandKind() const { return expectedCommandKind_; }
    void setExpectedCommandKind(std::optional<std::string> value) { expectedCommandKind_ = std::move(value); }
    const std::optional<std::string>& errorType() const { return errorType_; }
    void setErrorType(std::optional<std::string> value) { errorType_ = std::move(value); }

private:
    std::optional<std::string> errorMessage_;
    std::optional<std::string> expectedCommandKind_;
    std::optional<std::string> errorType_;
};
