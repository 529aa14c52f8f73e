#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQDataVarnelloExternalLinks;
class VQDataVarnelloTracks;

class VQ_EXPORT VQDataVarnelloAlbum : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& date() const { return date_; }
    void setDate(std::optional<std::string> value) { date_ = std::move(value); }
    const std::optional<std::string>& albumID() const { return albumID_; }
    void setAlbumID(std::optional<std::string> value) { albumID_ = std::move(value); }
    const std::optional<std::string>& artistID() const { return artistID_; }
    void setArtistID(std::optional<std::string> value) { artistID_ = std::move(value); }
    const std::optional<std::string>& albumName() const { return albumName_; }
    void setAlbumName(std::optional<std::string> value) { albumName_ = std::move(value); }
    const std::optional<std::string>& artistName() const { return artistName_; }
    void setArtistName(std::optional<std::string> value) { artistName_ = std::move(value); }
    const std::optional<platform::URL>& artistPrimaryImage() const { return artistPrimaryImage_; }
    void setArtistPrimaryImage(std::optional<platform::URL> value) { artistPrimaryImage_ = std::move(value); }
    const std::optional<platform::URL>& albumPrimaryImage() const { return albumPrimaryImage_; }
    void setAlbumPrimaryImage(std::optional<platform::URL> value) { albumPrimaryImage_ = std::move(value); }
    const std::optional<std::string>& review() const { return review_; }
    void setReview(std::optional<std::string> value) { review_ = std::move(value); }
    const std::optional<platform::URL>& lyricsUrl() const { return lyricsUrl_; }
    void setLyricsUrl(std::optional<platform::URL> value) { lyricsUrl_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloTracks>& tracks() const { return tracks_; }
    void setTracks(std::shared_ptr<VQDataVarnelloTracks> value) { tracks_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloExternalLinks>& externalLinks() const { return externalLinks_; }
    void setExternalLinks(std::shared_ptr<VQDataVarnelloExternalLinks> value) { externalLinks_ = std::move(value); }

private:
    std::optional<std::string> date_;
    std::optional<std::string> albumID_;
    std::optional<std::string> artistID_;
    std::optional<std::string> albumName_;
    std::optional<std::string> artistName_;
    std::optional<platform::URL> artistPrimaryImage_;
    std::optional<platform::URL> albumPrimaryImage_;
    std::optional<std::string> review_;
    std::optional<platform::URL> lyricsUrl_;
    std::shared_ptr<VQDataVarnelloTracks> tracks_;
    std::shared_ptr<VQDataVarnelloExternalLinks> externalLinks_;
};
