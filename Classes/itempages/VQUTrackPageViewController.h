#pragma once

#include "Classes/itempages/VQUItemPageViewController.h"
#include "Classes/ui/VQUNavigationTabBar.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoQuery;
class PeravoTrack;
class VQDMediaContainer;
struct VQUPageRequest;

// The page of one track: the result page of a recognition and the page that rows, links and
// the page map open. It shares its media container, track and search record with its cards and
// fetches the server's track page with the track, station and search IDs. Main thread only.
class VQUTrackPageViewController : public VQUItemPageViewController {
public:
    static constexpr const char* kClassName = "VQUTrackPageViewController";

    // A track of the ID alone, whose container looks the full track up.
    static std::shared_ptr<VQUTrackPageViewController> initWithTrackID(const std::string& trackID);
    static std::shared_ptr<VQUTrackPageViewController> initWithMediaContainer(std::shared_ptr<VQDMediaContainer> container);
    explicit VQUTrackPageViewController(std::shared_ptr<VQDMediaContainer> container);
    std::string className() const override { return kClassName; }

    // The page manager's builder of the track page.
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);
    // The server page's address for the track; none without a track ID.
    static std::optional<std::string> pageFetchURL(const PeravoTrack& track, const std::string& secureAPIBaseURL);

    const std::shared_ptr<VQDMediaContainer>& mediaContainer() const { return mediaContainer_; }
    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    // Publishes the record to the cards at once when it changes.
    void setQuery(std::shared_ptr<PeravoQuery> query);
    bool hasFullCardData() const { return hasFullCardData_; }

    // After a recognition: the header picture pops up over the page and drops onto the History
    // tab, which bounces as it lands; nothing without such a tab.
    void doAddToHistoryAnimation();
    // The fly's steps for an image view dropping onto a tab's top edge.
    using AnimationDescriptor = VQUNavigationTabBar::AnimationDescriptor;
    static std::vector<AnimationDescriptor> addToHistoryAnimationDescriptors(const std::shared_ptr<platform::View>& image);

    std::optional<std::string> URLForItemPageImage() const override;
    std::shared_ptr<const platform::Image> defaultItemPageImage() const override;
    std::optional<std::string> adZone() const override { return std::string("track_page"); }

    void viewDidLoad() override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerWillUpdatePage() override;
    void cardPageControllerDidUpdatePage() override;

private:
    std::shared_ptr<PeravoTrack> pageTrack() const;

    std::shared_ptr<VQDMediaContainer> mediaContainer_;
    std::shared_ptr<PeravoQuery> query_;
    bool hasFullCardData_ = false;
};
