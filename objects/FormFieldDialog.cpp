/*
 * Keeps one program-wide maker, which setMaker replaces and load calls for each new dialog,
 * throwing while none is set.
 */
#include "FormFieldDialog.h"

#include "AppError.h"

namespace {

FormFieldDialog::Maker &installedMaker()
{
    // Built on first use, so installing a maker does not depend on the order in which static
    // objects are initialised.
    static FormFieldDialog::Maker maker;
    return maker;
}

} // namespace

FormFieldDialog::~FormFieldDialog() = default;

std::unique_ptr<FormFieldDialog> FormFieldDialog::load()
{
    if (!installedMaker())
        throw AppError(AppError::InvalidCall, QStringLiteral("No form-field dialog is installed"));
    return installedMaker()();
}

void FormFieldDialog::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}
