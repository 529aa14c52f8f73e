#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "Classes/cards/VQFCardContentDataSourceDelegate.h"
#include "Classes/cards/VQFPageObject.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class VQFAdTracking;
class VQFCardAppearanceDataSource;
class VQFDataObject;
class VQFPageContentDataSource;
class VQFSponsor;

// The content of one card: its identity, titles, sponsor, ad, appearance, its own objects and,
// through the page that parsed it, the page's shared objects. Card kinds subclass it and call
// the base from the methods they extend. Filled on the page parser's queue, then used on the
// main queue only.
class VQFCardContentDataSource : public platform::Archivable, public std::enable_shared_from_this<VQFCardContentDataSource> {
public:
    static constexpr const char* kClassName = "VQFCardContentDataSource";
    static constexpr const char* kSharedTrackKey = "track";
    static constexpr const char* kSharedArtistKey = "artist";
    static constexpr const char* kSharedAlbumKey = "album";
    static constexpr const char* kSharedMediaContainerKey = "VQPageLevelSharedObjectKeyMediaContainer";
    static constexpr const char* kSharedPeravoQueryKey = "VQPageLevelSharedObjectKeyPeravoQuery";

    VQFCardContentDataSource();
    ~VQFCardContentDataSource() override = default;

    virtual void initWithXMLAttributes(const platform::Dictionary& attributes);
    virtual void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other);
    virtual void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject);

    // Shared page objects of the item kinds; none when the object under the key is of another kind.
    std::shared_ptr<PeravoItem> sharedTrack() const;
    std::shared_ptr<PeravoItem> sharedArtist() const;
    std::shared_ptr<PeravoItem> sharedAlbum() const;
    VQFPageObject sharedMediaContainer() const { return sharedObjectForKey(kSharedMediaContainerKey); }
    VQFPageObject sharedPeravoQuery() const { return sharedObjectForKey(kSharedPeravoQueryKey); }
    static bool isKeySharedTrack(const std::string& key) { return key == kSharedTrackKey; }
    static bool isKeySharedArtist(const std::string& key) { return key == kSharedArtistKey; }
    static bool isKeySharedAlbum(const std::string& key) { return key == kSharedAlbumKey; }
    static bool isKeySharedMediaContainer(const std::string& key) { return key == kSharedMediaContainerKey; }
    static bool isKeySharedPeravoQuery(const std::string& key) { return key == kSharedPeravoQueryKey; }

    // The card's own item when it has one (local set true), else the page's.
    std::shared_ptr<PeravoItem> trackInContext(bool* local) const;
    std::shared_ptr<PeravoItem> artistInContext(bool* local) const;
    std::shared_ptr<PeravoItem> albumInContext(bool* local) const;

    void setCardContentDataSourceCardTypeString(std::optional<std::string> v) { cardTypeString_ = std::move(v); }
    void setCardContentDataSourceCardType(VQFCardType v) { cardType_ = v; }
    void setOwnerPageContentDataSource(const std::weak_ptr<VQFPageContentDataSource>& owner) { owner_ = owner; }
    std::shared_ptr<VQFPageContentDataSource> internalOwnerPageDataSource() const { return owner_.lock(); }

    virtual void sharedObjectWillBeUpdatedWithKey(const std::string& key);
    virtual void sharedObjectDidUpdateWithKey(const std::string& key, const VQFPageObject& fromObject,
                                              const VQFPageObject& toObject);
    // None once the page is gone.
    VQFPageObject sharedObjectForKey(const std::string& key) const;

    VQFPageObject localTrack() const { return localObjectForKey(kSharedTrackKey); }
    VQFPageObject localArtist() const { return localObjectForKey(kSharedArtistKey); }
    VQFPageObject localAlbum() const { return localObjectForKey(kSharedAlbumKey); }
    VQFPageObject localObjectForKey(const std::string& key) const;
    std::vector<std::string> localObjectsKeys() const;

    bool showTitleArrow() const { return showTitleArrow_; }
    void setShowTitleArrow(bool v) { showTitleArrow_ = v; }
    VQFCardType cardType() const { return cardType_; }
    const std::optional<std::string>& cardTypeString() const { return cardTypeString_; }
    const std::optional<std::string>& cardName() const { return cardName_; }
    void setCardName(std::optional<std::string> v) {
        cardName_ = std::move(v);
        forgetXMLRange();
    }
    const std::optional<std::string>& cardTypeVariantString() const { return cardTypeVariantString_; }
    VQFCardTypeVariant cardTypeVariant() const { return cardTypeVariant_; }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> v) {
        title_ = std::move(v);
        forgetXMLRange();
    }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> v) {
        subtitle_ = std::move(v);
        forgetXMLRange();
    }
    std::uint64_t minSubtitleLines() const { return minSubtitleLines_; }
    std::uint64_t maxSubtitleLines() const { return maxSubtitleLines_; }
    std::uint64_t headerHeight() const { return headerHeight_; }
    const std::optional<std::string>& contentTitle() const { return contentTitle_; }
    const std::optional<std::string>& contentSubtitle() const { return contentSubtitle_; }
    const std::shared_ptr<VQFCardAppearanceDataSource>& appearanceDataSource() const { return appearanceDataSource_; }
    const std::shared_ptr<VQFSponsor>& sponsor() const { return sponsor_; }
    const std::optional<std::string>& category() const { return category_; }
    const std::shared_ptr<VQFAdTracking>& cardAd() const { return cardAd_; }
    std::shared_ptr<VQFCardContentDataSourceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQFCardContentDataSourceDelegate> v) { delegate_ = std::move(v); }

    // Where the card's element lies in its page's XML, set by the page that read it; empty for a
    // card made otherwise or changed since it was read.
    struct XMLRange {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    const XMLRange& xmlRange() const { return xmlRange_; }
    void setXMLRange(XMLRange range) { xmlRange_ = range; }
    // True for a kind whose every change after its parse forgets its range: an intact range then
    // says it holds just what its element says, so a later page with the same element may keep
    // it instead of reading the element again. Safe to ask from any thread.
    virtual bool forgetsItsRangeWhenChanged() const { return false; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    void setLocalObject(const std::string& key, VQFPageObject object) {
        localObjects_[key] = std::move(object);
        forgetXMLRange();
    }
    // The card no longer holds just what its element says.
    void forgetXMLRange() { xmlRange_ = {}; }

private:
    bool showTitleArrow_ = false;
    VQFCardType cardType_ = 0;
    std::optional<std::string> cardTypeString_;
    std::optional<std::string> cardName_;
    std::optional<std::string> cardTypeVariantString_;
    VQFCardTypeVariant cardTypeVariant_ = 0;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
    std::uint64_t minSubtitleLines_ = 0;
    std::uint64_t maxSubtitleLines_ = 0;
    std::uint64_t headerHeight_ = 0;
    std::optional<std::string> contentTitle_;
    std::optional<std::string> contentSubtitle_;
    std::shared_ptr<VQFCardAppearanceDataSource> appearanceDataSource_;
    std::shared_ptr<VQFSponsor> sponsor_;
    std::optional<std::string> category_;
    std::shared_ptr<VQFAdTracking> cardAd_;
    std::weak_ptr<VQFCardContentDataSourceDelegate> delegate_;
    std::weak_ptr<VQFPageContentDataSource> owner_;
    std::map<std::string, VQFPageObject, std::less<>> localObjects_;
    XMLRange xmlRange_;
};
