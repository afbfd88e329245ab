#include "PinnedFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const QString Sample = QStringLiteral("Impostazioni Hamburg 1234");

QImage drawn(const QString &family, int pointSize, bool bold)
{
    QFont font(family);
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(Sample) + 8, metrics.height() + 8, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 4 + metrics.ascent(), Sample);
    return image;
}

// The mean width of the strokes: the length of the runs of ink (pixels at
// least half dark) met along the rows.  Spacing letters further apart does
// not change it; only heavier strokes do.
double strokeWidth(const QImage &image)
{
    qint64 inked = 0;
    qint64 runs = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        bool inRun = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool ink = row[x] < 128;
            inked += ink;
            if (ink && !inRun)
                ++runs;
            inRun = ink;
        }
    }
    return runs == 0 ? 0 : double(inked) / double(runs);
}

struct FaceCase
{
    const char *family;
    int pointSize;
};

class PinnedBold : public testing::TestWithParam<FaceCase> {};

// Titles and table headers ask for bold: every pinned family must draw it
// with heavier strokes, whether its bold face is a real one or synthesised.
TEST_P(PinnedBold, DrawsHeavierStrokesThanRegular)
{
    ASSERT_FALSE(PinnedFonts::configFile().isEmpty()) << "fonts/fonts.conf is missing beside the tests";
    const QString family = QString::fromLatin1(GetParam().family);
    const QImage regular = drawn(family, GetParam().pointSize, false);
    const QImage bold = drawn(family, GetParam().pointSize, true);
    const double regularStroke = strokeWidth(regular);
    const double boldStroke = strokeWidth(bold);
    // A real bold face is 1.3 to 1.8 times as heavy here; a face that only
    // spaces the regular strokes apart stays near 1.
    EXPECT_GT(boldStroke, regularStroke * 1.2) << GetParam().family << " " << GetParam().pointSize << "pt: regular "
                                              << regularStroke << " px, bold " << boldStroke << " px";

    if (GetParam().pointSize == 8) {
        // The sample a person looks at: regular above bold, at the size of the windows' texts.
        QImage sample(std::max(regular.width(), bold.width()), regular.height() + bold.height(),
                      QImage::Format_Grayscale8);
        sample.fill(Qt::white);
        QPainter painter(&sample);
        painter.drawImage(0, 0, regular);
        painter.drawImage(0, regular.height(), bold);
        painter.end();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        sample.scaled(sample.size() * 3).save(folder + QStringLiteral("/bold-") + QString(family).remove(' ')
                                              + QStringLiteral(".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PinnedBold,
                         testing::Values(FaceCase{"Tahoma", 8}, FaceCase{"Tahoma", 14}, FaceCase{"MS Sans Serif", 8},
                                         FaceCase{"Arial", 8}, FaceCase{"Arial", 14}, FaceCase{"Verdana", 8},
                                         FaceCase{"Times New Roman", 14}, FaceCase{"Courier New", 14}),
                         [](const testing::TestParamInfo<FaceCase> &info) {
                             return QString::fromLatin1(info.param.family).remove(' ').toStdString() + "_"
                                    + std::to_string(info.param.pointSize) + "pt";
                         });

} // namespace
