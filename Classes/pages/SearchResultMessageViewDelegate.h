#pragma once

class SearchResultMessageView;

// Hears the buttons and links of a server message shown around search results. Main thread.
class SearchResultMessageViewDelegate {
public:
    virtual ~SearchResultMessageViewDelegate() = default;
    virtual void searchResultMessageViewSaveButtonPressed(SearchResultMessageView&) {}
    virtual void searchResultMessageViewRetryButtonPressed(SearchResultMessageView&) {}
    virtual void searchResultMessageViewActionURLNeedsOpening(SearchResultMessageView&) {}
    virtual void searchResultMessageViewInfoButtonPressed(SearchResultMessageView&) {}
};
