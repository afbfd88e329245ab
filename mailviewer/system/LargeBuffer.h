#pragma once

#include <QByteArray>

// Buffers of many megabytes that are about to be filled: a whole message
// read from its file, an attachment decoded.  Their pages are asked for as
// huge pages where the system has them, so that filling a buffer takes one
// page fault for every 2 MB instead of one for every 4 KB; for a fresh
// process, where no page is there yet, that is most of the time a large
// message takes to read and decode.  Smaller buffers are left as they are.
namespace LargeBuffer {

// An uninitialised array of size bytes, to be filled.
QByteArray allocate(qsizetype size);
// Asks for huge pages for size bytes at data that are yet to be written.
void adviseHugePages(char *data, qsizetype size);

} // namespace LargeBuffer
