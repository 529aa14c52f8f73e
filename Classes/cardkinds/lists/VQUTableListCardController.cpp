/*
 * Drives a list card directly from a table's callbacks, using one configuration and one flat array
 * of objects. The configure method lets configureListCardController fill the configuration, which
 * the callbacks read for row class, height, separators, row limit and log names, so it belongs
 * before the table asks. A new data list is unpacked into the array that rows, logging and taps
 * then index. Taps on a row open that item's page, while a title tap usually hands the whole array
 * to a full list page.
 */
#include "Classes/cardkinds/lists/VQUTableListCardController.h"

#include "library/VQFoundation/NSString+VQF.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/NavigationController.h"

VQUTableListCardController::VQUTableListCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

void VQUTableListCardController::configure() { configureListCardController(configuration_); }

void VQUTableListCardController::setDataObjectList(std::shared_ptr<VQFDataObjectList> list) {
    dataObjectList_ = std::move(list);
    // Cleared before the null check, so a null list empties the card instead of leaving the old
    // rows.
    items_.clear();
    if (!dataObjectList_) return;
    const auto& objects = dataObjectList_->dataObjects();
    // The objects come either as a plain array or wrapped in a PeravoItemList. A null wrapper, or
    // content of another type, leaves the card without rows.
    if (const auto* array = std::get_if<Items>(&objects))
        items_ = *array;
    else if (const auto* itemList = std::get_if<std::shared_ptr<PeravoItemList>>(&objects); itemList && *itemList)
        items_.assign((*itemList)->array().begin(), (*itemList)->array().end());
}

std::shared_ptr<PeravoItem> VQUTableListCardController::itemAt(long index) const {
    if (index < 0 || index >= static_cast<long>(items_.size())) return nullptr;
    // Null also for an object that is not a PeravoItem. Such an object still takes up a row, so
    // callers have to check the result even for a valid index.
    return std::dynamic_pointer_cast<PeravoItem>(items_[static_cast<std::size_t>(index)]);
}

long VQUTableListCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                    const VQFCardIdentifierPtr&) {
    const auto count = static_cast<long>(items_.size());
    const auto cap = static_cast<long>(configuration_.maximumVisibleItems);
    // A limit of 0 means no limit. With 10 items, a limit of 3 gives 3 rows and 0 gives 10; with 2
    // items a limit of 3 gives 2.
    return cap == 0 ? count : std::min(cap, count);
}

const VQUCardRowClass* VQUTableListCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                      const VQFCardRowIdentifierPtr&,
                                                                                      const VQFCardIdentifierPtr&) {
    return configuration_.cardRowClass;
}

std::optional<std::string> VQUTableListCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(
    VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    // Derived from the class name, so rows of one class share an identifier: a class named "X"
    // gives "XIdentifier".
    if (!configuration_.cardRowClass) return std::nullopt;
    return configuration_.cardRowClass->name + "Identifier";
}

std::optional<double> VQUTableListCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double,
                                                                                     Card) {
    return configuration_.rowHeight;
}

bool VQUTableListCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    const auto& content = contentDataSource();
    title.setTitleText(content ? content->title().value_or("") : "");
    title.setSubtitleText(content ? content->subtitle().value_or("") : "");
    if (shouldShowAll()) title.setAccessoryType(1);
    return true;
}

bool VQUTableListCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                        VQUCardRowSeparatorConfiguration& separator, long,
                                                                        long row, Row, Card) {
    separator.separatorStyle = configuration_.separatorStyle;
    const bool titled = contentDataSource() && hasText_vqf(contentDataSource()->title());
    // The first row of an untitled card has nothing above it to be separated from, so it gets the
    // style but neither colour nor inset. With a title, row 0 is treated like the rest.
    if (configuration_.separatorStyle != 0 && (row != 0 || titled)) {
        separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
        separator.separatorInset = configuration_.separatorInset;
    }
    return true;
}

bool VQUTableListCardController::cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&,
                                                                               VQUCardRowSeparatorConfiguration& separator,
                                                                               Card) {
    separator.separatorStyle = configuration_.separatorStyle;
    if (configuration_.separatorStyle != 0) {
        separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
        separator.separatorInset = configuration_.separatorInset;
    }
    return true;
}

bool VQUTableListCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long index, Row, Card) {
    // An index past the array, for instance after the list has shrunk, leaves the row unprepared
    // but is still reported as handled.
    if (index >= 0 && index < static_cast<long>(items_.size()))
        prepareCardRow(row, index, items_[static_cast<std::size_t>(index)]);
    return true;
}

std::optional<bool> VQUTableListCardController::cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) {
    return shouldShowAll();
}

void VQUTableListCardController::cardTitleWillAppear() {
    VQUCardController::cardTitleWillAppear();
    // A card with a single item logs its title as that item, at index 0. With none or several, the
    // title is logged under its own row name, if one is configured.
    if (items_.size() == 1) {
        auto item = itemAt(0);
        logInternalRowItemDisplayWithType(configuration_.itemRowName, item ? itemIDForItem(*item) : std::nullopt, 0);
    } else if (configuration_.titleRowName) {
        logInternalRowItemDisplayWithType(configuration_.titleRowName);
    }
}

bool VQUTableListCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    // For this card name the title stands for the first item: the tap is logged as a tap on row 0
    // and opens that item's page instead of the full list.
    if (configuration_.cardName == "singleArtist") {
        auto item = itemAt(0);
        logInternalRowItemTapWithType(configuration_.itemRowName, configuration_.fullListPageManagerPageName, 0);
        logTagTap(item);
        if (item) VQUCardPageHooks::pushViewControllerForPeravoItem(item);
        return true;
    }
    if (configuration_.titleRowName)
        logInternalRowItemTapWithType(configuration_.titleRowName, configuration_.fullListPageManagerPageName);
    showAllList();
    return true;
}

void VQUTableListCardController::showAllList() {
    if (!configuration_.fullListPageManagerPageName) return;
    // No page for the name: nothing opens.
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(
        *configuration_.fullListPageManagerPageName, configuration_.fullListPageManagerPageParameters);
    auto listPage = std::dynamic_pointer_cast<VQUPageViewController>(page);
    if (!listPage) return;
    // Built from the whole array, not from the rows shown, so a card limited to 3 of 10 items
    // still passes on all 10. Objects that are not PeravoItems are left out.
    std::vector<std::shared_ptr<PeravoItem>> all;
    for (const auto& object : items_)
        if (auto item = std::dynamic_pointer_cast<PeravoItem>(object)) all.push_back(std::move(item));
    listPage->setPageData(std::static_pointer_cast<platform::Archivable>(PeravoItemList::initWithArray(std::move(all))),
                          "detail_list");
    for (const auto& [key, value] : configuration_.dataForFullListPage) listPage->setPageData(value, key);
    if (auto navigation = navigationController()) navigation->pushViewController(listPage, true);
}

bool VQUTableListCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long index, Row, Card) {
    if (index < 0 || index >= static_cast<long>(items_.size())) return true;
    auto item = itemAt(index);
    logInternalRowItemDisplayWithType(configuration_.itemRowName, item ? itemIDForItem(*item) : std::nullopt, index);
    logTagDisplay(item);
    // Receives the stored object itself, so a subclass also hears of rows whose object is not a
    // PeravoItem.
    willDisplayRowAtIndex(index, items_[static_cast<std::size_t>(index)]);
    return true;
}

bool VQUTableListCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long index, Row,
                                                                        Card card) {
    if (index < 0 || index >= static_cast<long>(items_.size())) return true;
    auto item = itemAt(index);
    logInternalRowItemTapWithType(configuration_.itemRowName, configuration_.fullListPageManagerPageName, index);
    logTagTap(item);
    table.deselectCardRowAtIndexPath({section, index}, card, true);
    // The tap is logged and the row deselected before this, so both happen even when the object
    // has no page to open.
    if (item) VQUCardPageHooks::pushViewControllerForPeravoItem(item);
    return true;
}
