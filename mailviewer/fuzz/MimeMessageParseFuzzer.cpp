// libFuzzer target: any bytes as a raw mail message.  Parsing never fails:
// nothing may escape, crash or hang.

#include "MimeMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MimeMessage message;
    message.RawMail() = SplitLines(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    message.Parse();
    // Attachments are decoded when asked for: ask for each.
    for (qsizetype i = 0; i < message.AttachedFiles().Count(); ++i)
        (void)message.AttachedFiles().Items(i).Size();
    return 0;
}
