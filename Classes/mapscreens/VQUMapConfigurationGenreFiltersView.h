#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQUMapConfigurationGenreFiltersView;

class VQUMapConfigurationGenreFiltersViewDelegate {
public:
    virtual ~VQUMapConfigurationGenreFiltersViewDelegate() = default;
    virtual long configurationGenreFiltersViewNumberOfGenreFilters(VQUMapConfigurationGenreFiltersView& view) = 0;
    virtual std::string configurationGenreFiltersTitleForGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView& view,
                                                                            std::size_t index) = 0;
    virtual void configurationGenreFiltersDidSelectGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView&, std::size_t) {}
    // Declared for the delegate's sake; the grid does not send it.
    virtual void configurationGenreFiltersDidUnSelectGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView&, std::size_t) {}
};

// A horizontally scrolling row of genre pills, one selected at a time; titles and count come
// from the delegate, a user's choice goes to it. Main thread.
class VQUMapConfigurationGenreFiltersView : public platform::View,
                                            public platform::CollectionViewDataSource,
                                            public platform::CollectionViewDelegateFlowLayout {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;
    static constexpr const char* kUnselectedImageName = "ios7_bttn-settings-create-pressed";
    static constexpr const char* kSelectedImageName = "ios7_bttn-settings-create";

    static std::shared_ptr<VQUMapConfigurationGenreFiltersView> make(platform::Rect frame);
    explicit VQUMapConfigurationGenreFiltersView(platform::Rect frame);
    std::string className() const override { return "VQUMapConfigurationGenreFiltersView"; }

    void setDelegate(std::weak_ptr<VQUMapConfigurationGenreFiltersViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VQUMapConfigurationGenreFiltersViewDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<platform::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<platform::CollectionViewFlowLayout>& flowLayout() const { return flowLayout_; }
    // One flag per filter; none before the first reloadData.
    const std::optional<std::vector<bool>>& filtersSelectionStatesArray() const { return states_; }
    const ImagePtr& resizableCellBackImageUnSelected() const { return unselectedImage_; }
    const ImagePtr& resizableCellBackImageSelected() const { return selectedImage_; }

    // Follows the delegate's count at each reload; the selection starts empty again.
    void reloadData();
    // Set by code, no delegate message; an index past the list is ignored.
    void selectGenreFilterAtIndex(std::size_t index, bool animated);
    void deselectGenreFilterAtIndex(std::size_t index, bool animated);
    void setGenreFilterAtIndex(std::size_t index, bool selected, bool animated);
    // The pills the collection holds as selected.
    std::vector<std::size_t> indicesForSelectedGenreFilters() const;

    long numberOfItemsInSection(platform::CollectionView& collectionView, long section) override;
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                           const platform::IndexPath& indexPath) override;
    std::optional<platform::Size> sizeForItemAtIndexPath(platform::CollectionView& collectionView,
                                                         platform::CollectionViewFlowLayout& layout,
                                                         const platform::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;
    void didDeselectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;

private:
    std::string titleAt(std::size_t index);

    std::weak_ptr<VQUMapConfigurationGenreFiltersViewDelegate> delegate_;
    std::shared_ptr<platform::CollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<platform::CollectionView> collectionView_;
    std::optional<std::vector<bool>> states_;
    ImagePtr unselectedImage_;
    ImagePtr selectedImage_;
};
