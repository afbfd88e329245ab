#pragma once

#include "FtpClient.h"

#include <QString>

// What the publishing panels say about the FTP client's work, in the
// program's Italian words: the client's status kinds and its failures'
// reasons (whose own texts are fixed English ones), the question about a
// file that could not be sent, and the counts of a finished upload.
namespace FtpMessages {

// The texts, by number.
enum Text : int {
    ExportFileFailedText = 4007, // a file the server refused
    ExportFileErrorText = 4023,  // the head of a file's failure, its reason below
    ShortFileText = 4024,
    PartialFileMayRemainText = 4025,
    StatusTexts = 4030,          // 4030 to 4035, by the client's status kind
    RefusedText = 4036,
    NoSpaceText = 4037,
    NoReplyText = 4038,
    StalledText = 4039,
    ConnectionLostText = 4040,
    UnreachableText = 4041,
    LocalFileText = 4042,
    InvalidNameText = 4043,
    InterruptedText = 4044,
    NoTlsText = 4045,
    UntrustedCertificateText = 4046,
    InvalidAddressText = 4047,
    OtherFailureText = 4048,
    UploadCompletedText = 4049,
    UploadStoppedText = 4050,
    SentCountText = 4051,
    UnchangedCountText = 4052,
    FailedCountText = 4053,
    TlsRefusedText = 4054,
};

// The client's status kind (FtpClient::FtpStatus) in Italian; "" for another number.
QString StatusText(int kind);
// The client's status (FtpClient::FtpStatus) with, on a second line, its
// information: the failure's reason after a failure, else info as given
// (the file under way).
QString StatusLine(int kind, const QString &info, const FtpFailure &failure);
// Why something failed, in a sentence.
QString Reason(const FtpFailure &failure);
// A message about a path: the path as shown, two carriage returns, the text.
QString PathMessage(const QString &path, const QString &text);
// The question about a file that could not be sent: the path, two carriage
// returns and why; a server that would not create or write the file asks to
// check the folder's write permission.
QString FileFailure(const QString &localPath, const FtpFailure &failure);
// A file the server kept other than it was sent.
QString ShortFile(const QString &localPath);
// The end of an upload and what it did with the files, two lines.
QString UploadSummary(bool completed, qint64 sent, qint64 unchanged, qint64 failed);

} // namespace FtpMessages
