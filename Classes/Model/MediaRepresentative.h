#pragma once

#include "Classes/Model/MediaRepresentativeDelegate.h"
#include "Classes/Model/VQDMediaCacheRequestDelegate.h"
#include "Classes/net/VQDRequestBookkeeper.h"
#include "platform/foundation/SequenceChecker.h"

#include <cstdint>
#include <memory>

class PeravoItem;
class VQDMediaCache;

// Says, for one shown catalogue item, whether it can play from a preview stream and whether the
// device library holds it, looking it up through the matching cache. Rows and pages make one per
// item, call refresh() and update their buttons when the state reaches 3. Main thread only.
class MediaRepresentative : public VQDMediaCacheRequestDelegate, public std::enable_shared_from_this<MediaRepresentative> {
public:
    static constexpr std::uint64_t kStateNotLookedUp = 1;
    static constexpr std::uint64_t kStateLookingUp = 2;
    static constexpr std::uint64_t kStateFinished = 3;

    MediaRepresentative(std::shared_ptr<PeravoItem> item, std::shared_ptr<VQDMediaCache> cache);
    ~MediaRepresentative() override;

    // Looks the item up on a later main-queue turn, unless a lookup is running.
    void refresh();
    // Cancels the outstanding cache requests; the state stays as it is.
    void cancel();
    void mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) override;

    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state);
    bool canPlayPreview() const { return hasPreview_; }
    bool canPlayIpod() const { return hasPod_; }
    std::shared_ptr<MediaRepresentativeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MediaRepresentativeDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    virtual void doItemLookup() {}
    virtual void finishItemLookup() {}
    void submit(const std::shared_ptr<VQDMediaCacheRequest>& request);
    // Runs finishItemLookup on a later main-queue turn.
    void scheduleFinish();

    std::shared_ptr<PeravoItem> item_;
    std::shared_ptr<VQDMediaCache> cache_;
    VQDRequestBookkeeper mediaBookkeeper_;
    bool hasPreview_ = false;
    bool hasPod_ = false;
    platform::SequenceChecker mainSequence_;

private:
    std::uint64_t state_ = kStateNotLookedUp;
    std::weak_ptr<MediaRepresentativeDelegate> delegate_;
};
