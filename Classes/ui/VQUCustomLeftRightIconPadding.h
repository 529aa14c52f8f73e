#pragma once

// The room around a text field's side views, in points.
struct VQUCustomLeftRightIconPadding {
    double leftIconLeftPadding = 0;
    double leftIconRightPadding = 0;
    double rightIconLeftPadding = 0;
    double rightIconRightPadding = 0;
};
