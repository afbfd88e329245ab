#pragma once

#include <QString>

// The blocks the page transition editor inserts into its preview page.
namespace TransitionPreviewBlocks {

// The page-entry tag the build writes for a transition of that index and
// duration (half seconds), without the line breaks around it; "" for index
// 0 and for no index (-1).
[[nodiscard]] QString Head(int index, int halfSeconds);

// One of the two sample pictures of the program's "res" folder, "QxPv0.jpg"
// or "QxPv1.jpg" by picture (0 or 1), by its file address.
[[nodiscard]] QString Body(int picture);

} // namespace TransitionPreviewBlocks
