#pragma once

#include <QString>

#include <functional>
#include <optional>

// Picture work for an editor's view, kept from ending the program: what the
// imaging surface throws (AppError: a JPEG whose data fail only when they are
// decoded, a size the picture cannot take, a border wider than the picture)
// and running out of memory become a failure number the view can show.  The
// image, slide-show and gallery editors run every update of a view through
// it; the build has its own trap per object.
namespace ImagingGuard {

// Runs work; the number of its failure (AppError's, AppError::OutOfMemory when
// memory ran out), nothing when it went through.  A failure is written to
// the error log under label ("ImageEditor.UpdateFilterView").
[[nodiscard]] std::optional<int> Run(const QString &label, const std::function<void()> &work);

// The Italian text a view shows in place of a picture whose work failed
// with that number.
QString FailureText(int error);

// The UI texts of the two messages.
constexpr int OutOfMemoryText = 1171;
constexpr int NotProcessedText = 1172;

} // namespace ImagingGuard
