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
    return 0;
}
