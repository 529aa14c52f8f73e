#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQDataVarnelloAlignedLyrics;
class VQDataVarnelloLyrics;

class VQ_EXPORT VQDataVarnelloLyricsDetail : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::shared_ptr<VQDataVarnelloAlignedLyrics>& alignedLyrics() const { return alignedLyrics_; }
    void setAlignedLyrics(std::shared_ptr<VQDataVarnelloAlignedLyrics> value) { alignedLyrics_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloLyrics>& lyrics() const { return lyrics_; }
    void setLyrics(std::shared_ptr<VQDataVarnelloLyrics> value) { lyrics_ = std::move(value); }

private:
    std::shared_ptr<VQDataVarnelloAlignedLyrics> alignedLyrics_;
    std::shared_ptr<VQDataVarnelloLyrics> lyrics_;
};
