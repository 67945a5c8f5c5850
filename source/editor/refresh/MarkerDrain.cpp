/*
 * Appends one hit to the marker list, first erasing the oldest block once the list has reached its
 * capacity.
 */
#include "editor/refresh/MarkerDrain.h"

#include <iterator>

namespace varncomp
{

void appendMarker (std::vector<accent::VisualMarker>& markers, const accent::VisualMarker& marker)
{
    if (markers.size() >= markerListCapacity)
        markers.erase (markers.begin(), std::next (markers.begin(), static_cast<std::ptrdiff_t> (markersErasedWhenFull)));
    markers.push_back (marker);
}

} // namespace varncomp
