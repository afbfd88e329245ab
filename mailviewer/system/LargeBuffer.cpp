#include "LargeBuffer.h"

#include <sys/mman.h>

namespace {

constexpr quintptr HugePageSize = 2 * 1024 * 1024;

} // namespace

namespace LargeBuffer {

QByteArray allocate(qsizetype size)
{
    QByteArray buffer(size, Qt::Uninitialized);
    adviseHugePages(buffer.data(), size);
    return buffer;
}

void adviseHugePages(char *data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    // Only the huge pages that lie wholly inside the buffer: the pages
    // around it may belong to other allocations.
    const quintptr begin = (reinterpret_cast<quintptr>(data) + HugePageSize - 1) & ~(HugePageSize - 1);
    const quintptr end = (reinterpret_cast<quintptr>(data) + quintptr(size)) & ~(HugePageSize - 1);
    if (end > begin)
        (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // only a hint: may fail
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace LargeBuffer
