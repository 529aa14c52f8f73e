#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// A card row with the text first and the icon after it, 12 points in from either edge and no
// gap between: the icon-and-text line of the generic message alert. Bold 16-point titles and
// 12-point subtitles of up to 100 lines, each as tall as its text.
class VQUGenericIconTextView : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUGenericIconTextView";
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();

    // The frame is not taken: the row is sized by whoever holds it.
    static std::shared_ptr<VQUGenericIconTextView> initWithFrame(platform::Rect frame);
    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
