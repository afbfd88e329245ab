#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the text editor's own toolbar buttons, drawn by the
// program at the toolbars' size: "OLE", "Eq", "HTML", "RollOver", "Bold",
// "Italic", "Under", "FColor", "Sup", "Sub", "Left", "Center", "Right" and
// "Justify".  The shared ones (cut, copy, paste, undo, link, image) come from
// EditorToolbar.
namespace TextEditorPictures {

// The picture of key; a null picture for a key of none of the two sets.
[[nodiscard]] QPixmap Picture(const QString &key);
// A button's picture in the mixed state: over a half-tone ground, so that
// the button reads as neither pressed nor released.
[[nodiscard]] QPixmap Mixed(const QPixmap &picture);

} // namespace TextEditorPictures
