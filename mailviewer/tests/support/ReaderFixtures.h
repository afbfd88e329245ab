#pragma once

#include "DbxFileWriter.h"
#include "IdxFileWriter.h"
#include "MbxFileWriter.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Databases the reader tests, the fuzz seeds and the benchmark share.
namespace ReaderFixtures {

// Where a damaged file fails.
enum class Stage { Load, ReadInfos, GetMessage };

struct DamagedFile
{
    const char *name;
    QByteArray file;
    Stage stage;
    int messageIndex; // for Stage::GetMessage
    QString message;  // the reader's message; empty for a platform read error
};

// Message i of the sample ".dbx": every kind of info entry (even messages
// through data words, odd ones through values in the entry), a text spread
// over blocks of textBlockSize bytes.
DbxMessage sampleDbxMessage(int i, int textBlockSize = 16);
QByteArray sampleDbxText(int i);
constexpr int SampleDbxCount = 20;
// Twenty sample messages in a tree of three levels, named "Inbox".
QByteArray sampleDbx(DbxFileWriter *layout = nullptr);
std::vector<DamagedFile> damagedDbxFiles();
// A tree that goes down through left children without entries, one level
// per node, to the one message (an info object without entries) at the bottom.
QByteArray deepTreeDbx(int levels);

QByteArray sampleMbxText(int i);
constexpr int SampleMbxCount = 4;
QByteArray sampleMbx(MbxFileWriter *layout = nullptr);
// The record a sound index holds for message i of sampleMbx (made-up values
// past its messages): idxRecordFor it, with flags 0x4000 | i, the number
// 500 + i, priority 1 or 5, and texts "to<i>@example.org", "other1-<i>" and
// "other2-<i>" that only the index gives.
IdxRecord sampleIdxRecord(int i);
QByteArray sampleIdx(IdxFileWriter *layout = nullptr);
// The record a sound index holds for message i of a built ".mbx": where its
// text starts, its length, and the subject and sender's address its header
// lines give ("Index subject <i>" without a subject line); read, received i
// days after 1 March 2004 10:30:45, the other fields empty.
IdxRecord idxRecordFor(const MbxFileWriter &layout, int i);
// The index of the first count messages of a built ".mbx", each record as
// idxRecordFor gives it.
QByteArray idxFor(const MbxFileWriter &layout, int count);
std::vector<DamagedFile> damagedMbxFiles();

// An ".mbx" whose damage leaves some of its messages unreadable; the others
// are still listed.
struct PartlyReadableFile
{
    const char *name;
    QByteArray file;
    std::vector<int> listed; // the messages of sampleMbx still listed, in order
};
std::vector<PartlyReadableFile> partlyReadableMbxFiles();

} // namespace ReaderFixtures
