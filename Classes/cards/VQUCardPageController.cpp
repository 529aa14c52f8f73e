/*
 * Turns page data into an ordered list of card containers and keeps a card table in step with it.
 * Pages are parsed under tickets, applied in ticket order, and matched against the containers
 * already held, so that a card with the same name and the same content or type keeps its
 * controller. A first page fills the list directly; later ones go into an existing table in two
 * batches, after which the cards are started. The table comes back with card identifiers, whose
 * index is looked up in containers_. The object must be owned by a shared_ptr, as its blocks keep
 * it alive through shared_from_this.
 */
#include "Classes/cards/VQUCardPageController.h"

#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/foundation/DispatchQueue.h"

#include <algorithm>
#include <map>

namespace {

// The test for the last card comes first, so a single card counts as last, not first: index 0 with
// last 0 gives 2. Three cards get 0, 1 and 2.
unsigned long cardPositionAt(long index, long last) { return index == last ? 2 : (index != 0 ? 1 : 0); }

// The end is excluded: sectionRange(2, 5) gives 2, 3, 4, and equal bounds give an empty list, so
// callers need no check of their own for nothing to insert or delete.
std::vector<long> sectionRange(long from, long to) {
    std::vector<long> out;
    for (long i = from; i < to; ++i) out.push_back(i);
    return out;
}

} // namespace

// The table is not made here: it needs weak_from_this, which is empty until a shared_ptr owns the
// object. The descriptor built here is the template that createCardSpecificAppearanceDescriptor
// copies for a card.
VQUCardPageController::VQUCardPageController(std::weak_ptr<VQUCardPageControllerDelegate> delegate)
    : delegate_(std::move(delegate)), pageOptions_(std::make_shared<VQFPageOptions>()),
      defaultAppearanceDescriptor_(std::make_shared<VQUCardAppearanceDescriptor>()) {
    defaultAppearanceDescriptor_->setBackgroundColorWithHexString(
        VQUIAppearanceFactory::cardSystemColorHexCardBackgroundTranslucent());
    defaultAppearanceDescriptor_->setBorderWidth(0);
    defaultAppearanceDescriptor_->setCornerRadius(2.0);
    defaultAppearanceDescriptor_->setGapFromLeftEdge(6.0);
    defaultAppearanceDescriptor_->setGapFromRightEdge(6.0);
}

// Cards may outlive this object through other owners, so they are stopped and lose their link to
// it here. Nothing on this path may call shared_from_this, which throws once destruction has
// begun.
VQUCardPageController::~VQUCardPageController() {
    for (const auto& container : containers_) properlyStopCardController(*container);
}

// Parsing and applying.

void VQUCardPageController::updateWithPageXMLData(const platform::Data& data) {
    // The ticket counters and the map of parsed pages have no lock; they rely on being used from
    // one sequence.
    sequence_.checkCalledOnValidSequence();
    // Empty data returns before a ticket is taken. A ticket without a parse behind it would block
    // the pages after it for good.
    if (data.empty()) return;
    ++pendingParses_;
    parse(data, parsesStarted_++, true);
}

// The ticket fixes the page's turn. A new page takes the next number, while a page that has to be
// read again reuses its old one.
void VQUCardPageController::parse(platform::Data data, std::uint64_t ticket, bool keepingShownCards) {
    auto page = VQFPageContentDataSource::initWithXMLData(std::move(data));
    // A refresh mostly brings the cards shown: those of the same bytes are kept, not made again.
    if (keepingShownCards) page->setShownPage(pageContentDataSource_);
    // The parse keeps this controller and the page alive until it is applied.
    auto self = shared_from_this();
    // The completion is delivered on the main queue, so parses may finish in another order than
    // they started without touching this state from elsewhere.
    page->parsePageWithCompletionHandler(
        [self, page, ticket](bool ok, const std::optional<platform::Error>&) {
            // A failed parse is stored as well, with its flag set. Otherwise its ticket would
            // never turn up and later pages would wait forever.
            self->parsedOutOfOrder_[ticket] = {page, !ok};
            self->applyParsedPagesInOrder();
        },
        platform::DispatchQueue::main());
}

// Applies pages as long as the next ticket is at hand. If parsesApplied_ is 2 and ticket 3
// finishes first, nothing is found and the loop ends; once ticket 2 arrives, both 2 and 3 are
// applied in one run.
void VQUCardPageController::applyParsedPagesInOrder() {
    sequence_.checkCalledOnValidSequence();
    for (auto next = parsedOutOfOrder_.find(parsesApplied_); next != parsedOutOfOrder_.end();
         next = parsedOutOfOrder_.find(parsesApplied_)) {
        // Page and flag are taken out before the erase, which invalidates the iterator.
        auto page = std::move(next->second.first);
        const bool failed = next->second.second;
        parsedOutOfOrder_.erase(next);
        // The page was parsed against the cards shown at that time, and an earlier ticket may have
        // replaced them since. The takeover is therefore tried now, when the page's turn has come.
        if (const platform::Data* bytes = page->xmlData(); bytes && !page->takeOverShownCards(pageContentDataSource_.get())) {
            // The cards it meant to keep are no longer shown as they were read: it is read again
            // whole, and applied in its turn.
            parse(*bytes, parsesApplied_, false);
            // parsesApplied_ and pendingParses_ stay as they are, so the page still counts as
            // pending and later tickets wait until the second reading arrives.
            return;
        }
        // The result and both counters are up to date before the delegate is called, so a delegate
        // that asks for another update from its callback meets a consistent state.
        lastParseFailed_ = failed;
        ++parsesApplied_;
        --pendingParses_;
        auto delegate = this->delegate();
        // Without a delegate the page is dropped, but its ticket has been used up, so the
        // following pages still get their turn.
        if (!delegate) continue;
        delegate->cardPageControllerDidFinishParsingPageData(*this);
        updatePageDataSourceWithPageDataSource(page);
    }
}

// Builds the new container list from the page's card specifiers, reusing containers where it can,
// stops those left over and hands the list to updateTable.
void VQUCardPageController::updatePageDataSourceWithPageDataSource(const std::shared_ptr<VQFPageContentDataSource>& page) {
    sequence_.checkCalledOnValidSequence();
    // The old page is kept until the end of the method, because the comparison of card contents
    // further down still reads from it.
    const auto previousPage = std::exchange(pageContentDataSource_, page);
    const auto specifiers = page ? page->cardSpecifiers() : std::vector<std::shared_ptr<VQFCardSpecifier>>{};
    // A page without cards replaces the data source but leaves the containers and the table as
    // they are. The delegate still gets both calls, and is fetched anew for the second because it
    // may go away during the first.
    if (specifiers.empty()) {
        if (auto d = delegate()) d->cardPageControllerWillUpdatePage(*this);
        if (auto d = delegate()) d->cardPageControllerDidUpdatePage(*this);
        return;
    }
    // While this is set, didEndDisplaying and cardTableViewDidFinishLoading do nothing. With no
    // cards held it stays false, so a first set of cards can be started by
    // cardTableViewDidFinishLoading.
    willLoadNewSetOfCards_ = !containers_.empty();
    if (auto d = delegate()) d->cardPageControllerWillUpdatePage(*this);

    // By name, in name order: the cards left over stop in that order.
    std::map<std::string, std::vector<VQUCardControllerContainerPtr>> byName;
    // Cards without a name can't be matched with the new page, so their containers are stopped and
    // new ones are made.
    std::vector<VQUCardControllerContainerPtr> toStop;
    for (const auto& container : containers_) {
        const auto& content = container->cardController->contentDataSource();
        const std::optional<std::string>* name = content ? &content->cardName() : nullptr;
        if (name && *name && !(*name)->empty())
            byName[**name].push_back(container);
        else
            toStop.push_back(container);
    }

    // A refresh mostly brings the cards it had: those read from the same bytes show as before.
    const bool pageReadsAsBefore = previousPage && previousPage != page && page->readsAsBeforeOutsideCards(*previousPage);
    std::vector<VQUCardControllerContainerPtr> newContainers;
    newContainers.reserve(specifiers.size());
    const long last = long(specifiers.size()) - 1;
    for (long j = 0; j <= last; ++j) {
        const auto& specifier = *specifiers[std::size_t(j)];
        const auto& content = specifier.contentDataSource;
        VQUCardControllerContainerPtr kept;
        const std::optional<std::string>* name = content ? &content->cardName() : nullptr;
        if (name && *name && !(*name)->empty()) {
            // Several cards may share a name, hence a list for each. A match is removed from its
            // list, so one container can't serve two new cards.
            auto found = byName.find(**name);
            if (found != byName.end()) {
                auto& list = found->second;
                // A card kept from the page shown stays with its own controller.
                auto same = std::find_if(list.begin(), list.end(), [&](const VQUCardControllerContainerPtr& c) {
                    return c->cardController->contentDataSource() == content;
                });
                if (same == list.end())
                    same = std::find_if(list.begin(), list.end(), [&](const VQUCardControllerContainerPtr& c) {
                        // The fallback keeps a controller for changed content of the same type. If
                        // the name matches but the type differs, the old container stays in byName
                        // and is stopped, and a new one is made.
                        return c->cardController->contentDataSource()->cardType() == specifier.cardType;
                    });
                if (same != list.end()) {
                    kept = std::move(*same);
                    list.erase(same);
                    if (list.empty()) byName.erase(found);
                }
            }
        }
        if (kept) {
            auto& controller = *kept->cardController;
            // The old content must be compared before setCardContentDataSource puts the new one in
            // its place.
            const auto& before = controller.contentDataSource();
            // A card kept from the page shown was checked as it was taken over.
            const bool sameContent =
                content && before &&
                (content == before ? previousPage != page
                                   : pageReadsAsBefore && page->cardReadsAsBefore(*content, *previousPage, *before));
            // This reads cardPosition() before the new position is set below. A card that was last
            // of three (2) and is now in the middle of four (1) does not count as unchanged, even
            // with the same content.
            kept->readsAsBefore =
                sameContent && controller.rowsFollowContent() && controller.cardPosition() == cardPositionAt(j, last);
            controller.setCardIdentifier(VQFCardIdentifier::initWithCardID(j));
            controller.setCardContentDataSource(content);
            // The descriptor is built again from the default, so nothing of the previous content's
            // appearance carries over before the controller customizes it.
            kept->appearanceDescriptor = createCardSpecificAppearanceDescriptor(content.get());
            controller.customizeAppearanceDescriptor(*kept->appearanceDescriptor);
        } else {
            kept = makeContainer(content, specifier.cardType, j);
            // A card that can't be made is left out, and the rest of the page still loads.
            if (!kept) continue;
        }
        kept->cardController->setCardPosition(cardPositionAt(j, last));
        newContainers.push_back(std::move(kept));
    }
    // What is still in byName found no counterpart in the new page.
    for (auto& [name, list] : byName) toStop.insert(toStop.end(), list.begin(), list.end());
    for (const auto& container : toStop) properlyStopCardController(*container);
    updateTable(std::move(newContainers));
}

// Makes the controller for a content, wires it up and wraps it in a container. The result is null
// if the type has no registered maker, the content is missing, the maker gives nothing or the
// controller declines to be presented; callers then skip the card.
VQUCardControllerContainerPtr VQUCardPageController::makeContainer(const std::shared_ptr<VQFCardContentDataSource>& content,
                                                                   VQFCardType type, long identifierSeed) {
    auto make = VQUCardControllerRegistry::cardControllerClassWithCardType(type);
    if (!make || !content) return nullptr;
    auto controller = make(content);
    if (!controller) return nullptr;
    // The controller hears of the page's shared objects through its content.
    content->setDelegate(controller);
    // The owner is passed as a weak pointer, so that cards don't keep the page controller alive in
    // a cycle.
    controller->setOwnerCardPageController(weak_from_this());
    controller->setCardIdentifier(VQFCardIdentifier::initWithCardID(identifierSeed));
    // This is asked after content delegate, owner and identifier are set, so the controller can
    // use them to decide.
    if (!controller->canBePresented()) return nullptr;
    auto container = std::make_shared<VQUCardControllerContainer>();
    container->appearanceDescriptor = createCardSpecificAppearanceDescriptor(content.get());
    controller->customizeAppearanceDescriptor(*container->appearanceDescriptor);
    // The data source is fetched once and kept in the container. It has to be read before the
    // controller is moved away on the next line.
    container->dataSource = controller->cardDataSource();
    container->cardController = std::move(controller);
    return container;
}

// Delegate and data source are attached before the owner hears of the table, so the table can
// already put its questions here when it is handed over.
void VQUCardPageController::createCardTableView() {
    cardTableView_ = VQUCardTableView::initWithFrame({0, 0, 320, 200});
    cardTableView_->setDelegate(weak_from_this());
    cardTableView_->setDataSource(weak_from_this());
    if (auto d = delegate()) d->cardPageControllerCreatedCardTableView(*this, cardTableView_);
}

// The block has nothing to run; what counts is the shared pointer it holds for one second.
void VQUCardPageController::holdAfterBatches() {
    // The controller stays until its last batch has long completed.
    platform::DispatchQueue::main()->after(1.0, [self = shared_from_this()] {});
}

// Brings the table from the old list to the new one. The first batch leaves just the leading
// containers both lists share, the second adds the rest, and its completion starts the cards.
void VQUCardPageController::updateTable(std::vector<VQUCardControllerContainerPtr> newContainers) {
    // With no table there are no sections to edit: the list is set first, so the new table finds
    // its cards, and no batch is needed.
    if (!cardTableView_) {
        containers_ = std::move(newContainers);
        cardControllersInOrder_.clear();
        createCardTableView();
        if (auto d = delegate()) d->cardPageControllerDidUpdatePage(*this);
        return;
    }
    // k is the length of the common start, compared by container object and not by content. Old A
    // B C and new A B D E give k = 2: the first batch leaves A B, the second inserts sections 2
    // and 3.
    std::size_t k = 0;
    while (k < containers_.size() && k < newContainers.size() && containers_[k] == newContainers[k]) ++k;
    const long oldCount = long(containers_.size());
    auto self = shared_from_this();
    auto table = cardTableView_;
    // Both batches are counted up front. The second is requested in the completion of the first,
    // and the count must not fall to zero in between.
    pendingBatches_ += 2;
    table->performBatchUpdatesWithDuration(
        0, nullptr,
        [self, table, k, oldCount, newContainers] {
            auto& inner = *table->tableView();
            // With nothing in common the old sections go without an animation. Otherwise they fade
            // out while the shared ones are put back in the same batch.
            if (k == 0) {
                self->containers_.clear();
                self->cardControllersInOrder_.clear();
                (void)inner.deleteSections(sectionRange(0, oldCount), platform::TableViewRowAnimation::None);
            } else {
                // The list changes inside the update block together with the sections, so lookups
                // by index don't see the shorter list before the table is being edited.
                self->containers_.assign(newContainers.begin(), newContainers.begin() + long(k));
                self->cardControllersInOrder_.clear();
                (void)inner.deleteSections(sectionRange(0, oldCount), platform::TableViewRowAnimation::Fade);
                (void)inner.insertSections(sectionRange(0, long(k)), platform::TableViewRowAnimation::None);
            }
        },
        [self, table, k, newContainers] {
            --self->pendingBatches_;
            table->performBatchUpdatesIfChangedWithDuration(
                -1,
                // The whole set went in with the first batch and nothing came between: the table
                // already shows it.
                [self, k, newContainers] { return k < newContainers.size() || self->containers_ != newContainers; },
                [self, table, k, newContainers] {
                    self->containers_ = newContainers;
                    self->cardControllersInOrder_.clear();
                    if (k < newContainers.size())
                        (void)table->tableView()->insertSections(sectionRange(long(k), long(newContainers.size())),
                                                                 platform::TableViewRowAnimation::Fade);
                },
                [self] {
                    --self->pendingBatches_;
                    // The mark belongs to this refresh alone. Left set, it would tell the table at
                    // a later request that a card shows as before, although its data may have
                    // changed since.
                    for (const auto& container : self->containers_) container->readsAsBefore = false;
                    if (auto d = self->delegate()) d->cardPageControllerDidUpdatePage(*self);
                    // Kept cards have had their start message and are skipped, so this reaches the
                    // new ones. The delegate has been told of the update by then.
                    for (const auto& container : self->containers_) self->properlyStartCardController(*container);
                    // The flag is cleared after the cards are started; from here on,
                    // end-of-display messages reach them again.
                    self->willLoadNewSetOfCards_ = false;
                    self->holdAfterBatches();
                });
        });
}

// Start and stop.

void VQUCardPageController::properlyStartCardController(VQUCardControllerContainer& container) {
    // A container is started once. The mark is set before startCard, so a call that comes back
    // here from within startCard does nothing.
    if (container.hasReceivedStartMessage) return;
    container.hasReceivedStartMessage = true;
    container.cardController->startCard();
    container.cardController->setIsCardStarted(true);
}

void VQUCardPageController::properlyStopCardController(VQUCardControllerContainer& container) {
    auto& controller = *container.cardController;
    // A card that was never started gets no stop message, and one already stopped gets no second.
    // Either way it loses its owner and identifier below.
    if (container.hasReceivedStartMessage && !container.hasReceivedStopMessage) {
        container.hasReceivedStopMessage = true;
        controller.setIsCardStopped(true);
        controller.stopCard();
    }
    // The owner is cleared after stopCard, so the card can still reach the page controller while
    // it stops.
    controller.setOwnerCardPageController({});
    controller.setCardIdentifier(nullptr);
}

// Insertion.

void VQUCardPageController::insertCardsWithConfigurations(std::vector<VQUInsertCardConfig> configurations) {
    sequence_.checkCalledOnValidSequence();
    if (configurations.empty()) return;
    // With no table yet, the insertion starts from an empty list and an empty table, and the cards
    // then come in through the batch like later ones.
    if (!cardTableView_) {
        containers_.clear();
        cardControllersInOrder_.clear();
        createCardTableView();
    }
    // Lower indexes go in first, so each index is checked against the list as it has grown. With
    // two cards held, insertions at 3 and 2 are run as 2, then 3; in the order given, 3 would
    // exceed the size of 2 and be refused.
    std::stable_sort(
        configurations.begin(), configurations.end(),
        [](const VQUInsertCardConfig& a, const VQUInsertCardConfig& b) { return a.insertionIndex < b.insertionIndex; });
    auto self = shared_from_this();
    auto table = cardTableView_;
    // Shared between two blocks: the first records the indexes that were really inserted, the
    // second passes them to the table. Refused cards thus get no section.
    auto inserted = std::make_shared<std::vector<long>>();
    ++pendingBatches_;
    table->performBatchUpdatesWithDuration(
        -1,
        [self, configurations, inserted] {
            for (const auto& configuration : configurations)
                if (self->insertCard(configuration.cardTypeString, configuration.contentDataSource, configuration.insertionIndex))
                    inserted->push_back(long(configuration.insertionIndex));
        },
        [table, inserted] {
            if (!inserted->empty()) (void)table->tableView()->insertSections(*inserted, platform::TableViewRowAnimation::Fade);
        },
        [self] {
            --self->pendingBatches_;
            // Inserted cards are not started in this completion; that is left to
            // cardTableViewDidFinishLoading or to the next page update.
            self->holdAfterBatches();
        });
}

// Adds one card to the list and returns whether it did. The table is not touched here, so the
// caller must insert the matching section.
bool VQUCardPageController::insertCard(const std::string& cardTypeString,
                                       const std::shared_ptr<VQFCardContentDataSource>& content, unsigned long index) {
    // An index equal to the size is allowed and appends the card.
    if (index > containers_.size() || !content) return false;
    auto specifier = VQFPageContentDataSource::createCardSpecifierWithCardTypeString(cardTypeString, content);
    if (!specifier || !specifier->contentDataSource) return false;
    const auto& card = specifier->contentDataSource;
    card->setCardContentDataSourceCardTypeString(cardTypeString);
    const VQFCardType type = VQFPageContentDataSource::cardTypeWithCardTypeString(cardTypeString);
    card->setCardContentDataSourceCardType(type);
    card->setOwnerPageContentDataSource(pageContentDataSource_);
    auto container = makeContainer(card, type, long(index));
    // The list has not been changed up to this point, so a refused card leaves no trace in it.
    if (!container) return false;
    containers_.insert(containers_.begin() + long(index), container);
    cardControllersInOrder_.clear();
    // Every card keeps its place: the last one alone is last, also after an insertion at the end.
    const long last = long(containers_.size()) - 1;
    // An insertion can change the position of its neighbours. Appending C to A B, which held 0 and
    // 2, gives A 0, B 1 and C 2.
    for (long i = 0; i <= last; ++i) containers_[std::size_t(i)]->cardController->setCardPosition(cardPositionAt(i, last));
    return true;
}

// Lookups.

std::shared_ptr<VQUCardController> VQUCardPageController::cardControllerWithCardName(const std::string& name) const {
    for (const auto& container : containers_) {
        const auto& content = container->cardController->contentDataSource();
        // A card without a name never matches, as an empty optional is unequal to any string. If
        // names repeat, the first card in page order is returned.
        if (content && content->cardName() == name) return container->cardController;
    }
    return nullptr;
}

std::shared_ptr<VQUCardController> VQUCardPageController::cardControllerWithIndex(unsigned long index) const {
    // The index is unsigned, so a negative number converted to it becomes huge and ends in null.
    return index < containers_.size() ? containers_[index]->cardController : nullptr;
}

VQUCardAppearanceDescriptorPtr VQUCardPageController::cardAppearanceDescriptorForCardName(const std::string& name) const {
    for (const auto& container : containers_) {
        const auto& content = container->cardController->contentDataSource();
        if (content && content->cardName() == name) return container->appearanceDescriptor;
    }
    return nullptr;
}

VQUCardAppearanceDescriptorPtr VQUCardPageController::cardAppearanceDescriptorWithIndex(unsigned long index) const {
    return index < containers_.size() ? containers_[index]->appearanceDescriptor : nullptr;
}

VQUCardAppearanceDescriptorPtr
VQUCardPageController::createCardSpecificAppearanceDescriptor(const VQFCardContentDataSource* content) const {
    // Works on a copy, because changing the shared default would alter the look of cards made
    // later.
    auto descriptor = defaultAppearanceDescriptor_->copy();
    const auto appearance = content ? content->appearanceDataSource() : nullptr;
    if (!appearance) return descriptor;
    // A missing or empty colour keeps the default background.
    if (const auto& hex = appearance->cardBackgroundColorHexString(); hex && !hex->empty())
        descriptor->setBackgroundColorWithHexString(hex);
    // This style takes back the default corner radius and side gaps, so the card reaches both
    // edges, but it leaves the background colour chosen above.
    if (appearance->borderStyle() == VQFCardBorderStyleToEdge) {
        descriptor->setBorderWidth(0);
        descriptor->setStrokeBorder(false);
        descriptor->setCornerRadius(0);
        descriptor->setGapFromLeftEdge(0);
        descriptor->setGapFromRightEdge(0);
    }
    return descriptor;
}

VQFPageObject VQUCardPageController::pageSharedObjectForKey(const std::string& key) const {
    // Without a page the answer is an empty object, the same type a caller gets otherwise.
    return pageContentDataSource_ ? pageContentDataSource_->sharedObjectForKey(key) : VQFPageObject();
}

void VQUCardPageController::setPageSharedObject(VQFPageObject object, const std::string& key) {
    // Without a page there is nowhere to keep the object, and it is dropped silently.
    if (pageContentDataSource_) pageContentDataSource_->setSharedObject(std::move(object), key);
}

std::shared_ptr<VQFPageAttributes> VQUCardPageController::pageAttributes() const {
    return pageContentDataSource_ ? pageContentDataSource_->pageAttributes() : nullptr;
}

// Gives the card's index with earlier cards that show nothing left out. With card index 3 and card
// 1 empty, the result is 2. The card itself is not checked for being visible.
long VQUCardPageController::visibleIndexOfCardController(const VQUCardController& controller) {
    const auto& identifier = controller.cardIdentifier();
    if (!identifier) return kNotFound;
    const long n = identifier->cardIndex();
    if (n < 0 || n >= long(containers_.size())) return kNotFound;
    long index = n;
    for (long i = 0; i < n; ++i) {
        const auto& container = *containers_[std::size_t(i)];
        auto& card = *container.cardController;
        if (!card.canBePresented()) {
            --index;
            continue;
        }
        auto source = card.cardDataSource();
        // Without a table the earlier cards can't be asked for their rows and count as hidden, so
        // the result is then 0.
        if (!source || !cardTableView_) {
            --index;
            continue;
        }
        auto& table = *cardTableView_;
        const auto& id = card.cardIdentifier();
        // A title or sponsor section is enough to make a card count; its rows are then not asked
        // for.
        bool shows = source->cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(table, id) ||
                     source->cardTableViewShouldShowSponsorSectionForCardWithIdentifier(table, id);
        // A card that doesn't state its number of sections counts as having one. The list of types
        // may be shorter than that number; sections beyond it are asked about without a type.
        const long sections = source->cardTableViewNumberOfSectionsInCardWithIdentifier(table, id).value_or(1);
        const auto types = source->cardTableViewSectionTypesInCardWithIdentifier(table, id).value_or(std::vector<long>{});
        for (long s = 0; s < sections && !shows; ++s) {
            const std::optional<long> type = s < long(types.size()) ? std::optional<long>(types[std::size_t(s)]) : std::nullopt;
            shows = source->cardTableViewNumberOfRowsInSection(table, s, type, id) > 0;
        }
        if (!shows) --index;
    }
    return index;
}

void VQUCardPageController::noteViewControllerViewWillAppear(bool animated) {
    // cardControllers() returns a copy, so the loop stays valid even if a card changes the page's
    // list while it handles the message. The three methods below rely on the same.
    for (const auto& c : cardControllers()) c->viewControllerViewWillAppear(animated);
}
void VQUCardPageController::noteViewControllerViewDidAppear(bool animated) {
    for (const auto& c : cardControllers()) c->viewControllerViewDidAppear(animated);
}
void VQUCardPageController::noteViewControllerViewWillDisappear(bool animated) {
    for (const auto& c : cardControllers()) c->viewControllerViewWillDisappear(animated);
}
void VQUCardPageController::noteViewControllerViewDidDisappear(bool animated) {
    for (const auto& c : cardControllers()) c->viewControllerViewDidDisappear(animated);
}

// Requests of card controllers.

void VQUCardPageController::reloadCardDataWithCardIdentifier(const VQFCardIdentifierPtr& identifier,
                                                             std::function<void()> dataBlock) {
    // Without an identifier or a table the request is dropped, and dataBlock is not run either.
    if (!identifier || !cardTableView_) return;
    auto self = shared_from_this();
    cardTableView_->requestCardDataReload(identifier, [self, identifier, dataBlock = std::move(dataBlock)] {
        if (dataBlock) dataBlock();
        // The container is looked up when the block runs, since the list may have changed after
        // the request. Customizing comes after dataBlock, so the appearance can follow the new
        // data.
        if (auto container = self->containerAt(identifier))
            container->cardController->customizeAppearanceDescriptor(*container->appearanceDescriptor);
    });
}

// Works like reloadCardDataWithCardIdentifier, but asks the table for a reconfiguration and passes
// on an animation duration.
void VQUCardPageController::reconfigureCardWithCardIdentifier(const VQFCardIdentifierPtr& identifier,
                                                              std::function<void()> dataBlock, double animationDuration) {
    if (!identifier || !cardTableView_) return;
    auto self = shared_from_this();
    cardTableView_->requestCardReconfiguration(
        identifier,
        [self, identifier, dataBlock = std::move(dataBlock)] {
            if (dataBlock) dataBlock();
            if (auto container = self->containerAt(identifier))
                container->cardController->customizeAppearanceDescriptor(*container->appearanceDescriptor);
        },
        animationDuration);
}

std::shared_ptr<VQUCardRow> VQUCardPageController::visibleCardRowForIndexPath(const platform::IndexPath& path,
                                                                              const VQFCardIdentifierPtr& identifier) const {
    // Null when there is no table; the calls below likewise answer false or do nothing then.
    return cardTableView_ ? cardTableView_->rowForIndexPath(path, identifier) : nullptr;
}

bool VQUCardPageController::isCardVisible(const VQUCardController& controller) const {
    return cardTableView_ && cardTableView_->isCardVisible(controller.cardIdentifier());
}

void VQUCardPageController::scrollToCardRowAtIndexPath(const platform::IndexPath& path, const VQUCardController& controller) {
    if (cardTableView_) cardTableView_->scrollToCardRowAtIndexPath(path, controller.cardIdentifier());
}

void VQUCardPageController::highlightCardForCardIdentifier(const VQFCardIdentifierPtr& identifier, bool animated) {
    if (cardTableView_) cardTableView_->highlightCardForCardIdentifier(identifier, animated);
}

void VQUCardPageController::unhighlightCardForCardIdentifier(const VQFCardIdentifierPtr& identifier, bool animated) {
    if (cardTableView_) cardTableView_->unhighlightCardForCardIdentifier(identifier, animated);
}

std::shared_ptr<platform::ViewController> VQUCardPageController::presentingViewController() const {
    auto d = delegate();
    // The delegate takes a mutable controller while this method is const, hence the cast. Null
    // when the delegate is gone.
    return d ? d->cardPageControllerOwnerViewController(const_cast<VQUCardPageController&>(*this)) : nullptr;
}

std::shared_ptr<platform::NavigationController> VQUCardPageController::navigationController() const {
    auto d = delegate();
    return d ? d->cardPageControllerOwnerNavigationController(const_cast<VQUCardPageController&>(*this)) : nullptr;
}

std::vector<std::shared_ptr<VQUCardController>> VQUCardPageController::cardControllers() const {
    return currentCardControllers();
}

// Returns a cached list, rebuilt when it no longer matches containers_. The reference is good
// until the next rebuild; a caller that runs card code while looping should take the copy from
// cardControllers().
const std::vector<std::shared_ptr<VQUCardController>>& VQUCardPageController::currentCardControllers() const {
    // The form of std::equal with both ends also compares the lengths, so a list that merely
    // starts the same is not taken as current.
    const bool same =
        std::equal(containers_.begin(), containers_.end(), cardControllersInOrder_.begin(), cardControllersInOrder_.end(),
                   [](const VQUCardControllerContainerPtr& container, const std::shared_ptr<VQUCardController>& controller) {
                       return container->cardController == controller;
                   });
    if (!same) {
        cardControllersInOrder_.clear();
        cardControllersInOrder_.reserve(containers_.size());
        for (const auto& container : containers_) cardControllersInOrder_.push_back(container->cardController);
    }
    return cardControllersInOrder_;
}

// The card table.

VQUCardControllerContainerPtr VQUCardPageController::containerAt(const VQFCardIdentifierPtr& identifier) const {
    if (!identifier) return nullptr;
    const long index = identifier->cardIndex();
    return index >= 0 && index < long(containers_.size()) ? containers_[std::size_t(index)] : nullptr;
}

std::shared_ptr<VQUCardDataSource>
VQUCardPageController::cardTableViewDataSourceForCardWithCardIdentifier(VQUCardTableView&,
                                                                        const VQFCardIdentifierPtr& identifier) {
    auto container = containerAt(identifier);
    return container ? container->dataSource : nullptr;
}

VQFCardIdentifierPtr VQUCardPageController::cardTableViewCardIdentifierForCardAtIndex(VQUCardTableView&, long index) {
    return index >= 0 && index < long(containers_.size()) ? containers_[std::size_t(index)]->cardController->cardIdentifier()
                                                          : nullptr;
}

// True between the comparison in updatePageDataSourceWithPageDataSource and the end of that
// refresh, and just for cards found unchanged there. An unknown card answers false.
bool VQUCardPageController::cardTableViewCardShowsAsBefore(VQUCardTableView&, const VQFCardIdentifierPtr& identifier) {
    auto container = containerAt(identifier);
    return container && container->readsAsBefore;
}

VQUCardAppearanceDescriptorPtr
VQUCardPageController::cardTableViewAppearanceDescriptorForCardWithIdentifier(VQUCardTableView&,
                                                                              const VQFCardIdentifierPtr& identifier) {
    auto container = containerAt(identifier);
    return container ? container->appearanceDescriptor : nullptr;
}

std::shared_ptr<VQUCardBaseDelegate>
VQUCardPageController::cardTableViewDelegateForCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& identifier) {
    auto container = containerAt(identifier);
    // The controller itself serves as the card's delegate.
    return container ? container->cardController : nullptr;
}

void VQUCardPageController::cardTableViewDidFinishLoading(VQUCardTableView&) {
    // During a change of cards, the completion in updateTable starts them, after the delegate has
    // been told.
    if (willLoadNewSetOfCards_) return;
    // A copy is used, because startCard may lead to an insertion that changes containers_ during
    // the loop.
    const auto containers = containers_;
    for (const auto& container : containers) properlyStartCardController(*container);
}

// Shared by card, title and sponsorship row: state picks the field to track and message the
// controller method to call. State 1 means shown and 2 means gone; a repeated notice of the same
// kind is dropped, so the controller gets one message per change.
void VQUCardPageController::willDisplay(const VQFCardIdentifierPtr& identifier, unsigned long VQUCardControllerContainer::*state,
                                        void (VQUCardController::*message)()) {
    auto container = containerAt(identifier);
    if (!container || (*container).*state == 1) return;
    (*container).*state = 1;
    ((*container->cardController).*message)();
}

void VQUCardPageController::didEndDisplaying(const VQFCardIdentifierPtr& identifier,
                                             unsigned long VQUCardControllerContainer::*state,
                                             void (VQUCardController::*message)()) {
    // updateTable removes and reinserts the sections of cards it keeps. Ignoring the end of
    // display here leaves their state at 1, so willDisplay stays quiet as well and a kept card
    // isn't told that it vanished and came back.
    if (willLoadNewSetOfCards_) return;
    auto container = containerAt(identifier);
    if (!container || (*container).*state == 2) return;
    (*container).*state = 2;
    ((*container->cardController).*message)();
}

// Card, title and sponsorship row have separate states, as a title can scroll out of view while
// other rows of its card remain.
void VQUCardPageController::cardTableViewWillDisplayCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& id) {
    willDisplay(id, &VQUCardControllerContainer::cardDisplayState, &VQUCardController::cardWillAppear);
}
void VQUCardPageController::cardTableViewDidEndDisplayingCardWithCardIdentifier(VQUCardTableView&,
                                                                                const VQFCardIdentifierPtr& id) {
    didEndDisplaying(id, &VQUCardControllerContainer::cardDisplayState, &VQUCardController::cardDidDisappear);
}
void VQUCardPageController::cardTableViewWillDisplayCardTitleRowWithCardIdentifier(VQUCardTableView&,
                                                                                   const VQFCardIdentifierPtr& id) {
    willDisplay(id, &VQUCardControllerContainer::cardTitleDisplayState, &VQUCardController::cardTitleWillAppear);
}
void VQUCardPageController::cardTableViewDidEndDisplayingCardTitleRowWithCardIdentifier(VQUCardTableView&,
                                                                                        const VQFCardIdentifierPtr& id) {
    didEndDisplaying(id, &VQUCardControllerContainer::cardTitleDisplayState, &VQUCardController::cardTitleDidDisappear);
}
void VQUCardPageController::cardTableViewWillDisplaySponsorshipRowWithCardIdentifier(VQUCardTableView&,
                                                                                     const VQFCardIdentifierPtr& id) {
    willDisplay(id, &VQUCardControllerContainer::cardSponsorshipDisplayState, &VQUCardController::cardSponsorshipWillAppear);
}
void VQUCardPageController::cardTableViewDidEndDisplayingSponsorshipRowWithCardIdentifier(VQUCardTableView&,
                                                                                          const VQFCardIdentifierPtr& id) {
    didEndDisplaying(id, &VQUCardControllerContainer::cardSponsorshipDisplayState,
                     &VQUCardController::cardSponsorshipDidDisappear);
}

void VQUCardPageController::cardTableViewDidDetectTouchDown(VQUCardTableView&) {
    if (auto d = delegate()) d->cardPageControllerDidDetectTouchDown(*this);
}

// Without a delegate or a known card the answer is none. A delegate that gives no gap or a
// negative one yields -1.0, so -5 becomes -1.0 while 0 is passed on as a real gap.
std::optional<double> VQUCardPageController::cardTableViewGapAboveCard(VQUCardTableView&, const VQFCardIdentifierPtr& identifier,
                                                                       const std::vector<VQFCardIdentifierPtr>&) {
    auto d = delegate();
    auto container = containerAt(identifier);
    if (!d || !container) return std::nullopt;
    auto gap =
        d->cardPageControllerGapAboveCard(*this, *container->cardController, identifier->cardIndex(), currentCardControllers());
    if (!gap || *gap < 0) return -1.0;
    return gap;
}
