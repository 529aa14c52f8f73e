#pragma once

class VQUFeedTrackCardRow;

// What the feed track row tells its card: the action pane appeared, the preview started, the
// bookmark was asked for, and whether the preview counts as playing.
class VQUFeedTrackCardRowDelegate {
public:
    virtual ~VQUFeedTrackCardRowDelegate() = default;
    virtual void feedTrackRowDidShowActionPane(VQUFeedTrackCardRow& row) = 0;
    virtual void feedTrackRowDidSelectPreview(VQUFeedTrackCardRow& row) = 0;
    virtual void feedTrackRowDidSelectBookmark(VQUFeedTrackCardRow& row) = 0;
    virtual void feedTrackRowIsPlaying(VQUFeedTrackCardRow& row, bool isPlaying) = 0;
};
