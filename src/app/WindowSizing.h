#pragma once

#include <QSize>

// How big the first window is, and how small it may become, on a screen of a given size. The
// window opens at its designed 1440 × 900 of content when that fits the screen's free area, and
// otherwise at the largest size that does; its minimum never exceeds that area, so a 1366 × 768
// laptop still shows the composer and its send button.
struct WindowSizing {
    QSize content;         // the window's content area when it opens
    QSize minimumContent;  // the smallest content area it can be made

    // `available`: the screen's area free of panels; `chromeHeight`: what the window adds above
    // its content inside its frame (the menu bar).
    static WindowSizing forAvailable(const QSize& available, int chromeHeight);

    static constexpr QSize kDesigned{1440, 900};
    static constexpr QSize kDesignedMinimum{1180, 740};
    // Room left for the window manager's title bar and frame, which the window does not measure.
    static constexpr int kFrameAllowance = 36;
};
