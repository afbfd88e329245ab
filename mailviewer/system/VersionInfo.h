#pragma once

#include <QString>
#include <optional>

// The version record of a program file: the texts and numbers its about box
// shows.  A program gives its own executable a record with
// LUMBRA_VERSION_RESOURCE, which places it in the file's ELF section
// ".version_info" as lines of "Name=Value" (UTF-8):
//
//   LUMBRA_VERSION_RESOURCE("FixedFileVersion=1.2.0.0\n"
//                           "FixedProductVersion=1.2.0.0\n"
//                           "ProductName=Rozozuze\n"
//                           "CompanyName=Tarsk\n"
//                           "FileDescription=Outlook Express Message Database Viewer\n");
//
// The names of the texts are those of a Windows version resource
// (ProductVersion, FileVersion, FileDescription, LegalCopyright, Comments,
// SpecialBuild, ProductName, CompanyName, InternalName); the two fixed
// versions are four numbers of 16 bits, "major.minor.release.build".
// Place it in a source file that always becomes part of the program (the one
// with main): a static library's object that nothing calls is left out.
#define LUMBRA_VERSION_RESOURCE(record)                                                                                \
    [[gnu::used, gnu::section(".version_info")]] static const char lumbraVersionResource[] = record

struct VersionInfo
{
    QString FileName;
    QString FileVersion;
    QString ProductName;
    QString CompanyName;
    QString Description;
    QString Comments;
    QString Copyright;
    QString InternalName;
    QString ProductVersion;
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    int ProductMajor = 0;
    int ProductMinor = 0;
    int ProductRelease = 0;
    int ProductBuild = 0;
    QString SpecialBuild;
};

// The version record of a program file; nothing when the name is empty or
// the file is no ELF file with a record (a missing file, a folder, a device,
// a damaged file included).  Texts and numbers the record leaves out stay
// empty or 0.
[[nodiscard]] std::optional<VersionInfo> GetFileVerInfo(const QString &fileName);
