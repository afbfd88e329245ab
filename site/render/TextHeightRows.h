#pragma once

#include "RenderHost.h"

#include <QString>
#include <QStringList>

// What the build's report says of a text's height: why it was given a
// height that holds it whole, why it was measured in one browser alone, and
// that its typed style sheet reaches outside its box.
namespace TextHeightRows {

// Why a text is given a height of that many pixels that holds it whole
// instead of its measured one: its layout would cost too much, or its
// measurement ended, or there is no browser to measure typed HTML with.
[[nodiscard]] QString heightBoundReason(const RenderHost::DivSize &height);
// Why a typed text is measured in one browser alone.
[[nodiscard]] QString oneBrowserReason(const QString &withoutFirefox);
// Why a typed text changes more of its page than its box: the selectors of
// its rules that pick something outside it.
[[nodiscard]] QString rulesReachOutReason(const QStringList &selectors);

} // namespace TextHeightRows
