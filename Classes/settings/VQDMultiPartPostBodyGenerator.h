#pragma once

#include "platform/foundation/Value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A "multipart/form-data" body built in memory: text fields and text files, each part with one
// Content-Disposition line, the whole encoded as UTF-8. Parameter values have '"', CR and LF
// percent-encoded so a value cannot end its header early. One thread at a time.
class VQDMultiPartPostBodyGenerator {
public:
    struct VQDPostBodyPart {
        // In the order they were given (the header lists name before filename).
        std::vector<std::pair<std::string, std::string>> attributes;
        std::optional<std::string> bodyData;
        std::string contentDispositionHeader() const;
    };

    explicit VQDMultiPartPostBodyGenerator(std::string boundaryString) : boundaryString_(std::move(boundaryString)) {}

    const std::string& boundaryString() const { return boundaryString_; }
    const std::vector<VQDPostBodyPart>& bodyParts() const { return bodyParts_; }

    void addFieldPart(const std::string& attributeValue, const std::string& content, const std::string& attributeKey);
    // The whole file as text (UTF-8 or UTF-16 with a byte-order mark); a file that cannot be read
    // as text, or holds none, adds nothing.
    void addFilePart(const std::filesystem::path& file, const std::optional<std::string>& fileName = std::nullopt);
    platform::Data generateBody() const;
    // Whether the boundary line could appear inside a part (the caller then draws another).
    bool boundaryOccursInParts() const;

private:
    std::string boundaryString_;
    std::vector<VQDPostBodyPart> bodyParts_;
};
