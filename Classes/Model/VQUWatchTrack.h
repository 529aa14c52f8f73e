#pragma once

#include "Classes/Model/PeravoAlignedLyrics.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <memory>
#include <optional>
#include <string>

// One recognised track as the watch app shows it, with its time-synchronised lyrics.
class VQUWatchTrack : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQUWatchTrack";
    // Lyrics stay on the watch this long after their last line.
    static constexpr double kExpiryDelay = 15;

    std::optional<std::string> trackId;
    std::optional<std::string> title;
    std::optional<std::string> artistName;
    std::optional<std::string> albumName;
    std::optional<std::string> artImageUrl;
    std::shared_ptr<PeravoAlignedLyrics> lyrics; // alignment times are absolute
    std::optional<std::string> fullLyrics;
    std::optional<platform::Date> omrDate;

    // True from 15 s past the lyrics' alignment end, and always without lyrics.
    bool versefallHaveExpired() const;

    // The classes an archive of watch tracks may hold.
    static platform::KeyedUnarchiver::ClassSet archivableClasses();

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
