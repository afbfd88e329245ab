/*
 * Keeps one maker of link editors for the whole program; load calls it for each fresh editor, so
 * setMaker must have run first.
 */
#include "LinkEditor.h"

#include "AppError.h"

namespace {

LinkEditor::Maker &installedMaker()
{
    static LinkEditor::Maker maker;
    return maker;
}

} // namespace

LinkEditor::~LinkEditor() = default;

std::unique_ptr<LinkEditor> LinkEditor::load()
{
    if (!installedMaker())
        throw AppError(AppError::InvalidCall, QStringLiteral("No link editor is installed"));
    return installedMaker()();
}

void LinkEditor::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}
