// libFuzzer target: an ".mbx" file and, when the input holds one, the ".idx"
// beside it (see SplitMbxFuzzInput).

#include "ReaderFuzzInput.h"
#include "MbxReader.h"

#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const QString mbxPath = folder.filePath("fuzz.mbx");
    static const QString idxPath = folder.filePath("fuzz.idx");
    const auto [mbx, idx] = SplitMbxFuzzInput(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    WriteFuzzFile(mbxPath, mbx);
    QFile::remove(idxPath);
    if (!idx.isEmpty())
        WriteFuzzFile(idxPath, idx);
    MbxReader reader;
    ExerciseReader(reader, mbxPath);
    return 0;
}
