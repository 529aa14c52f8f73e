#pragma once

#include "Classes/cardkinds/playlist/VQUPlaylistRowsCardController.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "platform/foundation/SequenceChecker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDPlaylist;
class VQFPlaylistCollectionCardContentDataSource;

// The playlists one service keeps for the user, a row each, with a load-more row while more are
// expected; further pages come as that row is prepared. A tap opens the playlist's detail page.
// Main thread only: the services' answers are brought to the main queue.
class VQUPlaylistCollectionCardController : public VQUPlaylistRowsCardController {
public:
    static constexpr const char* kClassName = "VQUPlaylistCollectionCardController";
    static constexpr const char* kDetailPageName = "playlist_detail_page";
    static constexpr std::int64_t kNoLimit = INT64_MAX;
    using Playlists = VQDPlayerService::Playlists;

    explicit VQUPlaylistCollectionCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFPlaylistCollectionCardContentDataSource> collectionContent() const;
    const VQDPlayerService::Collection& partialPlaylistsCollectionRepresentative() const { return continuation_; }
    const Playlists& playlists() const { return playlists_; }
    const std::optional<std::int64_t>& totalPlaylists() const { return totalPlaylists_; }
    bool isLoadingMoreItems() const { return isLoadingMoreItems_; }
    // The ID a playlist is logged by: its URI, else empty.
    static std::string itemIDForPlaylist(const VQDPlaylist& playlist);

    bool canBePresented() override;
    void startCard() override;
    // Busy from its start until the service answered the first page.
    bool isBusy() const override { return waitingForFirstPage_; }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

private:
    long count() const { return static_cast<long>(playlists_.size()); }
    std::shared_ptr<VQDPlayerService> service() const;
    void loadMorePlaylists();
    void applyMorePlaylists(VQDPlayerService::Collection continuation, std::optional<Playlists> playlists);
    void logPlaylistRow(const std::string& impression, long row);
    void openPlaylist(const std::shared_ptr<VQDPlaylist>& playlist);

    VQDPlayerService::Collection continuation_;
    Playlists playlists_;
    std::optional<std::int64_t> totalPlaylists_;
    bool isLoadingMoreItems_ = false;
    bool waitingForFirstPage_ = false;
    platform::SequenceChecker sequence_;
};
