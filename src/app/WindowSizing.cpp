/*
 * Caps the designed size and the designed minimum by the same free area, so the minimum never
 * exceeds the opening size.
 */
#include "app/WindowSizing.h"

#include <algorithm>

WindowSizing WindowSizing::forAvailable(const QSize& available, int chromeHeight)
{
    const int width = std::max(1, available.width());
    // With a menu bar 30 high, a 768-high area leaves 702.
    const int height = std::max(1, available.height() - kFrameAllowance - std::max(0, chromeHeight));
    WindowSizing sizing;
    sizing.content = QSize(std::min(kDesigned.width(), width), std::min(kDesigned.height(), height));
    sizing.minimumContent =
        QSize(std::min(kDesignedMinimum.width(), width), std::min(kDesignedMinimum.height(), height));
    return sizing;
}
