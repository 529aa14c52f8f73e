#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <optional>

// The content of a playlist collection card: the service whose playlists it lists. Made only
// from a card element's attributes.
class VQFPlaylistCollectionCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFPlaylistCollectionCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    std::string className() const override { return kClassName; }

    // None when the card names no service, or one no service answers to.
    const std::optional<std::int64_t>& playerType() const { return playerType_; }

    // The service "music_source_id" names, ignoring case.
    static std::optional<std::int64_t> playerTypeFromAttributes(const platform::Dictionary& attributes);

private:
    std::optional<std::int64_t> playerType_;
};
