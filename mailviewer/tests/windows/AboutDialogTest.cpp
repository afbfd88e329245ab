/*
 * Tests an about box in two steps. First the texts are worked out from plain inputs, such as
 * version record, processor, system name and memory, with no window involved; then a dialog is
 * filled from the same sample, clicked and closed. Its links go to a recording opener, so that the
 * test can look at what was opened.
 */
#include "AboutDialog.h"
#include "AboutTexts.h"
#include "RecordingOpener.h"
#include "ViewerScreenshots.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

VersionInfo shippedVersion()
{
    VersionInfo info;
    info.ProductName = "Rozozuze";
    info.CompanyName = "Tarsk";
    info.Description = "Outlook Express Message Database Viewer";
    info.Copyright = QStringLiteral("Copyright \u00a9 Tarsk");
    // Release and Build are left alone; the expected Version 1.2.0 counts on Release starting at
    // 0.
    info.Major = 1;
    info.Minor = 2;
    return info;
}

AboutTexts::Inputs sampleInputs()
{
    AboutTexts::Inputs inputs;
    inputs.version = shippedVersion();
    // Name, vendor, model and speed in MHz. The cases below show vendor 1 as Intel, 2 as AMD and 0
    // as unknown.
    inputs.processor = {"Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz", 1, "", 1800};
    inputs.osName = "Debian GNU/Linux 12 (bookworm)";
    // 536330240 / 1024 = 523760, shown as 523,760 KB.
    inputs.totalPhysMemory = 536330240;
    return inputs;
}

} // namespace

TEST(AboutTexts, FillsTheLabelsFromWhatItIsTold)
{
    const AboutTexts texts = AboutTexts::From(sampleInputs());
    EXPECT_EQ(texts.product, "Rozozuze");
    EXPECT_EQ(texts.description, "Tarsk Outlook Express Message Database Viewer");
    EXPECT_EQ(texts.version, "Version 1.2.0");
    EXPECT_EQ(texts.cpu, "CPU: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz - 1800 Mhz");
    EXPECT_EQ(texts.os, "OS: Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(texts.memory, "Memory: 523,760 KB");
    EXPECT_EQ(texts.copyright, QStringLiteral("Copyright \u00a9 Tarsk"));
    EXPECT_FALSE(texts.comment.isEmpty());
}

TEST(AboutTexts, CoversTheOtherCases)
{
    // Each row changes the inputs in one respect and names, by member pointer, the one label to
    // compare. Blanks before a processor name stay and those after it go, but a name of nothing
    // but blanks counts as missing. A description that equals the product name, letter case aside,
    // is dropped and leaves the company.
    struct Case
    {
        const char *what;
        std::function<void(AboutTexts::Inputs &)> change;
        QString AboutTexts::*label;
        QString expected;
    } cases[] = {
        {"comments follow the version", [](AboutTexts::Inputs &i) { i.version->Comments = "beta"; },
         &AboutTexts::version, "Version 1.2.0 - beta"},
        {"no version record", [](AboutTexts::Inputs &i) { i.version.reset(); }, &AboutTexts::version,
         "Version information not available"},
        {"a name of blanks keeps them", [](AboutTexts::Inputs &i) { i.processor.NameString = "   Pentium"; },
         &AboutTexts::cpu, "CPU:    Pentium - 1800 Mhz"},
        {"the padding after a name goes",
         [](AboutTexts::Inputs &i) { i.processor.NameString = "AMD EPYC 7B13 64-Core Processor                "; },
         &AboutTexts::cpu, "CPU: AMD EPYC 7B13 64-Core Processor - 1800 Mhz"},
        {"no name: vendor and model",
         [](AboutTexts::Inputs &i) { i.processor = {"", 1, "Pentium III", 866}; }, &AboutTexts::cpu,
         "CPU: Intel Pentium III - 866 Mhz"},
        {"no model name", [](AboutTexts::Inputs &i) { i.processor = {"  ", 2, "", 700}; }, &AboutTexts::cpu,
         "CPU: AMD  - 700 Mhz"},
        {"an unknown vendor", [](AboutTexts::Inputs &i) { i.processor = {"", 0, "", 500}; }, &AboutTexts::cpu,
         "CPU: Unknown  - 500 Mhz"},
        {"the comment replaces the notice", [](AboutTexts::Inputs &i) { i.comment = "Licensed to Anna"; },
         &AboutTexts::comment, "Licensed to Anna"},
        {"product equal to description", [](AboutTexts::Inputs &i) { i.version->Description = "ROZOZUZE"; },
         &AboutTexts::description, "Tarsk"},
        {"Czech", [](AboutTexts::Inputs &i) { i.language = AboutTexts::Language::Czech; }, &AboutTexts::memory,
         QStringLiteral("Pam\u011b\u0165: 523,760 KB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh inputs for each row, so that no change reaches the next one.
        AboutTexts::Inputs inputs = sampleInputs();
        c.change(inputs);
        EXPECT_EQ(AboutTexts::From(inputs).*c.label, c.expected);
    }
}

TEST(AboutDialog, ShowsItsLabelsAndOpensTheMakersLinks)
{
    RecordingOpener opener;
    // Declared after opener, so it ends first and does not outlive the object it was given.
    OpenerScope scope(opener);
    AboutDialog box(AboutTexts::From(sampleInputs()));
    box.show();
    EXPECT_EQ(box.size(), QSize(397, 281));
    EXPECT_EQ(box.label("lproduct")->text(), "Rozozuze");
    EXPECT_EQ(box.label("lVer")->text(), "Version 1.2.0");
    EXPECT_EQ(box.label("lMem")->text(), "Memory: 523,760 KB");
    EXPECT_TRUE(SaveViewerScreenshot(box, "about-box.png"));
    QTest::mouseClick(box.label("lCopy"), Qt::LeftButton);
    QTest::mouseClick(box.label("Image1"), Qt::LeftButton);
    // Fatal on failure, as the lines below index the list; the order is that of the clicks.
    ASSERT_EQ(opener.opened().size(), 2);
    EXPECT_EQ(opener.opened()[0].scheme(), "mailto");
    EXPECT_EQ(opener.opened()[1].scheme(), "https");
    // A QDialog normally rejects on Esc; this one must accept.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.result(), QDialog::Accepted) << "Esc closes as OK does";
}
