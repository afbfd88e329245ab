#pragma once

#include <QIcon>
#include <QPixmap>

// The viewer's own pictures, drawn here so that they scale with the screen.
namespace ViewerPictures {

// The message list's pictures, by their number in the list.
enum ListPicture {
    Attachment = 0,   // flag 0x4000: a paper clip
    HighPriority = 1, // priority 1: a red exclamation mark
    LowPriority = 2,  // priority 5: a blue arrow down
    Flagged = 3,      // flag 0x20: a red flag
    ReadMessage = 4,  // flag 0x80: an open envelope
    UnreadMessage = 5, // a closed envelope
    ListPictureCount = 6
};
// 16 x 16 (device-independent pixels).
QPixmap listPicture(ListPicture picture);

// The program's icon: an envelope over a database drum.
QIcon applicationIcon();
QPixmap applicationPixmap(int size);

// A 32 x 32 sheet of paper with a paper clip, for attachments.
QPixmap attachmentPicture();

// The maker's logo, 76 x 38.
QPixmap makerLogo();

} // namespace ViewerPictures
