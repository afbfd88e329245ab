/*
 * Turns the numbers, replies and failures the FTP client reports into text for the user, looking
 * each sentence up by number through GetResText and joining the pieces with line feeds. Reason
 * picks the sentence for a failure, and both the status line and the file question build on it.
 * Nothing here keeps state, so calls can come in any order.
 */
#include "FtpMessages.h"

#include "NumberText.h"
#include "PathRoutines.h"
#include "UiTexts.h"

namespace FtpMessages {

namespace {

QString headAndReason(const QString &reason)
{
    return GetResText(ExportFileErrorText) + QLatin1Char('\n') + reason;
}

} // namespace

QString Reason(const FtpFailure &failure)
{
    using R = FtpFailure::Reason;
    // With no default branch, a compiler can point out a reason added later without a sentence.
    // None, Other and values outside the enum end at the general text below.
    switch (failure.reason) {
    case R::Refused: return GetResText(RefusedText, failure.reply);
    case R::TlsRefused: return GetResText(TlsRefusedText, failure.reply);
    case R::NoSpace: return GetResText(NoSpaceText, failure.reply);
    case R::NoReply: return GetResText(NoReplyText, QString::number(failure.seconds));
    case R::Stalled: return GetResText(StalledText, QString::number(failure.seconds));
    case R::ConnectionLost: return GetResText(ConnectionLostText);
    case R::Unreachable: return GetResText(UnreachableText);
    case R::LocalFile: return GetResText(LocalFileText);
    case R::InvalidName: return GetResText(InvalidNameText);
    case R::Interrupted: return GetResText(InterruptedText);
    case R::NoTls: return GetResText(NoTlsText);
    case R::UntrustedCertificate: return GetResText(UntrustedCertificateText);
    case R::InvalidAddress: return GetResText(InvalidAddressText);
    case R::None:
    case R::Other: break;
    }
    return GetResText(OtherFailureText);
}

QString StatusText(int kind)
{
    // The text number is 4030 plus the kind, so kind 2 reads text 4032: the texts must stay in the
    // order of the client's status values.
    return kind >= FtpClient::Connected && kind <= FtpClient::Ready ? GetResText(int(StatusTexts) + kind) : QString();
}

QString StatusLine(int kind, const QString &info, const FtpFailure &failure)
{
    const bool failed = kind == FtpClient::ConnectionFailed || kind == FtpClient::OperationFailed;
    // The line feed is there even when info is empty, so a status always has two lines.
    return StatusText(kind) + QLatin1Char('\n') + (failed ? Reason(failure) : info);
}

QString PathMessage(const QString &path, const QString &text)
{
    // A name a server listed can be of any length.
    return FileMessage(ShownPath(path), text);
}

QString FileFailure(const QString &localPath, const FtpFailure &failure)
{
    // A refused write gets its own text in place of the usual head and reason, so the server's
    // reply is not shown here.
    if (failure.refusesWriting())
        return PathMessage(localPath, GetResText(ExportFileFailedText));
    return PathMessage(localPath, headAndReason(Reason(failure)));
}

QString ShortFile(const QString &localPath)
{
    return PathMessage(localPath, headAndReason(GetResText(ShortFileText)));
}

QString UploadSummary(bool completed, qint64 sent, qint64 unchanged, qint64 failed)
{
    // Zero counts are listed too.
    const QStringList counts{GetResText(SentCountText, FormatGroupedNumber(sent)),
                             GetResText(UnchangedCountText, FormatGroupedNumber(unchanged)),
                             GetResText(FailedCountText, FormatGroupedNumber(failed))};
    return GetResText(completed ? UploadCompletedText : UploadStoppedText) + QLatin1Char('\n')
        + counts.join(QStringLiteral(", "));
}

} // namespace FtpMessages
