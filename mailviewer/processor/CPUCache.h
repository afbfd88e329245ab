#pragma once

#include "ExceptionModes.h"

#include <QString>
#include <QStringList>
#include <array>

class CPUIDLeaves;

// The sizes of the processor's caches in KB and a readable description of
// each cache and translation buffer, from the CPUID leaves of its vendor:
// the descriptors of leaf 2 for Intel, leaves 80000005h and 80000006h for
// AMD, leaf 80000005h for Cyrix.  Other vendors give sizes of 0.
class CPUCache
{
public:
    enum class Framing { Standalone, Embedded };

    // Empties the figures, then fills them for the vendor row (1 Intel,
    // 2 AMD, 3 Cyrix; any other row only empties them).
    void GetInfo(const CPUIDLeaves &leaves, int vendorIndex);
    // Appends the sizes and descriptions as XML lines: <CPUCache ...>,
    // Level1Data, Level1Code, Level2, Level3, one line per description,
    // </CPUCache>, framed by the report's header and footer when standalone.
    void Report(QStringList &lines, Framing framing) const;

    // The text of an associativity code of the AMD leaves.
    static QString AssociativityName(int code);

    int Level1 = 0; // code and data
    int Level1Data = 0;
    int Level1Code = 0;
    int Level2 = 0;
    int Level3 = 0;
    QStringList CacheDescriptions;
    ExceptionModes Modes = ExceptionMode::emExceptionStack;

private:
    void readIntel(const CPUIDLeaves &leaves);
    void readAMD(const CPUIDLeaves &leaves);
    void readCyrix(const CPUIDLeaves &leaves);
    void describeAMD();

    // The signature and name as the last GetInfo read them.
    int m_family = 0;
    int m_model = 0;
    int m_stepping = 0;
    QString m_name;
    // The raw answers of the vendor's leaves, kept from the last call that
    // read them.
    std::array<quint8, 16> m_descriptors{};
    std::array<quint8, 28> m_extended{};
    quint32 m_cyrixECX = 0;
    quint32 m_cyrixEBX = 0;
    bool m_known = true;
};
