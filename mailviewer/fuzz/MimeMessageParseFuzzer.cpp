// libFuzzer target: any bytes as a raw mail message.  Parsing may reject a
// broken uuencoded line with AppError; nothing else may escape, crash or hang.

#include "AppError.h"
#include "MimeMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MimeMessage message;
    message.RawMail() = SplitLines(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    try {
        message.Parse();
    } catch (const AppError &) {
    }
    return 0;
}
