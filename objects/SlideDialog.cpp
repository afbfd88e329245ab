/*
 * Keeps the one installed dialog maker and calls it for each load.
 */
#include "SlideDialog.h"

#include "AppError.h"

namespace {

// A function-local static is constructed on first use, whatever the order of static initialisation
// elsewhere.
SlideDialog::Maker &installedMaker()
{
    static SlideDialog::Maker maker;
    return maker;
}

} // namespace

SlideDialog::~SlideDialog() = default;

std::unique_ptr<SlideDialog> SlideDialog::load()
{
    if (!installedMaker())
        throw AppError(AppError::InvalidCall, QStringLiteral("No slide dialog is installed"));
    return installedMaker()();
}

void SlideDialog::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}
