/*
 * Checks what the search button in a text search page's title bar says, and which term a new
 * search starts from. Pages are built from a request, optionally given a search term as page data,
 * then loaded through view() and told that the page was updated. That last call is when a list
 * page takes its title, so the order of these steps matters.
 */
#include "Classes/pages/VQUSearchTextPageViewController.h"

#include "Classes/cards/VQUPageRequest.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// build() returns a more general pointer; the static cast relies on it having made this page
// class.
std::shared_ptr<VQUSearchTextPageViewController> searchTextPage(std::optional<std::string> listTitle) {
    VQUPageRequest request;
    request.templatePath = "";
    request.title = std::move(listTitle);
    return std::static_pointer_cast<VQUSearchTextPageViewController>(VQUSearchTextPageViewController::build(request));
}

} // namespace

TEST(VQUSearchTextPageViewControllerTest, TheTermStaysTheTitleAndAListPageTakesItsTitle) {
    TestEnvironment env;
    auto results = searchTextPage(std::string("Charts"));
    // Given before view(), so the term is already known when the page loads. It wins over the list
    // title "Charts".
    results->setPageData(std::string("  harbour lights \n"), VQUSearchTextPageViewController::textSearchTermKey());
    results->view();
    EXPECT_EQ(results->navigationItem().titleView, results->textSearchButton());
    EXPECT_EQ(results->navigationItem().rightBarButtonItem, results->magnifyingGlassBarButtonItem());
    results->cardPageControllerDidUpdatePage();
    // The button keeps the spaces and line break as typed; only the term for the next search is
    // trimmed.
    EXPECT_EQ(results->textSearchButton()->titleForState(ControlStateNormal), "  harbour lights \n");
    EXPECT_EQ(results->searchAgainTerm(), "harbour lights") << "the search opens with the trimmed term";

    auto list = searchTextPage(std::string("Top songs"));
    list->view();
    EXPECT_FALSE(list->textSearchButton()->titleForState(ControlStateNormal).has_value()) << "empty before the update";
    list->cardPageControllerDidUpdatePage();
    EXPECT_EQ(list->textSearchButton()->titleForState(ControlStateNormal), "Top songs");

    auto number = searchTextPage(std::string("Top songs"));
    // A term that is not a string gives neither a title nor a search term, and it also keeps the
    // list title "Top songs" from being used instead.
    number->setPageData(Value(std::int64_t(5)), VQUSearchTextPageViewController::textSearchTermKey());
    number->view();
    number->cardPageControllerDidUpdatePage();
    EXPECT_FALSE(number->textSearchButton()->titleForState(ControlStateNormal).has_value());
    EXPECT_FALSE(number->searchAgainTerm());
}
