#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"

#include <memory>
#include <optional>
#include <string>

// One entry of the data cache's index: which file holds a URL's body, until when it is valid
// and when it was last used.
class VQDDataCacheRecord : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQDDataCacheRecord";

    // The body's file as a name inside the cache folder, never a path of its own, so that a
    // tampered index cannot point the cache at files elsewhere.
    const std::optional<std::string>& filePath() const { return filePath_; }
    void setFilePath(std::optional<std::string> name) { filePath_ = std::move(name); }
    // Absent means no expiry.
    const std::optional<platform::Date>& expirationDate() const { return expirationDate_; }
    void setExpirationDate(std::optional<platform::Date> date) { expirationDate_ = date; }
    const std::optional<platform::Date>& lastAccessDate() const { return lastAccessDate_; }
    void setLastAccessDate(std::optional<platform::Date> date) { lastAccessDate_ = date; }

    std::shared_ptr<VQDDataCacheRecord> copy() const { return std::make_shared<VQDDataCacheRecord>(*this); }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::string_view textToPrefetch() const override { return filePath_ ? std::string_view(*filePath_) : std::string_view(); }

private:
    std::optional<std::string> filePath_;
    std::optional<platform::Date> expirationDate_;
    std::optional<platform::Date> lastAccessDate_;
};
