#pragma once

#include "Classes/ui/VQUAutoResizingTextView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class NavigationController;
}

// What the text-search screen takes from the areas above this one; a hookup installs it at
// launch. A missing function does nothing (answers none).
struct VQULegacyTextSearchHooks {
    // The application's main navigation controller, which presents the screen and gets the results.
    std::function<std::shared_ptr<platform::NavigationController>()> navigationController;
    // Wraps the screen for presenting (the application's navigation controller class).
    std::function<std::shared_ptr<platform::NavigationController>(platform::ViewControllerPtr)> wrap;
    // The suggestions URL for a term already encoded for a URL.
    std::function<std::string(const std::string& encodedTerm)> suggestionsURL;
    using FetchCompletion = std::function<void(long status, std::optional<platform::Data> body)>;
    // Starts a GET whose completion comes on the main queue; gives back how to cancel it.
    std::function<std::function<void()>(const std::string& url, FetchCompletion completion)> fetch;
    // The texts of a suggestions answer, up to its first item that is no search term with text;
    // none when the body is no result list.
    std::function<std::optional<std::vector<std::string>>(const platform::Data& body)> parseSuggestions;
    // The results page for the term trimmed and cut to length, given the term as typed. The term
    // goes into the page's address as it is: the page manager encodes what it puts there.
    std::function<platform::ViewControllerPtr(const std::string& searchTerm, const std::string& term)> resultsPage;
    // The active player's state when it is an online-video player (4 playing, 5 paused), else none.
    std::function<std::optional<long>()> onlineVideoState;
    std::function<void()> pauseOnlineVideo;
    std::function<void()> resumeOnlineVideo;
    std::function<void()> startVoiceAssistant;
};

// The modal screen where the user types a search: suggestions from the server appear under the
// growing text field 0.4 s after the last keystroke; a suggestion or Return opens the
// results page on the main navigation stack. Main thread only.
class VQULegacyTextSearchViewController : public platform::ViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate,
                                          public platform::TextViewDelegate,
                                          public VQUAutoResizingTextViewDelegate,
                                          public platform::ViewControllerTransitioningDelegate {
public:
    static constexpr double kDebounce = 0.4;
    static constexpr std::size_t kMaxTermLength = 2048; // UTF-16 units
    static constexpr long kBackgroundImageViewTag = 1;
    static constexpr long kLabelTag = 2;
    static constexpr long kSeparatorTag = 3;
    static constexpr double kSayOKQuilloCellHeight = 82;
    static constexpr double kRegularCellMinimumHeight = 60;
    static constexpr const char* kSelectedColorHex = "404040";
    static constexpr const char* kDeselectedColorHex = "222222";
    static constexpr const char* kCellIdentifier = "textSearchTermCellIdentifier";
    static constexpr const char* kVoiceEnabledKey = "quillo_enabled_by_server";

    static void setHooks(VQULegacyTextSearchHooks hooks);
    static const VQULegacyTextSearchHooks& hooks();
    static void resetForTesting();

    // Opens the screen over the main navigation controller with the term in its field; the
    // screen, or none when there is no navigation controller to present from.
    static std::shared_ptr<VQULegacyTextSearchViewController> presentLegacyTextSearch(std::optional<std::string> term);

    explicit VQULegacyTextSearchViewController(std::optional<std::string> term = std::nullopt);
    ~VQULegacyTextSearchViewController() override;
    std::string className() const override { return "VQULegacyTextSearchViewController"; }

    const std::vector<std::string>& textSearchResult() const { return textSearchResult_; }
    const std::optional<std::string>& resultSearchTerm() const { return resultSearchTerm_; }
    bool shouldResumePlayback() const { return shouldResumePlayback_; }
    bool isFetchingSuggestions() const { return static_cast<bool>(cancelFetch_); }
    const std::shared_ptr<VQUAutoResizingTextView>& textView() const { return textView_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const platform::ViewPtr& textFieldContainer() const { return textFieldContainer_; }
    const std::shared_ptr<platform::Button>& clearTextFieldButton() const { return clearButton_; }
    double tableViewBottomConstraint() const { return tableViewBottom_; }
    // The steps of the screen's own present and dismiss animations.
    bool presentationAnimationCompleted() const { return presentationAnimationCompleted_; }
    void setPresentationAnimationCompleted(bool completed) { presentationAnimationCompleted_ = completed; }
    double textFieldSuperViewTopConstraint() const { return textFieldSuperViewTop_; }
    void setTextFieldSuperViewTopConstraint(double top);
    // The server lets the voice assistant be offered (the voice row on an empty field).
    bool voiceEnabled() const;
    // The card-cell position of a row's background: 0 top, 1 middle, 2 bottom, 3 single.
    static unsigned long cellPosition(long row, std::size_t suggestions);
    unsigned long backgroundPositionOfRow(long row) const { return cellPosition(row, textSearchResult_.size()); }

    void close();
    void okQuilloButtonTapped();
    void clearTextField();
    // Submits a term: -1 for the return key, else the tapped row.
    void submit(const std::string& term, long position);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    long numberOfRowsInSection(platform::TableView& tableView, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForFooterInSection(platform::TableView&, long) override { return 6; }
    void willDisplayCell(platform::TableView&, platform::TableViewCell& cell, const platform::IndexPath& indexPath) override;
    void didHighlightRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didUnhighlightRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    bool textViewShouldChangeTextInRange(platform::TextView&, platform::TextRange range, const std::string& text) override;
    void textViewDidChange(platform::TextView&) override;
    void autoResizingTextViewHeightChanged() override;

    std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(platform::ViewController&, platform::ViewController&,
                                              platform::ViewController&) override;
    std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(platform::ViewController&) override;

    // Trimmed of white space and line breaks and cut to its first 2048 units on a cluster boundary.
    static std::string searchableTerm(const std::string& term);

private:
    void setFieldText(const std::string& text);
    void updateClearButton();
    void restartTimer(const std::string& text);
    void fetchSuggestions(const std::optional<std::string>& term);
    void cancelFetch();
    void setRowBackground(platform::TableViewCell& cell, long row, const char* hex);
    std::optional<std::string> resultSearchTerm_;
    std::vector<std::string> textSearchResult_;
    std::function<void()> cancelFetch_;
    std::uint64_t fetchGeneration_ = 0;
    std::shared_ptr<platform::Timer> timer_;
    bool shouldResumePlayback_ = false;
    bool presentationAnimationCompleted_ = false;

    std::shared_ptr<VQUAutoResizingTextView> textView_;
    std::shared_ptr<platform::TableView> tableView_;
    platform::ViewPtr textFieldContainer_;
    platform::ViewPtr separatorLine_;
    std::shared_ptr<platform::Button> clearButton_;
    platform::TableViewCellPtr sayOKQuilloCell_;
    // The screen's layout values.
    double textFieldSuperViewTop_ = 0; // -100 while hidden above
    double textViewSuperViewHeight_ = 60;
    double textViewHeight_ = 40;
    double tableViewBottom_ = 0; // the keyboard's height while it shows
    double separatorLineHeight_ = 0.5;
    std::vector<platform::ScopedObserver> observers_;
};
