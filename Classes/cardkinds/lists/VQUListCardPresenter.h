#pragma once

#include "Classes/cards/VQUCardRow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PeravoItem;
class PeravoVideo;
class VQUListCardController;

namespace platform {
class OperationQueue;
}

// The part of a list card that knows the kinds of item: the row class and height of an item,
// how its row is filled, logged and tapped, and how more items are fetched. The base handles
// albums, artists, tracks and videos; variants replace the rows of one kind. Rows of kinds built
// elsewhere come by class name from the row registry; a kind whose row is not installed gets no
// row class and height 0. Main thread only, but for the fetch itself.
class VQUListCardPresenter {
public:
    static constexpr const char* kClassName = "VQUListCardPresenter";
    using Items = std::vector<std::shared_ptr<PeravoItem>>;
    // Items (none when the answer had none) and the list's total on the server.
    using ItemsCompletion = std::function<void(const std::optional<Items>& items, std::uint64_t total)>;
    using Maker = std::function<std::shared_ptr<VQUListCardPresenter>(const std::weak_ptr<VQUListCardController>&)>;

    explicit VQUListCardPresenter(std::weak_ptr<VQUListCardController> parent);
    virtual ~VQUListCardPresenter();
    virtual std::string className() const { return kClassName; }

    // Presenter classes by name: the variants built elsewhere install theirs; a missing one
    // makes the base.
    static void registerPresenterClass(const std::string& className, Maker maker);
    static std::shared_ptr<VQUListCardPresenter> presenterWithClassName(const std::string& className,
                                                                        const std::weak_ptr<VQUListCardController>& parent);
    // Row classes by name, installed by the card kinds that build them.
    static void registerRowClass(const std::string& className, const VQUCardRowClass* rowClass);
    static const VQUCardRowClass* rowClassNamed(std::string_view className);
    static void resetForTesting();

    virtual const VQUCardRowClass* rowClassForItem(const std::shared_ptr<PeravoItem>& item);
    virtual double rowHeightForItem(const std::shared_ptr<PeravoItem>& item);
    virtual void prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section, long rowIndex);
    void logCardRowDisplayWithItem(const std::shared_ptr<PeravoItem>& item, long index, const std::optional<std::string>& name);
    void logCardRowTapWithItem(const std::shared_ptr<PeravoItem>& item, long index, const std::optional<std::string>& name);
    virtual void didSelectRowIndex(long index, long section, const std::shared_ptr<PeravoItem>& item, VQUCardRow* row);
    // The slice (offset, length) of the list the base query names, from the secure API. An empty
    // query answers no items, later, on the main queue.
    void retrieveDataObjectListWithBaseURL(const std::string& baseQuery, std::uint64_t offset, std::uint64_t length,
                                           ItemsCompletion completion);
    bool hasPendingRequests() const;

    bool showBuyButton() const { return showBuyButton_; }
    void setShowBuyButton(bool show) { showBuyButton_ = show; }
    const Items& completePlaylist() const { return completePlaylist_; }
    void setCompletePlaylist(Items items) { completePlaylist_ = std::move(items); }
    const std::optional<std::string>& playlistName() const { return playlistName_; }
    std::shared_ptr<VQUListCardController> parentCardController() const { return parent_.lock(); }

protected:
    // 48 on a custom items card, else 65.
    double imageSide() const;
    bool isCustomItemsCard() const;

private:
    // The video's player as the accessory, its title, and when it was posted and how often seen.
    void prepareVideoRow(VQUCardRow& row, const std::shared_ptr<PeravoVideo>& video);

    std::shared_ptr<platform::OperationQueue> operationQueue_;
    bool showBuyButton_ = false;
    std::weak_ptr<VQUListCardController> parent_;
    Items completePlaylist_;
    std::optional<std::string> playlistName_;
};
