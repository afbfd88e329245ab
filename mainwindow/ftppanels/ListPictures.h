#pragma once

#include <QPixmap>
#include <QSize>

// The small pictures of the panels' lists and toolbars, drawn by the
// program: entries of trees and lists, and the remote browser's tools.
namespace ListPictures {

inline constexpr QSize IconSize(16, 16);

enum class FolderLook { Closed, Open };
// Drawn for IconSize and scaled to size pixels a side.
QPixmap Folder(FolderLook look, int size = IconSize.width());
// A plain sheet with a folded corner.
QPixmap File();

// The remote browser's tools.
enum class Tool { Up, MakeFolder, Delete, Rename, Refresh };
QPixmap ToolPicture(Tool tool);

} // namespace ListPictures
