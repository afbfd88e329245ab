// libFuzzer target: one ".dbx" file per input.

#include "ReaderFuzzInput.h"
#include "DbxReader.h"

#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so every input of a run reuses one folder and path; WriteFuzzFile truncates the
    // file, so no bytes of an earlier input remain.
    static QTemporaryDir folder;
    static const QString path = folder.filePath("fuzz.dbx");
    WriteFuzzFile(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    DbxReader reader;
    ExerciseReader(reader, path);
    return 0;
}
