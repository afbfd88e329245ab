// Messages built and decoded by Python's email package, which stands as an
// independent decoder: ours must give the same text and the same bytes.

#include "MimeMessage.h"

#include "ProcessRunner.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// JSON strings cannot carry arbitrary bytes, so the script's values come as base64. A missing
// value gives an empty array.
QByteArray fromBase64(const QJsonValue &value)
{
    return QByteArray::fromBase64(value.toString().toLatin1());
}

// A function that returns a value cannot use ASSERT, so a failed open is recorded and the caller
// goes on with empty content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class MimeMessageOracleTest : public ::testing::Test
{
protected:
    // The script fills the folder with pairs such as msg0.eml and msg0.json and prints how many
    // there are. A count of zero fails, as the test would otherwise pass without comparing
    // anything.
    void SetUp() override
    {
        const ProcessRunner::Outcome python = ProcessRunner::run(
            QStringLiteral("python3"), {QStringLiteral(LUMBRA_TEST_DATA_DIR "/mime_oracle.py"), m_folder.path()});
        ASSERT_TRUE(python.finished);
        ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
        m_count = python.out.trimmed().toInt();
        ASSERT_GT(m_count, 0);
    }

    QString file(int index, const char *extension) const
    {
        return m_folder.file(QStringLiteral("msg%1.%2").arg(index).arg(QLatin1String(extension)));
    }

    TestFolder m_folder;
    int m_count = 0;
};

} // namespace

TEST_F(MimeMessageOracleTest, DecodesLikeAStandardDecoder)
{
    for (int index = 0; index < m_count; ++index) {
        SCOPED_TRACE(index);
        const QJsonObject expected = QJsonDocument::fromJson(readFile(file(index, "json"))).object();
        MimeMessage message;
        // The raw lines must be in place before Parse reads them.
        message.RawMail() = SplitLines(readFile(file(index, "eml")));
        message.Parse();

        EXPECT_EQ(message.Subject(), fromBase64(expected["subject"]));
        EXPECT_EQ(message.From(), fromBase64(expected["from"]));
        EXPECT_EQ(message.SendTo(), fromBase64(expected["to"]));

        // The message keeps the lines of all its text parts in one list, so the expected parts are
        // joined in order first.
        MimeLines expectedText;
        for (const QJsonValue &text : expected["texts"].toArray())
            expectedText += SplitLines(fromBase64(text));
        EXPECT_EQ(message.Text(), expectedText);

        const QJsonArray attachments = expected["attachments"].toArray();
        // Ends the test on a difference, since the loop below indexes both lists.
        ASSERT_EQ(message.AttachedFiles().Count(), attachments.size());
        for (qsizetype i = 0; i < attachments.size(); ++i) {
            const Attachment &file = message.AttachedFiles().Items(i);
            const QJsonObject attachment = attachments[i].toObject();
            EXPECT_EQ(file.FileName(), fromBase64(attachment["name"])) << i;
            // Compared as a bool so that a failure names the file and does not print its bytes.
            EXPECT_TRUE(file.Data() == fromBase64(attachment["data"])) << file.FileName().toStdString();
        }
    }
}
