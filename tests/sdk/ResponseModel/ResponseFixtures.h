#pragma once

#include "platform/foundation/JSONSerialization.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

// Reads a JSON fixture of tests/fixtures/json through the platform reader.
inline std::shared_ptr<const platform::Value> jsonFixture(const std::string& name) {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/json/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    auto read = platform::JSONSerialization::JSONObjectWithData(platform::Data(text.begin(), text.end()));
    if (!read.ok()) throw std::runtime_error(name + ": " + read.error().description);
    return std::make_shared<const platform::Value>(std::move(*read));
}

inline std::shared_ptr<const platform::Value> jsonText(const std::string& text) {
    auto read = platform::JSONSerialization::JSONObjectWithData(platform::Data(text.begin(), text.end()));
    if (!read.ok()) throw std::runtime_error(text + ": " + read.error().description);
    return std::make_shared<const platform::Value>(std::move(*read));
}
