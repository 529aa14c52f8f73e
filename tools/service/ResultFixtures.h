#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>

namespace service {

// The canned answers in resources/service/.
class ResultFixtures {
public:
    explicit ResultFixtures(std::filesystem::path directory = defaultDirectory()) : directory_(std::move(directory)) {}

    static std::filesystem::path defaultDirectory();
    // "recognition-<name>.xml"; names are lower-case words joined by "-".
    platform::Result<std::string> recognitionAnswer(const std::string& name) const;
    platform::Result<std::string> file(const std::string& fileName) const;
    // The document with every "{service}" replaced by the host (and port) the client reached.
    static std::string withServiceHost(std::string document, const std::string& host);

    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
};

} // namespace service
