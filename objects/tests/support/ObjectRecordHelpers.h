#pragma once

#include "ByteReader.h"
#include "ByteWriter.h"
#include "PageObject.h"
#include "ProjectString.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// Writing and reading page objects' records in the objects' tests.  Header only.

// The record object writes into a project file.
inline QByteArray recordOf(const PageObject &object)
{
    ByteWriter file;
    object.PutInFile(file);
    return file.take();
}

// A new object of Kind read from bytes by reader, which must read them all.
template <typename Kind>
std::unique_ptr<Kind> readRecord(const QByteArray &bytes,
                                 void (PageObject::*reader)(ByteReader &) = &PageObject::GetFromFile)
{
    auto object = std::make_unique<Kind>();
    ByteReader file(bytes);
    (object.get()->*reader)(file);
    EXPECT_TRUE(file.atEnd()) << "the whole record is read";
    return object;
}

// Bytes as spaced hex, so that a failure shows where two records part.
inline std::string hex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toStdString();
}

// The fields of a record written one by one, as the layouts describe them;
// each test adds the heads and tails of the records it writes.
class RecordFields
{
public:
    void text(const QString &value) { PutString(out, value); }
    void int16(qint16 value) { out.writeInt16(value); }
    void int32(qint32 value) { out.writeInt32(value); }
    void boolean(bool value) { out.writeBool16(value); }

    ByteWriter out;
};
