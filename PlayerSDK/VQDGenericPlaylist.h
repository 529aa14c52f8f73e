#pragma once

#include "PlayerSDK/VQDPlaylist.h"

class PeravoItem;

// A ready-made, named list of queue items that pages and cards build.
class VQDGenericPlaylist : public VQDPlaylist {
public:
    VQDGenericPlaylist(Items playlistItems, std::optional<std::string> name)
        : playlistName_(std::move(name)), playlistItems_(std::move(playlistItems)) {}

    static std::shared_ptr<VQDGenericPlaylist> initWithPlaylistItems(Items playlistItems, std::optional<std::string> name);
    // Keeps the catalogue tracks among the items, each as a queue item whose service the
    // coordinator chooses.
    static std::shared_ptr<VQDGenericPlaylist> initWithItems(const std::vector<std::shared_ptr<PeravoItem>>& objects,
                                                             std::optional<std::string> name);

    const std::optional<std::string>& playlistName() const { return playlistName_; }
    void setPlaylistName(std::optional<std::string> name) { playlistName_ = std::move(name); }
    const Items& playlistItems() const { return playlistItems_; }

    // Completes at once, on the caller's thread, without a duration.
    void loadItems(LoadCompletion completion) const override;
    std::optional<std::string> name() const override { return playlistName_; }

private:
    std::optional<std::string> playlistName_;
    const Items playlistItems_;
};
