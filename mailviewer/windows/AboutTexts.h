#pragma once

#include "VersionInfo.h"

#include <QString>
#include <optional>

// The texts of the about box, worked out from what it is told of the
// program, the processor and the system, so that tests can give it any.
struct AboutTexts
{
    enum class Language : quint8 { English = 0, Czech = 1 };

    // What the box shows of the processor.
    struct Processor
    {
        QString NameString;
        int VendorIndex = 0;
        QString FriendlyName;
        int Frequency = 0; // MHz
    };
    struct Inputs
    {
        std::optional<VersionInfo> version; // of the running program
        Processor processor;
        QString osName;
        quint64 totalPhysMemory = 0; // bytes
        Language language = Language::English;
        QString comment; // replaces the notice when not empty
    };

    QString product;     // header
    QString description; // under the header
    QString version;
    QString comment;     // the notice
    QString os;
    QString cpu;
    QString memory;
    QString copyright;

    static AboutTexts From(const Inputs &inputs);
    // The inputs of the running program on this machine (measures the
    // processor's clock, some 30 ms).
    static Inputs OfThisProgram(Language language, const QString &comment);
};
