/*
 * Finds the artist behind a biography card, supplies the biography as quoted text, opens the full
 * page and builds that page's HTML. biographyHTMLForArtist fills the "artist" template, taking the
 * dates and the list of bands or members from two local helpers that return ready markup. The
 * card's own methods get their artist through artist().
 */
#include "Classes/cardkinds/pages/VQUArtistBioCardController.h"

#include "library/VQFoundation/NSString+VQF.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUItemTextHTML.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/NavigationController.h"

#include <cstring>

namespace {

constexpr std::size_t kVisiblePeople = 5;

// Puts the number into the localised text by hand: the first placeholder kind found is replaced,
// once. With "%ld years" and 42 the result is "42 years"; a text with no placeholder comes back
// unchanged.
std::string ageFormat(std::int64_t age) {
    std::string format = age == 1 ? VQULocalizedString::relativeDurationYearsSingularLongStringKey()
                                  : VQULocalizedString::relativeDurationYearsPluralLongStringKey();
    for (const char* slot : {"%ld", "%d", "%@"})
        if (auto at = format.find(slot); at != std::string::npos)
            return format.replace(at, std::strlen(slot), std::to_string(age));
    return format;
}

// Labels depend on whether the artist is a group: formed and disbanded, or born and died.
std::string datesBlock(const PeravoArtist& artist) {
    using H = VQUItemTextHTML;
    const bool group = artist.isaGroup();
    const std::string startLabel = H::escapedText(group ? VQULocalizedString::artistBandFormedLabelStringKey()
                                                        : VQULocalizedString::artistBornDateLabelStringKey());
    const std::string endLabel = H::escapedText(group ? VQULocalizedString::artistBandDisbandedLabelStringKey()
                                                      : VQULocalizedString::artistDiedDateLabelStringKey());
    // An age below 1 leaves the brackets out altogether.
    const std::string age = artist.age() < 1 ? std::string() : "(" + H::escapedText(ageFormat(artist.age())) + ")";
    const std::string start = H::escapedText(artist.startDate().value_or(""));
    const std::string end = H::escapedText(artist.endDate().value_or(""));
    // The raw dates decide which lines appear, while the formatted dates supply the words.
    const bool hasStart = hasText_vqf(artist.startDateRaw()), hasEnd = hasText_vqf(artist.endDateRaw());
    // The age follows the end date when both dates are there and the start date when it stands
    // alone. An end date by itself gets no age.
    if (hasStart && hasEnd) return startLabel + " " + start + "<br/>" + endLabel + " " + end + " " + age;
    if (hasStart) return startLabel + " " + start + " " + age;
    if (hasEnd) return endLabel + " " + end;
    return {};
}

std::string peopleBlock(const PeravoArtist& artist) {
    using H = VQUItemTextHTML;
    std::vector<std::shared_ptr<PeravoItem>> people;
    // Bands take precedence: members are listed only when there are no bands, and the two are not
    // mixed.
    if (artist.bands() && !artist.bands()->array().empty())
        people = artist.bands()->array();
    else if (artist.members() && !artist.members()->array().empty())
        people = artist.members()->array();
    std::string visible, hidden;
    // Six people are all shown, so the "view all" link does not appear for the sake of one name.
    // With seven, five are visible and two hidden.
    const std::size_t shown = people.size() == kVisiblePeople + 1 ? people.size() : kVisiblePeople;
    std::size_t index = 0;
    for (const auto& item : people) {
        auto person = std::dynamic_pointer_cast<PeravoArtist>(item);
        // Entries that are not artists are skipped before index moves, so they use up no visible
        // place.
        if (!person) continue;
        std::string parameters;
        // The ampersand is written as an entity because the address sits inside an HTML attribute.
        // Name and image are added only when known.
        if (person->name()) parameters += "&amp;artist_name=" + H::percentEncoded(*person->name());
        if (person->primaryImage()) parameters += "&amp;image_url=" + H::percentEncoded(*person->primaryImage());
        const std::string line = "<a href='?ar=" + H::percentEncoded(person->artistId().value_or("")) + parameters + "'>" +
                                 H::escapedText(person->name().value_or("")) + "</a><br/>";
        (index++ < shown ? visible : hidden) += line;
    }
    // With nothing hidden, the wrapper and its link are left out. Otherwise the element ids and
    // the seeMore() call must match the script of the page that shows this.
    if (hidden.empty()) return visible;
    return visible + "<span id='invisibleMembers' style='display: none;'>" + hidden + "</span>" +
           "<a id='seeMore' href='#' onclick='return seeMore();'>" + H::escapedText(VQULocalizedString::cardItemsViewAll()) +
           "...</a>";
}

} // namespace

void VQUArtistBioCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            return std::make_shared<VQUArtistBioCardController>(content);
        });
}

std::string VQUArtistBioCardController::biographyHTMLForArtist(const PeravoArtist& artist, bool makeArtistNameTappable) {
    using H = VQUItemTextHTML;
    const std::string name = H::escapedText(artist.name().value_or(""));
    const std::string namePart =
        makeArtistNameTappable ? "<a href=\"?ar=" + H::percentEncoded(artist.artistId().value_or("")) + "\">" + name + "</a>"
                               : name;
    // Prefers the short-link text and falls back to the plain biography when that is unset.
    const auto text = artist.biographyShortLinks() ? artist.biographyShortLinks() : artist.biography();
    // The order here is the order of the template's slots: name, birth place, dates, people,
    // biography. The two blocks are already markup and must not be escaped again.
    const std::string html = H::filledTemplate(H::templateNamed("artist"),
                                               {namePart, H::escapedText(artist.startLocation().value_or("")), datesBlock(artist),
                                                peopleBlock(artist), H::withParagraphClass(text.value_or(""), "biography")});
    return H::withOwnLinks(html);
}

std::shared_ptr<PeravoArtist> VQUArtistBioCardController::artist() const {
    const auto content = contentDataSource();
    // The cast gives null when the item in context is not an artist, and callers check for that.
    return content ? std::dynamic_pointer_cast<PeravoArtist>(content->artistInContext(nullptr)) : nullptr;
}

std::optional<std::string> VQUArtistBioCardController::quotedText() const {
    const auto a = artist();
    return a ? a->biography() : std::nullopt;
}

void VQUArtistBioCardController::showWholeText() {
    const auto a = artist();
    // This tests the short-link text, whereas quotedText uses the plain biography, so a card can
    // show a quote and yet open nothing.
    if (!a || !hasText_vqf(a->biographyShortLinks())) return;
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("biography_page", {});
    if (!page) return;
    // The artist is handed over before the push, so the page has its item when it appears.
    if (const auto& setItem = VQUItemCardHooks::current().setReviewPageItem) setItem(page, a);
    setLogGAEventPageIdentity(*page, std::string("artistBiography"));
    // The log id and its type come from the card's own logging methods, not from the artist.
    setLogPageItemID(*page, logGAEventItemID());
    setLogPageItemIDType(*page, logGAEventItemIDType());
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
