#pragma once

#include <QtGlobal>

// The most of one message's text the viewer reads.  Mail servers refuse
// messages past some tens of megabytes (the largest limits in use are about
// 150 MB), so a text that claims more comes from a damaged or hostile file:
// it is refused before it is read, instead of filling the memory with it.
namespace MessageTextLimit {

inline constexpr qint64 LargestText = qint64(256) * 1024 * 1024;

// Refuses a message whose text is size bytes when that is more than
// LargestText: throws the AppError that tells the user so.
void Check(qint64 size);

} // namespace MessageTextLimit
