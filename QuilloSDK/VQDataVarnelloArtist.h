#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQDataVarnelloExternalLinks;

class VQ_EXPORT VQDataVarnelloArtist : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& artistID() const { return artistID_; }
    void setArtistID(std::optional<std::string> value) { artistID_ = std::move(value); }
    const std::optional<std::string>& artistName() const { return artistName_; }
    void setArtistName(std::optional<std::string> value) { artistName_ = std::move(value); }
    const std::optional<std::string>& biography() const { return biography_; }
    void setBiography(std::optional<std::string> value) { biography_ = std::move(value); }
    std::uint64_t albumCount() const { return albumCount_; }
    void setAlbumCount(std::uint64_t value) { albumCount_ = value; }
    const std::optional<platform::URL>& artistPrimaryImage() const { return artistPrimaryImage_; }
    void setArtistPrimaryImage(std::optional<platform::URL> value) { artistPrimaryImage_ = std::move(value); }
    std::uint64_t fansCount() const { return fansCount_; }
    void setFansCount(std::uint64_t value) { fansCount_ = value; }
    std::uint64_t topSongCount() const { return topSongCount_; }
    void setTopSongCount(std::uint64_t value) { topSongCount_ = value; }
    std::uint64_t similarArtistCount() const { return similarArtistCount_; }
    void setSimilarArtistCount(std::uint64_t value) { similarArtistCount_ = value; }
    bool hasSocialChannels() const { return hasSocialChannels_; }
    void setHasSocialChannels(bool value) { hasSocialChannels_ = value; }
    bool hasTwitterSocial() const { return hasTwitterSocial_; }
    void setHasTwitterSocial(bool value) { hasTwitterSocial_ = value; }
    bool hasFacebookSocial() const { return hasFacebookSocial_; }
    void setHasFacebookSocial(bool value) { hasFacebookSocial_ = value; }
    const std::optional<platform::URL>& purchaseUrl() const { return purchaseUrl_; }
    void setPurchaseUrl(std::optional<platform::URL> value) { purchaseUrl_ = std::move(value); }
    const std::optional<std::string>& birthDate() const { return birthDate_; }
    void setBirthDate(std::optional<std::string> value) { birthDate_ = std::move(value); }
    const std::optional<std::string>& birthPlace() const { return birthPlace_; }
    void setBirthPlace(std::optional<std::string> value) { birthPlace_ = std::move(value); }
    const std::optional<std::string>& deathDate() const { return deathDate_; }
    void setDeathDate(std::optional<std::string> value) { deathDate_ = std::move(value); }
    const std::optional<std::string>& deathPlace() const { return deathPlace_; }
    void setDeathPlace(std::optional<std::string> value) { deathPlace_ = std::move(value); }
    const std::optional<std::string>& artistType() const { return artistType_; }
    void setArtistType(std::optional<std::string> value) { artistType_ = std::move(value); }
    const std::optional<platform::URL>& associatedMembersUrl() const { return associatedMembersUrl_; }
    void setAssociatedMembersUrl(std::optional<platform::URL> value) { associatedMembersUrl_ = std::move(value); }
    const std::optional<platform::URL>& videoUrl() const { return videoUrl_; }
    void setVideoUrl(std::optional<platform::URL> value) { videoUrl_ = std::move(value); }
    const std::optional<platform::URL>& lyricsUrl() const { return lyricsUrl_; }
    void setLyricsUrl(std::optional<platform::URL> value) { lyricsUrl_ = std::move(value); }
    std::uint64_t popularityScore() const { return popularityScore_; }
    void setPopularityScore(std::uint64_t value) { popularityScore_ = value; }
    const std::shared_ptr<VQDataVarnelloExternalLinks>& externalLinks() const { return externalLinks_; }
    void setExternalLinks(std::shared_ptr<VQDataVarnelloExternalLinks> value) { externalLinks_ = std::move(value); }

private:
    std::optional<std::string> artistID_;
    std::optional<std::string> artistName_;
    std::optional<std::string> biography_;
    std::uint64_t albumCount_ = 0;
    std::optional<platform::URL> artistPrimaryImage_;
    std::uint64_t fansCount_ = 0;
    std::uint64_t topSongCount_ = 0;
    std::uint64_t similarArtistCount_ = 0;
    bool hasSocialChannels_ = false;
    bool hasTwitterSocial_ = false;
    bool hasFacebookSocial_ = false;
    std::optional<platform::URL> purchaseUrl_;
    std::optional<std::string> birthDate_;
    std::optional<std::string> birthPlace_;
    std::optional<std::string> deathDate_;
    std::optional<std::string> deathPlace_;
    std::optional<std::string> artistType_;
    std::optional<platform::URL> associatedMembersUrl_;
    std::optional<platform::URL> videoUrl_;
    std::optional<platform::URL> lyricsUrl_;
    std::uint64_t popularityScore_ = 0;
    std::shared_ptr<VQDataVarnelloExternalLinks> externalLinks_;
};
