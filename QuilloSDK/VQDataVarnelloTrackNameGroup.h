#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQDataVarnelloArtistNameGroup;

class VQ_EXPORT VQDataVarnelloTrackNameGroup : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& trackName() const { return trackName_; }
    void setTrackName(std::optional<std::string> value) { trackName_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloArtistNameGroup>& artistNameGroup() const { return artistNameGroup_; }
    void setArtistNameGroup(std::shared_ptr<VQDataVarnelloArtistNameGroup> value) { artistNameGroup_ = std::move(value); }

private:
    std::optional<std::string> trackName_;
    std::shared_ptr<VQDataVarnelloArtistNameGroup> artistNameGroup_;
};
