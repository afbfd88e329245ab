/*
 * Turns the reader fixtures into starting corpora for the fuzzers. Each case gathers healthy and
 * damaged files as byte arrays and hands them to writeSeeds, which stores them as seed-0, seed-1
 * and so on. Without the environment variable the case is skipped, after its seeds have been
 * built.
 */
#include "ReaderFixtures.h"
#include "fuzz/ReaderFuzzInput.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace ReaderFixtures;

namespace {

// Writes the seeds of one fuzzer into <LUMBRA_FUZZ_SEEDS>/<fuzzer>; the
// sanitizer script runs these cases only to build the corpus.
void writeSeeds(const char *fuzzer, const QList<QByteArray> &seeds)
{
    const QString root = qEnvironmentVariable("LUMBRA_FUZZ_SEEDS");
    if (root.isEmpty())
        GTEST_SKIP() << "LUMBRA_FUZZ_SEEDS is not set";
    QDir folder(root + "/" + fuzzer);
    ASSERT_TRUE(folder.mkpath("."));
    for (int i = 0; i < seeds.size(); ++i)
        WriteFuzzFile(folder.filePath(QStringLiteral("seed-%1").arg(i)), seeds[i]);
}

} // namespace

TEST(ReaderFuzzSeeds, Dbx)
{
    QList<QByteArray> seeds{sampleDbx(), deepTreeDbx(3)};
    for (const DamagedFile &damage : damagedDbxFiles())
        seeds.push_back(damage.file);
    writeSeeds("DbxReaderFuzzer", seeds);
}

TEST(ReaderFuzzSeeds, Mbx)
{
    IdxFileWriter layout;
    const QByteArray idx = sampleIdx(&layout);
    // The third seed ends 100 bytes into the third index record, inside its 212-byte fixed part.
    // recordOffsets() is filled by the sampleIdx call above, so that call has to come first.
    QList<QByteArray> seeds{JoinMbxFuzzInput(sampleMbx(), {}), JoinMbxFuzzInput(sampleMbx(), idx),
                            JoinMbxFuzzInput(sampleMbx(), idx.left(layout.recordOffsets()[2] + 100))};
    for (const DamagedFile &damage : damagedMbxFiles())
        seeds.push_back(JoinMbxFuzzInput(damage.file, idx));
    for (const PartlyReadableFile &damage : partlyReadableMbxFiles())
        seeds.push_back(JoinMbxFuzzInput(damage.file, idx));
    writeSeeds("MbxReaderFuzzer", seeds);
}
