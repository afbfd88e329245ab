#pragma once

#include "MeasuringProcess.h"

#include <QString>

// Where the tests of typed HTML measure their texts: the blank measuring
// page the site's pages are built from, and a box of a page.
namespace TypedTextPage {

inline const QString BlankPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");
inline const QString Box = QStringLiteral("width:400");

// The height of typed content in the box, as process measures it.
inline MeasuringProcess::Measure measured(MeasuringProcess &process, const QString &content)
{
    return process.measure(BlankPage, Box, content, MeasuringProcess::Side::Height, MeasuringProcess::Engine::Browser);
}

} // namespace TypedTextPage
