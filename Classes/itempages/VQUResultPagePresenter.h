#pragma once

#include "Classes/recognition/VQSearchResultPresenter.h"

// The shell's presenter of recognition results: a single station opens the station's screen; a
// single track, artist or album opens that item's page (a track's marked as a fresh
// recognition, with the search's record); any other list
// (empty ones too) opens the search results screen with the handler's query, under the page
// identity "searchMusicResults" or, empty, "searchResultsNone". The page is pushed on the root
// navigation stack and an info screen listens for the search's place. Main thread.
class VQUResultPagePresenter : public VQSearchResultPresenter {
public:
    static constexpr const char* kResultsPageIdentity = "searchMusicResults";
    static constexpr const char* kNoResultsPageIdentity = "searchResultsNone";

    platform::ViewControllerPtr resultPageForAnswer(const VQSearchResultAnswer& answer) override;
    // An error in place of a result: the search results screen, empty, with the message's title
    // and text above the list.
    platform::ViewControllerPtr messagePageForMessage(const std::shared_ptr<VQDPeravoServerMessage>& message) override;
    void presentResultPage(const platform::ViewControllerPtr& page) override;
    // A station's screen once its information and playlist came and its artwork shows; an item
    // page once its server page came or failed; any other page once it is on screen.
    bool isResultPageReady(const platform::ViewControllerPtr& page) const override;
};
