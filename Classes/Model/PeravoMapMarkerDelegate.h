#pragma once

class PeravoMapMarker;

// Told when a marker's pin pictures are ready.
class PeravoMapMarkerDelegate {
public:
    virtual ~PeravoMapMarkerDelegate() = default;
    virtual void peravoMapMarkerUpdatedAnnotationImage(PeravoMapMarker& marker) = 0;
};
