/*
 * Keeps the one installed maker behind load() and setMaker(), so callers get a dialog without
 * knowing its real class.
 */
#include "ScrollingTextDialog.h"

#include "AppError.h"

namespace {

ScrollingTextDialog::Maker &installedMaker()
{
    // Made on first use, so setMaker() also works during static initialisation.
    static ScrollingTextDialog::Maker maker;
    return maker;
}

} // namespace

ScrollingTextDialog::~ScrollingTextDialog() = default;

std::unique_ptr<ScrollingTextDialog> ScrollingTextDialog::load()
{
    if (!installedMaker())
        throw AppError(AppError::InvalidCall, QStringLiteral("No scrolling-text dialog is installed"));
    return installedMaker()();
}

void ScrollingTextDialog::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}
