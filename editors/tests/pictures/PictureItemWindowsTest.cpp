// The two item dialogs of the picture editors as the items open them:
// "Opzioni immagine" for a slide and "Opzioni miniatura" for a gallery
// picture.  Only Ok hands anything back (also after the link editor was
// confirmed inside them), the link editor comes without its tool-tip tab,
// the boxes keep markup out, and Enter in the thumbnail's title is Ok.

#include "GalleryItemWindow.h"
#include "SlideWindow.h"

#include "EditorHostFixture.h"
#include "GalleryItem.h"
#include "HelpBook.h"
#include "Link.h"
#include "PlainTextBox.h"
#include "QStringPrinter.h"
#include "ScriptedLinkEditor.h"
#include "ScriptedPrompter.h"
#include "SlideItem.h"
#include "UiTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Works on single items without an editor around them. ShowDialog() makes the window through the
// registered maker, the scripted prompter runs the test's steps inside it, and the item is
// compared afterwards with the values set here.
class PictureItemWindows : public ::testing::Test
{
protected:
    PictureItemWindows()
    {
        // The makers hand out the real windows, which is why the scripts can cast the dialog to
        // its window class.
        SlideDialog::setMaker([] { return std::make_unique<SlideWindow>(); });
        GalleryItemDialog::setMaker([] { return std::make_unique<GalleryItemWindow>(); });
        slide.setFileName(QStringLiteral("/foto/faro.jpg"));
        slide.setDescription(QStringLiteral("Il faro"));
        slide.Link().setAction(Link::Email);
        slide.Link().setData(QStringLiteral("info@esempio.it"));
        // The picture's link is left untouched, so it starts as Link::None; the cancelling test
        // below relies on that.
        picture.setFileName(QStringLiteral("/foto/molo.jpg"));
        picture.setTitle(QStringLiteral("Il molo"));
        picture.setDescription(QStringLiteral("Al tramonto"));
    }
    ~PictureItemWindows() override
    {
        // The makers are static and would outlive this fixture, so they are taken back for
        // whatever test runs next in the same program.
        SlideDialog::setMaker(nullptr);
        GalleryItemDialog::setMaker(nullptr);
    }

    // The link editor confirmed on a link to an address.
    void confirmLinkEditor()
    {
        // Must be called before the link button is clicked. The session differs from the slide's
        // starting link in both kind and data, so a change cannot go unnoticed.
        ScriptedLinkEditor::Session session;
        session.action = Link::Url;
        session.data = QStringLiteral("http://esempio.it/|1");
        linkEditor.add(session);
    }

    static void click(QPushButton &button) { QTest::mouseClick(&button, Qt::LeftButton); }

    ScriptedPrompter prompter;
    // Declared after the prompter it refers to, and so destroyed before it.
    PrompterScope prompterScope{prompter};
    ScriptedLinkEditor linkEditor;
    Site site;
    SlideItem slide;
    GalleryItem picture;
};

// ------------------------------------------------------------------ slide

TEST_F(PictureItemWindows, AnnullaAfterAConfirmedLinkLeavesTheSlideAsItWas)
{
    confirmLinkEditor();
    QString linkShown;
    // Capturing by reference works because the script runs inside ShowDialog(), while the test's
    // variables are still alive.
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = dynamic_cast<SlideWindow &>(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Opzioni immagine"));
        EXPECT_EQ(window.descriptionBox().text(), QStringLiteral("Il faro"));
        // The texts for the kinds of link are numbered from 3900 by the value of the action.
        EXPECT_EQ(window.linkBox().text(), GetResText(3900 + Link::Email));
        EXPECT_EQ(window.linkButton().toolTip(), QStringLiteral("Scegli..."));
        click(window.linkButton());
        // Kept for later, because the window is not there to be asked once ShowDialog() has
        // returned.
        linkShown = window.linkBox().text();
        window.descriptionBox().selectAll();
        QTest::keyClicks(&window.descriptionBox(), QStringLiteral("Altro"));
        click(window.cancelButton());
    });
    // False means cancelled. Both the link confirmed inside and the new caption must then be
    // dropped together.
    EXPECT_FALSE(slide.ShowDialog(nullptr, site));
    ASSERT_EQ(linkEditor.shown().size(), 1);
    EXPECT_TRUE(linkEditor.shown().at(0).optionsTabRemoved) << "no tool-tip tab";
    EXPECT_EQ(linkEditor.shown().at(0).site, &site);
    EXPECT_EQ(linkEditor.shown().at(0).action, Link::Email) << "the editor opens on the slide's link";
    EXPECT_EQ(linkShown, GetResText(3900 + Link::Url)) << "the box names the chosen kind";
    EXPECT_EQ(slide.Description(), QStringLiteral("Il faro"));
    EXPECT_EQ(slide.Link().Action(), Link::Email);
    EXPECT_EQ(slide.Link().Data(), QStringLiteral("info@esempio.it"));
}

// The counterpart of the cancelled dialog: the same steps ended with Ok, now with a caption that
// tests which characters get in.
TEST_F(PictureItemWindows, OkHandsBackTheCaptionOnSeveralLinesAndTheChosenLink)
{
    confirmLinkEditor();
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = dynamic_cast<SlideWindow &>(dialog);
        click(window.linkButton());
        PlainTextBox &box = window.descriptionBox();
        box.setFocus();
        box.selectAll();
        // Markup characters beep and stay out; Enter starts a new line.
        QTest::keyClicks(&box, QStringLiteral("<b>\"Faro\"</b> a/b\\c"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("Sera"));
        EXPECT_TRUE(dialog.isVisible()) << "Enter in the caption is no Ok";
        click(window.okButton());
    });
    EXPECT_TRUE(slide.ShowDialog(nullptr, site));
    EXPECT_EQ(slide.Description(), QStringLiteral("bFaro/b a/bc\r\nSera"));
    EXPECT_EQ(slide.Link().Action(), Link::Url);
    EXPECT_EQ(slide.Link().Data(), QStringLiteral("http://esempio.it/|1"));
}

TEST_F(PictureItemWindows, TheCaptionHoldsAtMost1024CharactersTypedOrPasted)
{
    SlideWindow window;
    PlainTextBox &box = window.descriptionBox();
    // The window is used directly here, without an item, because only the caption box's limit is
    // of interest.
    window.setControls({QString(1020, QLatin1Char('a')), QString()});
    box.setFocus();
    box.moveCursor(QTextCursor::End);
    // 1020 characters leave room for four: b, c, d and e go in and the f is refused.
    QTest::keyClicks(&box, QStringLiteral("bcdef"));
    EXPECT_EQ(box.text().size(), 1024);
    EXPECT_TRUE(box.text().endsWith(QStringLiteral("abcde")));
    // A line break counts as two.
    box.setText(QString(1023, QLatin1Char('a')));
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(&box, Qt::Key_Return);
    // 1023 + 2 would be 1025, so the line break is refused whole and not cut to a single
    // character.
    EXPECT_EQ(box.text().size(), 1023);
    // Pasted text is cut to what still fits.
    box.setText(QString(1000, QLatin1Char('a')));
    box.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QString(50, QLatin1Char('z')));
    box.paste();
    // 1000 characters leave room for 24 of the 50 pasted.
    EXPECT_EQ(box.text().size(), 1024);
    EXPECT_TRUE(box.text().endsWith(QString(24, QLatin1Char('z'))));
}

// ---------------------------------------------------------------- gallery

TEST_F(PictureItemWindows, EnterInTheTitlePressesOk)
{
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = dynamic_cast<GalleryItemWindow &>(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Opzioni miniatura"));
        // The dialog opens with the cursor in the title, so the script types without setting the
        // focus.
        EXPECT_EQ(window.focusWidget(), &window.titleBox());
        window.titleBox().selectAll();
        QTest::keyClicks(&window.titleBox(), QStringLiteral("<Il> \"molo\" a/b"));
        QTest::keyClick(&window.titleBox(), Qt::Key_Return);
        // Return has already closed the dialog, so the script ends without clicking Ok.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(window.Tag(), ItemDialog::TagOk);
    });
    EXPECT_TRUE(picture.ShowDialog(nullptr, site, true));
    // The title refuses < > and the quotation marks but takes the slash.
    EXPECT_EQ(picture.Title(), QStringLiteral("Il molo a/b"));
    EXPECT_EQ(picture.Description(), QStringLiteral("Al tramonto"));
}

// The last argument of ShowDialog() says whether the pop-ups are on. When they are off, the old
// text is still shown and has to come back from Ok unchanged.
TEST_F(PictureItemWindows, WithoutPopUpsTheDescriptionIsOutOfReachAndKeptOnOk)
{
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = dynamic_cast<GalleryItemWindow &>(dialog);
        EXPECT_FALSE(window.descriptionBox().isEnabled());
        EXPECT_FALSE(window.descriptionLabel().isEnabled());
        EXPECT_EQ(window.descriptionBox().text(), QStringLiteral("Al tramonto"));
        // Keys sent to a disabled box change nothing; the check after Ok would show it if they
        // did.
        QTest::keyClicks(&window.descriptionBox(), QStringLiteral("xyz"));
        click(window.okButton());
    });
    EXPECT_TRUE(picture.ShowDialog(nullptr, site, false));
    EXPECT_EQ(picture.Description(), QStringLiteral("Al tramonto"));
}

TEST_F(PictureItemWindows, AnnullaLeavesTitleDescriptionAndLinkAsTheyWere)
{
    confirmLinkEditor();
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = dynamic_cast<GalleryItemWindow &>(dialog);
        click(window.linkButton());
        EXPECT_EQ(window.linkBox().text(), GetResText(3900 + Link::Url));
        // setText() puts the new values in directly, without the typing filter, since only their
        // being dropped matters here.
        window.titleBox().setText(QStringLiteral("Altro"));
        window.descriptionBox().setText(QStringLiteral("Altro ancora"));
        // Leaves by Escape, which a Qt dialog treats as a rejection, so this way out is covered as
        // well as the Cancel button.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(picture.ShowDialog(nullptr, site, true));
    ASSERT_EQ(linkEditor.shown().size(), 1);
    EXPECT_TRUE(linkEditor.shown().at(0).optionsTabRemoved);
    EXPECT_EQ(picture.Title(), QStringLiteral("Il molo"));
    EXPECT_EQ(picture.Description(), QStringLiteral("Al tramonto"));
    EXPECT_EQ(picture.Link().Action(), Link::None);
}

// Leaves one screenshot of each dialog and checks that no control of the thumbnail window reaches
// past its border.
TEST_F(PictureItemWindows, BothDialogsAsTheUserSeesThem)
{
    SlideWindow slideWindow;
    slideWindow.setControls({QStringLiteral("Il faro al tramonto,\r\nvisto dal molo"), GetResText(3900 + Link::Url)});
    slideWindow.show();
    // Lets the pending show and layout events run, so the picture has the controls in their final
    // places.
    QCoreApplication::processEvents();
    ASSERT_TRUE(slideWindow.grab().save(EditorScreenshotPath(QStringLiteral("slide-dialog.png"))));

    GalleryItemWindow galleryWindow;
    GalleryItemDialog::Controls controls;
    controls.txtTitle = QStringLiteral("Il molo");
    controls.txtDescr = QStringLiteral("Il molo vecchio al tramonto");
    controls.txtLink = GetResText(3900 + Link::None);
    galleryWindow.setControls(controls);
    galleryWindow.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(galleryWindow.grab().save(EditorScreenshotPath(QStringLiteral("thumbnail-dialog.png"))));
    // Every control inside the window.
    for (QWidget *each : galleryWindow.findChildren<QWidget *>()) {
        // Only direct children are compared, since a widget's geometry is given in its parent's
        // coordinates. Hidden ones are passed over.
        if (each->parentWidget() == &galleryWindow && each->isVisible()) {
            EXPECT_TRUE(galleryWindow.rect().contains(each->geometry())) << each->objectName().toStdString();
        }
    }
}

// Ties the topic numbers of the windows to the help that ships: each number needs a page of its
// own and an entry in the index.
TEST_F(PictureItemWindows, F1TopicsOfBothEditorsShipAndAreListed)
{
    const HelpBook book;
    QFile contents(book.indexPath());
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QByteArray index = contents.readAll();
    SlideWindow slideWindow;
    GalleryItemWindow galleryWindow;
    // HelpTopic() is called through the base type ItemDialog, for both windows in the same way.
    EXPECT_EQ(static_cast<ItemDialog &>(slideWindow).HelpTopic(), 5556);
    EXPECT_EQ(static_cast<ItemDialog &>(galleryWindow).HelpTopic(), 5555);
    for (const int topic : {5555, 5556}) {
        EXPECT_TRUE(QFile::exists(book.topicPath(topic))) << topic;
        // The index must hold the link exactly in this form, for example href="5555.html".
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1.html\"").arg(topic).toLatin1())) << topic;
    }
}

} // namespace
