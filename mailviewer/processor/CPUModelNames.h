#pragma once

#include <QString>

// The marketing name of a processor and its code name (core and process).
struct CPUName
{
    QString FriendlyName;
    QString CodeName;

    bool operator==(const CPUName &) const = default;
};

// The names of a processor by its vendor's table, from its identification:
// vendorIndex is the row of the vendor tables (1 Intel ... 10 National
// Semiconductor), family the family field of the signature (bits 8-11,
// without the extended family), extendedFamily and model as the vendors
// document them, the second- and third-level cache sizes in KB and the clock
// in MHz; each vendor's table reads only some of them.  Both names are empty
// for an unknown vendor or a processor its table does not list; some rows
// give only a name.
CPUName DecodeCPUName(int vendorIndex, int family, int extendedFamily, int model, int stepping, int brand, int level2,
                      int level3, int frequency);
