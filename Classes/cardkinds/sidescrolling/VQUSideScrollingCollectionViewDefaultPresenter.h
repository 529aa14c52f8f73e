#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class VQFPeravoItemsSideScrollingCardContentDataSource;
class VQUCardTitleConfiguration;
class VQUPeravoItemsSideScrollingCardController;

namespace platform {
class CollectionView;
class CollectionViewCell;
class ViewController;
} // namespace platform

// The part of a side-scrolling card that knows what its strip shows: which cells, how many, how
// they are filled, what a tap does, the analytics words and how the card title behaves. The
// controller owns it; its references are weak, so a presenter whose card or page is gone answers
// with the defaults. Kinds subclass it and are found by class name in the registry below.
// Main thread only.
class VQUSideScrollingCollectionViewDefaultPresenter {
public:
    static constexpr const char* kClassName = "VQUSideScrollingCollectionViewDefaultPresenter";
    using ContentPtr = std::shared_ptr<VQFPeravoItemsSideScrollingCardContentDataSource>;
    using ControllerPtr = std::shared_ptr<VQUPeravoItemsSideScrollingCardController>;
    using ViewControllerPtr = std::shared_ptr<platform::ViewController>;
    using Maker = std::function<std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter>(
        const ContentPtr&, const ControllerPtr&, const ViewControllerPtr&)>;

    VQUSideScrollingCollectionViewDefaultPresenter(const ContentPtr& contentDataSource, const ControllerPtr& cardController,
                                                   const ViewControllerPtr& presentingViewController);
    virtual ~VQUSideScrollingCollectionViewDefaultPresenter() = default;
    virtual std::string className() const { return kClassName; }

    // Presenter classes by name, installed by the kinds that build them; none for a missing one.
    static void registerPresenterClass(const std::string& className, Maker maker);
    static std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter>
    presenterWithClassName(const std::string& className, const ContentPtr& contentDataSource, const ControllerPtr& cardController,
                           const ViewControllerPtr& presentingViewController);
    static void resetForTesting();

    // Analytics row-item types: the strip dragged, the title, the content title row.
    virtual std::string logEventBody() const;
    virtual std::string logEventTitle() const;
    virtual std::string logEventFooter() const;
    virtual std::string logEventViewAll() const;
    virtual void showCompleteList() {}
    virtual bool isCardTitleTappable() const { return false; }
    virtual void configureCardTitle(VQUCardTitleConfiguration& configuration);
    virtual platform::Size cellContentSize() const { return {122, 176}; }
    virtual std::optional<std::string> showCompleteListDestinationString() const;
    virtual void didShowCell(long index);
    virtual void didTapCell(long index);
    virtual void registerCollectionViewCellClasses(platform::CollectionView& collectionView);
    virtual long numberOfItems() const;
    virtual std::string collectionViewCellReuseIdentifierForIndex(long index);
    virtual void configureCollectionViewCell(long index, platform::CollectionViewCell& cell);

    ContentPtr contentDataSource() const { return contentDataSource_.lock(); }
    ControllerPtr cardController() const { return cardController_.lock(); }
    ViewControllerPtr presentingViewController() const { return presentingViewController_.lock(); }

private:
    std::weak_ptr<VQFPeravoItemsSideScrollingCardContentDataSource> contentDataSource_;
    std::weak_ptr<VQUPeravoItemsSideScrollingCardController> cardController_;
    std::weak_ptr<platform::ViewController> presentingViewController_;
};
