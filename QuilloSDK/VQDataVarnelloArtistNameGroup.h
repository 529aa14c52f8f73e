#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQDataVarnelloTracks;

class VQ_EXPORT VQDataVarnelloArtistNameGroup : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& artistName() const { return artistName_; }
    void setArtistName(std::optional<std::string> value) { artistName_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloTracks>& tracks() const { return tracks_; }
    void setTracks(std::shared_ptr<VQDataVarnelloTracks> value) { tracks_ = std::move(value); }

private:
    std::optional<std::string> artistName_;
    std::shared_ptr<VQDataVarnelloTracks> tracks_;
};
