#pragma once

#include <QString>

// Where the tests of typed HTML measure their texts: the blank measuring
// page the site's pages are built from, and a box of a page.
namespace TypedTextPage {

inline const QString BlankPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");
inline const QString Box = QStringLiteral("width:400");

} // namespace TypedTextPage
