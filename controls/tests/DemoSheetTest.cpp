/*
 * Builds one tall picture of the controls and windows, each grabbed in a chosen state, and saves
 * it as a PNG beside the test program. The test opens a section with row, brings a widget into its
 * state by setters or by mouse events from send, and hands it to add, which takes its picture at
 * once; the widget may then go at the end of its block. At the end render lays the sections out in
 * two passes, measuring and painting. The only checks are that the file is saved and is larger
 * than 10000 bytes.
 */
#include "AbortTarget.h"
#include "AppFolders.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "HelpBook.h"
#include "HelpWindow.h"
#include "InputDialog.h"
#include "NoticeDialog.h"
#include "NumberBar.h"
#include "ProgressWindow.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "QxSlider.h"
#include "ResourcePictures.h"
#include "TestEnvironment.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

// One picture of every control and shared window in its states, for a
// person to look at: build/bin/ui-demo-sheet.png.
namespace {

// In pixels. Gap is both the margin and the space between items, so a line holds pictures up to x
// = 1484.
constexpr int SheetWidth = 1500;
constexpr int Gap = 16;
constexpr int CaptionHeight = 18;

// Rows and items keep the order of the calls. The images are held by value, so no widget is needed
// any more when render runs.
class Sheet
{
public:
    explicit Sheet(const QString &title) : m_title(title) {}

    void row(const QString &heading) { m_rows.append({heading, {}}); }
    // last() needs a row, so row must have been called before the first add.
    void add(const QString &caption, const QImage &picture) { m_rows.last().items.append({caption, picture}); }
    // grab also renders a widget that has not been shown, and takes the look of this moment; later
    // changes do not reach the sheet.
    void add(const QString &caption, QWidget &widget) { add(caption, widget.grab().toImage()); }

    QImage render() const
    {
        QList<int> heights;
        // 60 pixels for the title, the same 60 at which the painting pass starts its y.
        int total = 60;
        for (const Row &row : m_rows) {
            int height = 0;
            int x = Gap;
            int rowHeight = 0;
            for (const Item &item : row.items) {
                // Both passes must break lines by this same test, or the heights measured here no
                // longer fit what is painted. A picture 400 wide at x = 1100 would end at 1500,
                // beyond 1484, and goes to a new line.
                if (x + item.picture.width() > SheetWidth - Gap) {
                    height += rowHeight + CaptionHeight + Gap;
                    x = Gap;
                    rowHeight = 0;
                }
                rowHeight = std::max(rowHeight, item.picture.height());
                x += itemWidth(item) + Gap;
            }
            // The last line has not been added yet, and 30 is the strip for the heading. A section
            // with one line of 46-pixel buttons takes 46 + 18 + 16 + 30 = 110.
            height += rowHeight + CaptionHeight + Gap + 30;
            heights.append(height);
            total += height;
        }
        QImage sheet(SheetWidth, total, QImage::Format_RGB32);
        sheet.fill(QColor(0xF4, 0xF4, 0xF4));
        QPainter painter(&sheet);
        QFont headingFont(QStringLiteral("DejaVu Sans"));
        headingFont.setPixelSize(18);
        headingFont.setBold(true);
        painter.setFont(headingFont);
        painter.drawText(Gap, 32, m_title);
        int y = 60;
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            const Row &row = m_rows[r];
            painter.setFont(headingFont);
            painter.setPen(QColor(0x1F, 0x4E, 0x8C));
            painter.drawText(Gap, y + 18, row.heading);
            painter.drawLine(Gap, y + 24, SheetWidth - Gap, y + 24);
            int x = Gap;
            int top = y + 30;
            int rowHeight = 0;
            for (const Item &item : row.items) {
                if (x + item.picture.width() > SheetWidth - Gap) {
                    top += rowHeight + CaptionHeight + Gap;
                    x = Gap;
                    rowHeight = 0;
                }
                painter.setFont(captionFont());
                painter.setPen(QColor(0x33, 0x33, 0x33));
                painter.drawText(x, top + 12, item.caption);
                painter.drawImage(x, top + CaptionHeight, item.picture);
                painter.setPen(QColor(0xC8, 0xC8, 0xC8));
                // A one-pixel pen draws a rectangle one wider and higher than its size, so this
                // outline lies just outside the picture: for one 86 wide at x = 16 it runs at 15
                // and 102.
                painter.drawRect(QRect(QPoint(x - 1, top + CaptionHeight - 1), item.picture.size() + QSize(1, 1)));
                rowHeight = std::max(rowHeight, item.picture.height());
                x += itemWidth(item) + Gap;
            }
            y += heights[r];
        }
        return sheet;
    }

private:
    struct Item
    {
        QString caption;
        QImage picture;
    };
    // Keeps the captions of neighbours apart: an 86-pixel button with a short caption still takes
    // 120, so the next item starts at 16 + 120 + 16 = 152.
    static int itemWidth(const Item &item)
    {
        return std::max({item.picture.width(), 120, QFontMetrics(captionFont()).horizontalAdvance(item.caption)});
    }
    static QFont captionFont()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        return font;
    }
    struct Row
    {
        QString heading;
        QList<Item> items;
    };
    QString m_title;
    QList<Row> m_rows;
};

// Small pictures for the buttons: a round badge with a sign.
QPixmap badge(const QColor &colour, const QString &sign, int size = 24)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(130));
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Whole-number division: a badge of 24 gets a sign of 16 pixels, one of 28 a sign of 18.
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, sign);
    return picture;
}

QPixmap resource(const char *name)
{
    return LoadResPic(QString::fromLatin1(name)).pixmap;
}

QImage enlarged(const QPixmap &picture, int factor)
{
    // Fast scaling repeats pixels without blending, so at factor 3 each becomes a sharp 3 by 3
    // block.
    return picture.toImage().scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Hands the widget a mouse event directly, without moving the real pointer. sendEvent returns
// after the event is handled, so a picture taken next shows its effect. The point is in the
// widget's own coordinates.
void send(QWidget &widget, QEvent::Type type, const QPoint &point, Qt::MouseButton button = Qt::LeftButton)
{
    // The first button is the one that caused the event, the second the ones held after it: a move
    // has neither, a press has both, a release only the first. A move therefore counts as
    // hovering, not dragging.
    QMouseEvent event(type, point, widget.mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

std::unique_ptr<QxButton> pushButton(const QString &caption, const QPixmap &picture = {})
{
    auto button = std::make_unique<QxButton>();
    // Places are in twips, 15 to a pixel: TextWidth 1290 is the full 86 pixels, and ImageX 465 is
    // 31, which centres a 24-pixel badge, as (86 - 24) / 2 = 31. With a picture the caption drops
    // from 4 to 28 pixels.
    QVariantMap settings{{QStringLiteral("Caption"), caption},
                         {QStringLiteral("TextWidth"), 1290},
                         {QStringLiteral("TextY"), picture.isNull() ? 60 : 420},
                         {QStringLiteral("UnderlineOver"), true}};
    if (!picture.isNull()) {
        settings.insert(QStringLiteral("ImageUp"), picture);
        settings.insert(QStringLiteral("ImageX"), 465);
        settings.insert(QStringLiteral("ImageY"), 75);
    }
    button->ReadProperties(settings);
    button->resize(86, picture.isNull() ? 22 : 46);
    return button;
}

class NoAbort : public AbortTarget
{
public:
    void setAbort(bool) override {}
};

} // namespace

TEST(DemoSheet, ShowsEveryControlAndSharedWindowInItsStates)
{
    // The colour windows below are given this file, so settings kept from an earlier run could
    // change the picture.
    QFile::remove(AppFolders::settingsFilePath());
    Sheet sheet(QStringLiteral("Lumbra - finestre comuni e controlli propri"));

    sheet.row(QStringLiteral("Immagini del programma (ingrandite 3 volte)"));
    for (const char *name : {"BMP_BTN_UP", "BMP_BTN_OVER", "BMP_BTN_DOWN", "BMP_BTN_DISABLED", "BMP_INV_COLOR",
                             "ICO_PICKER", "CUR_HAND", "CUR_LINK", "CUR_PICKER"})
        sheet.add(QString::fromLatin1(name), enlarged(resource(name), 3));

    sheet.row(QStringLiteral("QxButton a pulsante: su, sopra (sottolineato), premuto, disabilitato"));
    {
        auto up = pushButton(QStringLiteral("Avanti"));
        sheet.add(QStringLiteral("su"), *up);
        auto over = pushButton(QStringLiteral("Avanti"));
        over->show();
        send(*over, QEvent::MouseMove, QPoint(40, 11));
        sheet.add(QStringLiteral("sopra"), *over);
        auto down = pushButton(QStringLiteral("Avanti"));
        down->show();
        // No release follows, so the button is still down when its picture is taken.
        send(*down, QEvent::MouseButtonPress, QPoint(40, 11));
        sheet.add(QStringLiteral("premuto"), *down);
        auto disabled = pushButton(QStringLiteral("Avanti"));
        // Comes before setState, because a new disabled colour shows only when the state is set
        // next.
        disabled->setDisabledColor(RGBColour(0xA0, 0xA0, 0xA0));
        disabled->setState(QxButton::DisabledState);
        sheet.add(QStringLiteral("disabilitato"), *disabled);
        auto picture = pushButton(QStringLiteral("Aiuto"), badge(QColor(0x2F, 0x6C, 0xB5), QStringLiteral("?")));
        sheet.add(QStringLiteral("con immagine"), *picture);
        auto pictureDown = pushButton(QStringLiteral("Prova"), badge(QColor(0x2F, 0x8C, 0x4F), QStringLiteral(">")));
        pictureDown->show();
        send(*pictureDown, QEvent::MouseButtonPress, QPoint(40, 20));
        sheet.add(QStringLiteral("con immagine, premuto"), *pictureDown);
    }

    sheet.row(QStringLiteral("QxButton piatto (sezioni), a levetta e a opzione (schede)"));
    {
        auto flat = [](const QString &caption, qint32 state) {
            auto button = std::make_unique<QxButton>();
            // Style and State go in together, since a push button ignores the current state.
            // QVariantMap sorts by key, so the order of the entries here has no bearing.
            button->ReadProperties({{QStringLiteral("Style"), QxButton::FlatStyle},
                                    {QStringLiteral("Caption"), caption},
                                    {QStringLiteral("BackColor"), uint(0xFFFFFF)},
                                    {QStringLiteral("DisabledColor"), uint(0xC0C0C0)},
                                    {QStringLiteral("ImageUp"), badge(QColor(0x60, 0x60, 0x60), QStringLiteral("1"), 28)},
                                    {QStringLiteral("ImageOver"), badge(QColor(0xC8, 0x3A, 0x2A), QStringLiteral("1"), 28)},
                                    {QStringLiteral("ImageDisabled"), badge(QColor(0xD0, 0xD0, 0xD0), QStringLiteral("1"), 28)},
                                    {QStringLiteral("ImageX"), 630},
                                    {QStringLiteral("ImageY"), 60},
                                    {QStringLiteral("TextY"), 540},
                                    {QStringLiteral("TextWidth"), 1650},
                                    {QStringLiteral("State"), state}});
            button->resize(110, 54);
            return button;
        };
        auto normal = flat(QStringLiteral("Modello"), QxButton::NormalState);
        sheet.add(QStringLiteral("piatto"), *normal);
        auto current = flat(QStringLiteral("Modello"), QxButton::CurrentState);
        sheet.add(QStringLiteral("piatto, sezione attuale"), *current);
        auto off = flat(QStringLiteral("Modello"), QxButton::DisabledState);
        sheet.add(QStringLiteral("piatto, disabilitato"), *off);

        auto toggle = pushButton(QStringLiteral("Grassetto"));
        toggle->setStyle(QxButton::ToggleStyle);
        sheet.add(QStringLiteral("levetta, su"), *toggle);
        auto toggled = pushButton(QStringLiteral("Grassetto"));
        toggled->setStyle(QxButton::ToggleStyle);
        toggled->setValue(true);
        sheet.add(QStringLiteral("levetta, giù"), *toggled);

        QWidget tabs;
        tabs.resize(3 * 90 + 10, 30);
        // Declared after tabs and so destroyed before it, while the buttons that tabs owns still
        // exist.
        QxButtonArray group;
        const QStringList captions{QStringLiteral("Generale"), QStringLiteral("Bordo"), QStringLiteral("Sfondo")};
        for (int i = 0; i < 3; ++i) {
            auto *tab = new QxButton(&tabs);
            tab->ReadProperties({{QStringLiteral("Style"), QxButton::OptionStyle},
                                 {QStringLiteral("Caption"), captions[i]},
                                 {QStringLiteral("TextY"), 60},
                                 {QStringLiteral("TextWidth"), 1290}});
            // A step of 90 for 86-pixel tabs leaves 4 between them: they start at 5, 95 and 185,
            // and the last ends 9 pixels short of the 280-wide parent.
            tab->setGeometry(5 + i * 90, 4, 86, 22);
            group.add(*tab, i);
        }
        tabs.show();
        // Chosen by a full click rather than by setValue, which would leave the other options as
        // they are.
        send(*group.item(1), QEvent::MouseButtonPress, QPoint(40, 11));
        send(*group.item(1), QEvent::MouseButtonRelease, QPoint(40, 11));
        sheet.add(QStringLiteral("gruppo di opzioni, scelta la seconda"), tabs);
    }

    sheet.row(QStringLiteral("QxSlider"));
    {
        QxSlider blank;
        blank.setCaption(QStringLiteral("Luminosità"));
        blank.setMin(-100);
        blank.setMax(100);
        blank.show();
        sheet.add(QStringLiteral("non in uso, 0"), blank);
        QxSlider used;
        used.setCaption(QStringLiteral("Contrasto"));
        used.setMin(-100);
        used.setMax(100);
        used.setValue(40);
        used.show();
        sheet.add(QStringLiteral("in uso, 40"), used);
        QxSlider red;
        red.setCaption(QStringLiteral("Rosso"));
        red.setMin(-255);
        red.setMax(255);
        red.setValue(-255);
        red.resize(102, 45);
        red.show();
        sheet.add(QStringLiteral("102 x 45, al minimo"), red);
        QxSlider soft;
        soft.setCaption(QStringLiteral("Sfocatura"));
        soft.setMin(1);
        soft.setMax(10);
        soft.setValue(10);
        soft.resize(102, 45);
        soft.show();
        sheet.add(QStringLiteral("102 x 45, al massimo"), soft);
    }

    sheet.row(QStringLiteral("Avviso e richiesta di un valore"));
    {
        // The dialogs are grabbed without being run; exec would wait for a person and hold up the
        // test.
        NoticeDialog plain(nullptr, GetResText(1008), 0);
        sheet.add(QStringLiteral("avviso senza guida"), plain);
        NoticeDialog withHelp(nullptr, GetResText(1007), 1000);
        sheet.add(QStringLiteral("avviso con guida"), withHelp);
        InputDialog text(nullptr, GetResText(4009));
        text.setTextMode(QStringLiteral("nuova cartella"));
        sheet.add(QStringLiteral("testo"), text);
        InputDialog number(nullptr, GetResText(3039));
        number.setNumberMode(3, 1, 15);
        sheet.add(QStringLiteral("numero"), number);
    }

    sheet.row(QStringLiteral("Colori, cornici, numeri e avanzamento"));
    {
        ColorPickerWindow plain(nullptr, AppFolders::settingsFilePath(), ColorPicker::InvisibleEntry::Hidden,
                                HTMLToColor(QStringLiteral("#FF8000")));
        plain.show();
        // The rectangle comes from the picker but is sent to the window, so both must share one
        // origin; the palette needs at least 31 entries.
        send(plain, QEvent::MouseMove, plain.picker().palette()[30].rect.center());
        sheet.add(QStringLiteral("tavolozza: attuale e sotto il puntatore"), plain);
        ColorPickerWindow invisible(nullptr, AppFolders::settingsFilePath(), ColorPicker::InvisibleEntry::Shown,
                                    NoColor);
        invisible.show();
        send(invisible, QEvent::MouseMove, invisible.picker().invisibleRect().center());
        sheet.add(QStringLiteral("con \"Invisibile\""), invisible);

        QWidget buttons;
        buttons.resize(110, 34);
        auto *colour = new ColorButton(&buttons);
        colour->setGeometry(5, 5, 45, 24);
        SetColorButton(*colour, HTMLToColor(QStringLiteral("#2E6DA4")));
        auto *none = new ColorButton(&buttons);
        none->setGeometry(60, 5, 45, 24);
        SetColorButton(*none, NoColor);
        buttons.show();
        sheet.add(QStringLiteral("pulsanti colore"), buttons);

        QWidget panel;
        panel.resize(230, 100);
        // Read as twips the frame is 210 by 86 pixels at (8, 6), which fits the 230 by 100 panel.
        DrawFrame(panel, QRect(120, 90, 3150, 1290), QStringLiteral("&Dimensioni"));
        auto *box = new QLineEdit(&panel);
        box->setGeometry(20, 40, 57, 20);
        // A child of the box, so it lies inside the box's right end: 38 + 17 = 55 of 57 pixels.
        auto *bar = new NumberBar(box);
        bar->setGeometry(38, 2, 17, 16);
        bar->setRange(10, 1024);
        BindNumberBox(*box, *bar);
        bar->setValue(240);
        panel.show();
        sheet.add(QStringLiteral("cornice e casella numerica"), panel);

        // Declared first so that it outlives the window that is given a reference to it.
        NoAbort noAbort;
        ProgressWindow progress(noAbort, nullptr);
        progress.setMessage(GetResText(5002) + QStringLiteral(" Chi siamo"));
        progress.setValue(45);
        progress.setTransferred(1234567, 5678901);
        progress.show();
        sheet.add(QStringLiteral("avanzamento"), progress);
    }

    sheet.row(QStringLiteral("Guida"));
    {
        // The braces matter: with round brackets this would declare a function named help.
        HelpWindow help{HelpBook()};
        help.resize(560, 380);
        help.showTopic(1000);
        help.show();
        sheet.add(QStringLiteral("argomento 1000"), help);
    }

    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/ui-demo-sheet.png");
    // Stops the test when saving fails, so the size check does not run on a missing or earlier
    // file.
    ASSERT_TRUE(sheet.render().save(path));
    EXPECT_GT(QFileInfo(path).size(), 10000);
    QFile::remove(AppFolders::settingsFilePath());
}
