/*
 * Keeps a row of genre pills in step with the delegate's filter list. reloadData asks the delegate
 * for the count and sizes states_ to it; the collection then takes its item count from states_ and
 * asks the delegate for each title as it sizes and fills cells. A tap comes back through
 * didSelectItemAtIndexPath, which sets the flag and tells the delegate, while selections made by
 * code change flags and collection without a message. Until reloadData has run with a live
 * delegate, states_ is empty, the row has no items and the selecting methods do nothing.
 */
#include "Classes/mapscreens/VQUMapConfigurationGenreFiltersView.h"

#include "Classes/mapscreens/VQUMapConfigurationGenreFiltersViewCollectionViewCell.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/ui/Color.h"

#include <algorithm>

namespace {

using GenrePillCell = VQUMapConfigurationGenreFiltersViewCollectionViewCell;

// The bundle's pill image, else a rounded one drawn in its place.
std::shared_ptr<const platform::Image> genrePillImage(const char* name, const platform::ColorPtr& fill) {
    // A name the bundle lacks gives null, so the cells get a drawn pill instead of no background.
    if (auto image = platform::Image::imageNamed(name)) return image;
    return VQUIShapeGenerator::imageOfRectangleWithSize({24, 30}, VQURectCornerAllCorners, 4, fill);
}

} // namespace

std::shared_ptr<VQUMapConfigurationGenreFiltersView> VQUMapConfigurationGenreFiltersView::make(platform::Rect frame) {
    auto view = std::make_shared<VQUMapConfigurationGenreFiltersView>(frame);
    // The collection takes a shared pointer to the view as data source and delegate, and none
    // exists while the constructor runs. A view built by the constructor alone therefore has a
    // collection that is neither connected nor added as a subview.
    view->collectionView_->setDataSource(view);
    view->collectionView_->setDelegate(view);
    view->addSubview(view->collectionView_);
    return view;
}

VQUMapConfigurationGenreFiltersView::VQUMapConfigurationGenreFiltersView(platform::Rect frame) : platform::View(frame) {
    flowLayout_ = std::make_shared<platform::CollectionViewFlowLayout>();
    flowLayout_->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    flowLayout_->setSectionInset({5, 5, 5, 5});
    flowLayout_->setMinimumLineSpacing(2);
    collectionView_ = std::make_shared<platform::CollectionView>(bounds(), flowLayout_);
    collectionView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // This setting makes the collection drop the old pill when another is chosen; the flags in
    // states_ rely on it.
    collectionView_->setAllowsMultipleSelection(false);
    collectionView_->registerCellFactory(GenrePillCell::kReuseIdentifier,
                                         [](platform::Rect cellFrame) { return GenrePillCell::make(cellFrame); });
    setBackgroundColor(platform::Color::clearColor());
    collectionView_->setBackgroundColor(platform::Color::clearColor());
    // Both images are made once here and shared by the cells. The drawn fills are dark (0.25) for
    // an unselected pill and light (0.85) for a selected one, which suits the black text of a
    // highlighted cell.
    unselectedImage_ = genrePillImage(kUnselectedImageName, platform::Color::colorWithWhite(0.25, 1));
    selectedImage_ = genrePillImage(kSelectedImageName, platform::Color::colorWithWhite(0.85, 1));
}

void VQUMapConfigurationGenreFiltersView::reloadData() {
    auto delegate = delegate_.lock();
    if (delegate) {
        // A negative count is raised to 0, since the cast to an unsigned size below would turn -1
        // into a huge number of flags.
        const long count = std::max(0L, delegate->configurationGenreFiltersViewNumberOfGenreFilters(*this));
        // The collection forgets its selection on reload: so do the flags, and the owner selects
        // again by name (an index may now name another filter).
        states_.emplace(static_cast<std::size_t>(count), false);
    }
    // Runs after states_ has its new size, because the collection asks numberOfItemsInSection
    // again and that answers from states_.
    collectionView_->reloadData();
}

void VQUMapConfigurationGenreFiltersView::selectGenreFilterAtIndex(std::size_t index, bool animated) {
    if (!states_ || index >= states_->size()) return;
    // One pill at a time: the collection drops the one before.
    std::fill(states_->begin(), states_->end(), false);
    (*states_)[index] = true;
    collectionView_->selectItemAtIndexPath(platform::IndexPath::forItem(static_cast<long>(index), 0), animated);
}

void VQUMapConfigurationGenreFiltersView::deselectGenreFilterAtIndex(std::size_t index, bool animated) {
    if (!states_ || index >= states_->size()) return;
    (*states_)[index] = false;
    collectionView_->deselectItemAtIndexPath(platform::IndexPath::forItem(static_cast<long>(index), 0), animated);
}

// Sets the flag and, if the pill has a cell at the moment, its look. The collection's own
// selection is left as it is, so indicesForSelectedGenreFilters does not reflect this call. A pill
// without a cell takes the flag when cellForItemAtIndexPath fills one for it.
void VQUMapConfigurationGenreFiltersView::setGenreFilterAtIndex(std::size_t index, bool selected, bool) {
    if (!states_ || index >= states_->size()) return;
    (*states_)[index] = selected;
    if (auto cell = std::dynamic_pointer_cast<GenrePillCell>(
            collectionView_->cellForItemAtIndexPath(platform::IndexPath::forItem(static_cast<long>(index), 0))))
        cell->setSelected(selected);
}

std::vector<std::size_t> VQUMapConfigurationGenreFiltersView::indicesForSelectedGenreFilters() const {
    std::vector<std::size_t> indices;
    for (const auto& path : collectionView_->indexPathsForSelectedItems()) indices.push_back(static_cast<std::size_t>(path.row));
    return indices;
}

// Serves both the width and the text of a pill, so the two agree. Once the delegate is gone the
// title is empty.
std::string VQUMapConfigurationGenreFiltersView::titleAt(std::size_t index) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->configurationGenreFiltersTitleForGenreFilterAtIndex(*this, index) : std::string();
}

long VQUMapConfigurationGenreFiltersView::numberOfItemsInSection(platform::CollectionView&, long) {
    // Answers from the flags, not from the delegate, so that the collection's items and states_
    // stay the same length even if the delegate's list has changed since the last reloadData.
    return states_ ? static_cast<long>(states_->size()) : 0;
}

platform::CollectionViewCellPtr
VQUMapConfigurationGenreFiltersView::cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                            const platform::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<GenrePillCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(GenrePillCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto index = static_cast<std::size_t>(indexPath.row);
    cell->setGenreTitle(titleAt(index));
    cell->setHighlightedBackgroundImage(selectedImage_);
    cell->setBackgroundImage(unselectedImage_);
    // A reused cell may still carry another pill's selection, so the state is set in both
    // directions, and an index without a flag counts as unselected.
    cell->setSelected(states_ && index < states_->size() && (*states_)[index]);
    return cell;
}

std::optional<platform::Size> VQUMapConfigurationGenreFiltersView::sizeForItemAtIndexPath(platform::CollectionView&,
                                                                                          platform::CollectionViewFlowLayout&,
                                                                                          const platform::IndexPath& indexPath) {
    return GenrePillCell::sizeForGenreTitle(titleAt(static_cast<std::size_t>(indexPath.row)));
}

void VQUMapConfigurationGenreFiltersView::didSelectItemAtIndexPath(platform::CollectionView&,
                                                                   const platform::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    // An index past the flags stops here and the delegate does not hear of it.
    if (!states_ || index >= states_->size()) return;
    (*states_)[index] = true;
    // Sent after the flag is set, so a delegate that reads filtersSelectionStatesArray sees the
    // new choice.
    if (auto delegate = delegate_.lock()) delegate->configurationGenreFiltersDidSelectGenreFilterAtIndex(*this, index);
}

void VQUMapConfigurationGenreFiltersView::didDeselectItemAtIndexPath(platform::CollectionView&,
                                                                     const platform::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    // Clears just the pill that was dropped; the newly chosen one gets its flag in
    // didSelectItemAtIndexPath.
    if (states_ && index < states_->size()) (*states_)[index] = false;
}
