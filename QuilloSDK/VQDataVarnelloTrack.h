#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQDataVarnelloAlignedLyrics;
class VQDataVarnelloArtists;
class VQDataVarnelloExternalLinks;
class VQDataVarnelloIds;
class VQDataVarnelloLyricsDetail;
class VQDataVarnelloResyncToken;

// One recognised track.
class VQ_EXPORT VQDataVarnelloTrack : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& trackID() const { return trackID_; }
    void setTrackID(std::optional<std::string> value) { trackID_ = std::move(value); }
    const std::optional<std::string>& artistID() const { return artistID_; }
    void setArtistID(std::optional<std::string> value) { artistID_ = std::move(value); }
    const std::optional<std::string>& albumID() const { return albumID_; }
    void setAlbumID(std::optional<std::string> value) { albumID_ = std::move(value); }
    const std::optional<std::string>& trackName() const { return trackName_; }
    void setTrackName(std::optional<std::string> value) { trackName_ = std::move(value); }
    const std::optional<std::string>& artistName() const { return artistName_; }
    void setArtistName(std::optional<std::string> value) { artistName_ = std::move(value); }
    const std::optional<std::string>& artistDisplayName() const { return artistDisplayName_; }
    void setArtistDisplayName(std::optional<std::string> value) { artistDisplayName_ = std::move(value); }
    const std::optional<std::string>& albumName() const { return albumName_; }
    void setAlbumName(std::optional<std::string> value) { albumName_ = std::move(value); }
    const std::optional<std::string>& albumDate() const { return albumDate_; }
    void setAlbumDate(std::optional<std::string> value) { albumDate_ = std::move(value); }
    const std::optional<platform::URL>& albumPrimaryImage() const { return albumPrimaryImage_; }
    void setAlbumPrimaryImage(std::optional<platform::URL> value) { albumPrimaryImage_ = std::move(value); }
    const std::optional<platform::URL>& audioPreviewUrl() const { return audioPreviewUrl_; }
    void setAudioPreviewUrl(std::optional<platform::URL> value) { audioPreviewUrl_ = std::move(value); }
    const std::optional<platform::URL>& videoUrl() const { return videoUrl_; }
    void setVideoUrl(std::optional<platform::URL> value) { videoUrl_ = std::move(value); }
    const std::optional<std::string>& lyricsProvider() const { return lyricsProvider_; }
    void setLyricsProvider(std::optional<std::string> value) { lyricsProvider_ = std::move(value); }
    const std::optional<std::string>& lyricsLinkText() const { return lyricsLinkText_; }
    void setLyricsLinkText(std::optional<std::string> value) { lyricsLinkText_ = std::move(value); }
    const std::optional<platform::URL>& lyricsLinkUrl() const { return lyricsLinkUrl_; }
    void setLyricsLinkUrl(std::optional<platform::URL> value) { lyricsLinkUrl_ = std::move(value); }
    const std::optional<platform::URL>& lyricsUrl() const { return lyricsUrl_; }
    void setLyricsUrl(std::optional<platform::URL> value) { lyricsUrl_ = std::move(value); }
    const std::optional<platform::URL>& purchaseUrl() const { return purchaseUrl_; }
    void setPurchaseUrl(std::optional<platform::URL> value) { purchaseUrl_ = std::move(value); }
    std::uint64_t socialPostsCount() const { return socialPostsCount_; }
    void setSocialPostsCount(std::uint64_t value) { socialPostsCount_ = value; }
    bool socialPostsAvailable() const { return socialPostsAvailable_; }
    void setSocialPostsAvailable(bool value) { socialPostsAvailable_ = value; }
    std::uint64_t socialPostsLines() const { return socialPostsLines_; }
    void setSocialPostsLines(std::uint64_t value) { socialPostsLines_ = value; }
    const std::optional<std::string>& spotifyID() const { return spotifyID_; }
    void setSpotifyID(std::optional<std::string> value) { spotifyID_ = std::move(value); }
    const std::optional<std::string>& rdioID() const { return rdioID_; }
    void setRdioID(std::optional<std::string> value) { rdioID_ = std::move(value); }
    const std::optional<std::string>& omrFingerprintID() const { return omrFingerprintID_; }
    void setOmrFingerprintID(std::optional<std::string> value) { omrFingerprintID_ = std::move(value); }
    const std::optional<std::string>& versefallID() const { return versefallID_; }
    void setVersefallID(std::optional<std::string> value) { versefallID_ = std::move(value); }
    std::uint64_t versefallOffsetMs() const { return versefallOffsetMs_; }
    void setVersefallOffsetMs(std::uint64_t value) { versefallOffsetMs_ = value; }
    const std::optional<std::string>& versefallFingerprintID() const { return versefallFingerprintID_; }
    void setVersefallFingerprintID(std::optional<std::string> value) { versefallFingerprintID_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloArtists>& artists() const { return artists_; }
    void setArtists(std::shared_ptr<VQDataVarnelloArtists> value) { artists_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloIds>& ids() const { return ids_; }
    void setIds(std::shared_ptr<VQDataVarnelloIds> value) { ids_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloLyricsDetail>& lyricsDetail() const { return lyricsDetail_; }
    void setLyricsDetail(std::shared_ptr<VQDataVarnelloLyricsDetail> value) { lyricsDetail_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloExternalLinks>& externalLinks() const { return externalLinks_; }
    void setExternalLinks(std::shared_ptr<VQDataVarnelloExternalLinks> value) { externalLinks_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloAlignedLyrics>& alignedLyrics() const { return alignedLyrics_; }
    void setAlignedLyrics(std::shared_ptr<VQDataVarnelloAlignedLyrics> value) { alignedLyrics_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloResyncToken>& resyncToken() const { return resyncToken_; }
    void setResyncToken(std::shared_ptr<VQDataVarnelloResyncToken> value) { resyncToken_ = std::move(value); }

private:
    std::optional<std::string> trackID_;
    std::optional<std::string> artistID_;
    std::optional<std::string> albumID_;
    std::optional<std::string> trackName_;
    std::optional<std::string> artistName_;
    std::optional<std::string> artistDisplayName_;
    std::optional<std::string> albumName_;
    std::optional<std::string> albumDate_;
    std::optional<platform::URL> albumPrimaryImage_;
    std::optional<platform::URL> audioPreviewUrl_;
    std::optional<platform::URL> videoUrl_;
    std::optional<std::string> lyricsProvider_;
    std::optional<std::string> lyricsLinkText_;
    std::optional<platform::URL> lyricsLinkUrl_;
    std::optional<platform::URL> lyricsUrl_;
    std::optional<platform::URL> purchaseUrl_;
    std::uint64_t socialPostsCount_ = 0;
    bool socialPostsAvailable_ = false;
    std::uint64_t socialPostsLines_ = 0;
    std::optional<std::string> spotifyID_;
    std::optional<std::string> rdioID_;
    std::optional<std::string> omrFingerprintID_;
    std::optional<std::string> versefallID_;
    std::uint64_t versefallOffsetMs_ = 0;
    std::optional<std::string> versefallFingerprintID_;
    std::shared_ptr<VQDataVarnelloArtists> artists_;
    std::shared_ptr<VQDataVarnelloIds> ids_;
    std::shared_ptr<VQDataVarnelloLyricsDetail> lyricsDetail_;
    std::shared_ptr<VQDataVarnelloExternalLinks> externalLinks_;
    std::shared_ptr<VQDataVarnelloAlignedLyrics> alignedLyrics_;
    std::shared_ptr<VQDataVarnelloResyncToken> resyncToken_;
};
