#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the table editor's toolbar buttons that the editors do
// not share, drawn by the program, 16 x 16 pixels, by key: "Bold",
// "Italic", "FColor", "BackColor", "Left", "Center", "Right", "Align_Top",
// "Align_Center", "Align_Bottom", "AddRow", "AddCol", "DelRow", "DelCol",
// "MergeHor", "MergeVer", "UnMergeHor", "UnMergeVer", "BorderWidth",
// "BorderColor", "Margin".  Any other key takes the shared picture of
// EditorToolbar ("Cut", "Copy", "Paste", "Undo", "Link").
namespace TablePictures {

QPixmap Picture(const QString &key);

} // namespace TablePictures
