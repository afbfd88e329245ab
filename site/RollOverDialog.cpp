/*
 * Creates the dialog through a maker function installed at run time, so setMaker must run before
 * load.
 */
#include "RollOverDialog.h"

#include "AppError.h"

namespace {

RollOverDialog::Maker &installedMaker()
{
    // Built on first use, so setMaker works even during static initialisation.
    static RollOverDialog::Maker maker;
    return maker;
}

} // namespace

RollOverDialog::~RollOverDialog() = default;

std::unique_ptr<RollOverDialog> RollOverDialog::load()
{
    if (!installedMaker())
        throw AppError(AppError::InvalidCall, QStringLiteral("No scrolling-text dialog is installed"));
    return installedMaker()();
}

void RollOverDialog::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}
