#pragma once

#include "Classes/cardkinds/pages/VQUCustomListPageViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

#include <memory>
#include <optional>
#include <string>

// The results page of a typed search: a server-driven list page whose navigation bar shows the
// term as a title button and a magnifying glass; either opens the text search again with the
// term. Main thread.
class VQUSearchTextPageViewController : public VQUCustomListPageViewController {
public:
    static constexpr const char* kClassName = "VQUSearchTextPageViewController";
    static const char* textSearchTermKey() { return "textSearchTermKey"; }

    using VQUCustomListPageViewController::VQUCustomListPageViewController;
    std::string className() const override { return kClassName; }

    // The page manager's builder of the results pages (types 14 and 15).
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

    const std::optional<std::string>& listPageTitle() const { return listPageTitle_; }
    void setListPageTitle(std::optional<std::string> title) { listPageTitle_ = std::move(title); }
    const std::shared_ptr<platform::Button>& textSearchButton() const { return textSearchButton_; }
    const std::shared_ptr<platform::Button>& magnifyingGlassButton() const { return magnifyingGlassButton_; }
    const std::shared_ptr<platform::BarButtonItem>& magnifyingGlassBarButtonItem() const { return magnifyingGlassBarButtonItem_; }

    void viewDidLoad() override;
    void cardPageControllerDidUpdatePage() override;
    void textSearchButtonTapped() { searchAgain(); }
    void magnifyingGlassButtonTapped() { searchAgain(); }

    // The term the page data holds, when it holds a text.
    std::optional<std::string> searchTerm() const;
    // The title's text without white space at its ends: the term the search opens with.
    std::optional<std::string> searchAgainTerm() const;

private:
    void searchAgain();

    std::optional<std::string> listPageTitle_;
    std::shared_ptr<platform::Button> textSearchButton_;
    std::shared_ptr<platform::Button> magnifyingGlassButton_;
    std::shared_ptr<platform::BarButtonItem> magnifyingGlassBarButtonItem_;
};
