#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDPlaylistItem;

// What the coordinator loads into its queue. Abstract: each kind says how its items come.
class VQDPlaylist {
public:
    using Items = std::vector<std::shared_ptr<VQDPlaylistItem>>;
    // failure: why the items could not be fetched (there are then none); none when the items
    // are all the playlist has, an empty list included.
    using LoadCompletion = std::function<void(const Items& items, std::optional<double> totalDuration,
                                              const std::optional<platform::Error>& failure)>;

    VQDPlaylist() : identifier_(std::make_shared<int>(0)) {}
    explicit VQDPlaylist(std::shared_ptr<const void> identifier) : identifier_(std::move(identifier)) {}
    virtual ~VQDPlaylist() = default;

    // The playlist's identity: a fresh object, or the back end's own playlist object.
    const std::shared_ptr<const void>& identifier() const { return identifier_; }

    virtual void loadItems(LoadCompletion completion) const;
    virtual std::optional<std::string> name() const { return std::nullopt; }
    virtual std::optional<std::string> artworkURLString() const { return std::nullopt; }
    virtual std::int64_t itemCount() const { return 0; }
    virtual std::optional<std::string> uriString() const { return std::nullopt; }

    std::string debugDescription() const;

private:
    std::shared_ptr<const void> identifier_;
};
