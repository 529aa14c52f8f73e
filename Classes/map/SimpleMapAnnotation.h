#pragma once

#include "platform/ui/MapAnnotation.h"

// A bare annotation at a coordinate, without title or subtitle.
class SimpleMapAnnotation : public platform::MapAnnotation {
public:
    explicit SimpleMapAnnotation(platform::LocationCoordinate2D location) : coordinate_(location) {}
    platform::LocationCoordinate2D coordinate() const override { return coordinate_; }

private:
    const platform::LocationCoordinate2D coordinate_;
};
