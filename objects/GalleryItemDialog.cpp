/*
 * Keeps the one installed maker in a function's static, created on first use, and makes a dialog
 * from it for each load.
 */
#include "GalleryItemDialog.h"

#include "AppError.h"

namespace {

GalleryItemDialog::Maker &installedMaker()
{
    static GalleryItemDialog::Maker maker;
    return maker;
}

} // namespace

GalleryItemDialog::~GalleryItemDialog() = default;

std::unique_ptr<GalleryItemDialog> GalleryItemDialog::load()
{
    // Calling an empty std::function would throw std::bad_function_call instead.
    if (!installedMaker())
        throw AppError(AppError::InvalidCall, QStringLiteral("No gallery item dialog is installed"));
    return installedMaker()();
}

void GalleryItemDialog::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}
