#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

// One archived voice query: when it was closed, the host's tag, and its encoded audio, in memory
// until it is written to its own file. Only date, tag and file name are archived.
class VQ_EXPORT VQDataAudioArchive : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQDataAudioArchive";

    std::optional<platform::Date> date;
    std::optional<std::string> tag;
    std::optional<platform::Data> speexAudioData;
    std::optional<std::string> fileName;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Keeps only the last component of a stored file name, and none that names a folder.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
