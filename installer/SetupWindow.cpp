/*
 * Builds the controls of all pages once, at fixed places, and afterwards only shows, hides and
 * fills them. Clicks and typed text go straight to the wizard's slots; the wizard answers with its
 * changed signal, on which refresh copies its whole state into the controls. Its finished signal
 * ends the dialog with a result taken from the exit code. The window holds only a reference to the
 * wizard, so the wizard must outlive it.
 */
#include "SetupWindow.h"

#include "SetupPictures.h"
#include "SetupWizard.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The window and its controls, in twips (15 to a pixel).
const QSize WindowSize(7395, 5430);
const QRect LogoPlace(0, 0, 2235, 4740);
const QRect CaptionPlace(0, 0, 7395, 870);
// This place and the two below it are relative to the caption frame, the parent of these labels,
// not to the window.
const QRect IconPlace(6540, 75, 675, 690);
const QRect TitlePlace(360, 120, 5955, 195);
// Two lines at most: a long subtitle wraps instead of being cut.
const QRect SectionPlace(585, 390, 5730, 420);
const int CaptionRuleY = 840;
const QRect BigTitlePlace(2460, 360, 4695, 810);
const QRect SideTextPlace(2460, 1260, 4695, 2700);
const QRect PageTextPlace(360, 1140, 6555, 600);
const QRect LicencePlace(360, 1740, 6675, 2595);
const QRect DestinationPlace(1080, 1800, 5475, 915);
// Relative to the destination group box, as is the button's place below.
const QRect PathPlace(180, 375, 4035, 300);
const QRect ChoosePlace(4290, 360, 1005, 330);
const QRect StatusLinePlace(360, 1860, 6555, 195);
const QRect StatusPlace(360, 2100, 6555, 255);
const QRect FilePlace(360, 2460, 6510, 195);
const QRect ShellPlace(2460, 2280, 3915, 195);
const QRect CopyrightsPlace(0, 4650, 2175, 210);
const int RuleY = 4740;
const QRect PrevPlace(3735, 4950, 1125, 345);
const QRect NextPlace(4860, 4950, 1125, 345);
const QRect ExitPlace(6135, 4950, 1125, 345);

const QString UiFont = QStringLiteral("Tahoma");
constexpr qreal UiPointSize = 8.25;
constexpr qreal BigTitlePointSize = 11.25;
const QColor BarColour(0x00, 0x00, 0x80); // dark blue
const QString MakerNotice = QStringLiteral("Vantrel Software");
const QString ReadyCaption = QStringLiteral("Ready");
constexpr int IconSide = 64;

QString withLineFeeds(QString text)
{
    // Pairs go first: if single carriage returns were replaced before them, each pair would become
    // two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Hands the widget back, so that it can be created, placed and stored in one expression. The place
// counts from the widget's parent.
template <typename Widget> Widget *placed(Widget *widget, const QRect &twips)
{
    widget->setGeometry(TwipsToPixels(twips));
    return widget;
}

QLabel *wrappingLabel(QWidget *parent, const QRect &twips)
{
    auto *label = placed(new QLabel(parent), twips);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// An etched rule across the window: a shadow line above a highlight line.
QFrame *etchedRule(QWidget *parent, int y, int width)
{
    auto *rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // The frame is two pixels high and starts one above the given place: 4740 twips are pixel 316,
    // so that rule fills rows 315 and 316.
    rule->setGeometry(0, TwipsToPixel(y) - 1, width, 2);
    return rule;
}

// The maker's notice printed twice, white and then grey one pixel up and left:
// an embossed line.
QPixmap embossedNotice(const QSize &size, const QFont &font, const QPalette &palette)
{
    QPixmap picture(size);
    picture.fill(palette.color(QPalette::Window));
    QPainter painter(&picture);
    painter.setFont(font);
    // drawText takes the baseline, not the top, so the ascent moves the text down into the
    // picture.
    const int baseline = QFontMetrics(font).ascent();
    painter.setPen(Qt::white);
    painter.drawText(TwipsToPixel(105), TwipsToPixel(15) + baseline, MakerNotice);
    painter.setPen(palette.color(QPalette::Disabled, QPalette::Text));
    painter.drawText(TwipsToPixel(90), baseline, MakerNotice);
    return picture;
}

} // namespace

SetupProgressBar::SetupProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

void SetupProgressBar::setPercent(int percent)
{
    // Refresh calls this on every change of the wizard, mostly with the same value; only a new one
    // needs a repaint. The value is not limited here, as the wizard's ShowProgress has done that.
    if (percent == m_percent)
        return;
    m_percent = percent;
    update();
}

void SetupProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Whole-number division rounds down: with 435 pixels inside, 50 percent fills 217, and only
    // 100 percent fills them all.
    const int filled = inside.width() * m_percent / 100;
    const QRect bar(inside.left(), inside.top(), filled, inside.height());
    painter.fillRect(bar, BarColour);
    const QString text = QString::number(m_percent) + QLatin1Char('%');
    painter.setClipRect(inside);
    painter.setPen(BarColour);
    painter.drawText(inside, Qt::AlignCenter, text);
    // The same text is drawn again at the same place, now clipped to the bar. A digit that the
    // bar's end crosses is thus white on its left part and blue on its right.
    painter.setClipRect(bar);
    painter.setPen(Qt::white);
    painter.drawText(inside, Qt::AlignCenter, text);
}

SetupWindow::SetupWindow(SetupWizard &wizard, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_wizard(wizard)
{
    // The controls must exist before the wizard's signals are connected, since refresh touches
    // nearly all of them.
    build();
    connect(&m_wizard, &SetupWizard::changed, this, &SetupWindow::refresh);
    // Uses done, because reject is overridden here to ask the wizard and would not close the
    // window.
    connect(&m_wizard, &SetupWizard::finished, this, [this](int exitCode) { done(exitCode == 0 ? Accepted : Rejected); });
    // Shows what the wizard already holds; a changed signal sent before this window existed did
    // not reach it.
    refresh();
}

void SetupWindow::build()
{
    QFont font(UiFont);
    font.setPointSizeF(UiPointSize);
    setFont(font);
    // Must come before the rules are made, which take their length from width().
    setFixedSize(TwipsToPixel(WindowSize));
    setWindowIcon(SetupPictures::icon(IconSide));

    m_pageText = wrappingLabel(this, PageTextPlace);
    m_licence = placed(new QPlainTextEdit(this), LicencePlace);
    m_licence->setReadOnly(true);
    m_licence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_destination = placed(new QGroupBox(QStringLiteral("Cartella di destinazione:"), this), DestinationPlace);
    m_path = placed(new QLineEdit(m_destination), PathPlace);
    SelectAllOnFocus(*m_path);
    m_choose = placed(new QPushButton(QStringLiteral("Sfoglia..."), m_destination), ChoosePlace);
    m_choose->setAutoDefault(false);
    m_statusLine = placed(new QLabel(ReadyCaption, this), StatusLinePlace);
    m_status = placed(new SetupProgressBar(this), StatusPlace);
    m_file = placed(new QLabel(this), FilePlace);

    m_logo = placed(new QLabel(this), LogoPlace);
    // Painted at the label's own pixel size, so nothing is scaled.
    m_logo->setPixmap(SetupPictures::sidePicture(m_logo->size()));
    QFont bigFont(font);
    bigFont.setPointSizeF(BigTitlePointSize);
    bigFont.setBold(true);
    m_bigTitle = wrappingLabel(this, BigTitlePlace);
    m_bigTitle->setFont(bigFont);
    m_sideText = wrappingLabel(this, SideTextPlace);
    m_shell = placed(new QCheckBox(this), ShellPlace);

    m_caption = placed(new QFrame(this), CaptionPlace);
    // A plain child frame does not paint its background; without this the white palette would not
    // show.
    m_caption->setAutoFillBackground(true);
    QPalette white = m_caption->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_caption->setPalette(white);
    m_icon = placed(new QLabel(m_caption), IconPlace);
    m_icon->setAlignment(Qt::AlignCenter);
    // The place is 690 twips or 46 pixels high, so the icon gets a side of 44 and leaves a pixel
    // above and below.
    m_icon->setPixmap(SetupPictures::icon(m_icon->height() - 2));
    QFont boldFont(font);
    boldFont.setBold(true);
    m_title = placed(new QLabel(m_caption), TitlePlace);
    m_title->setFont(boldFont);
    m_section = wrappingLabel(m_caption, SectionPlace);
    etchedRule(m_caption, CaptionRuleY, width());

    m_copyrights = placed(new QLabel(this), CopyrightsPlace);
    m_copyrights->setPixmap(embossedNotice(m_copyrights->size(), font, palette()));
    etchedRule(this, RuleY, width());
    // The notice covers the rule where they meet.
    m_copyrights->raise();
    // Alt+I is Installa's on the destination page.
    m_prev = placed(new QPushButton(QStringLiteral("In&dietro"), this), PrevPlace);
    // Has no text yet; its caption changes with the page and is set by refresh.
    m_next = placed(new QPushButton(this), NextPlace);
    m_exit = placed(new QPushButton(QStringLiteral("A&nnulla"), this), ExitPlace);
    // Enter presses this button. The other buttons give up autoDefault, or the one holding the
    // focus would take Enter instead.
    m_next->setDefault(true);
    m_prev->setAutoDefault(false);
    m_exit->setAutoDefault(false);

    connect(m_next, &QPushButton::clicked, &m_wizard, &SetupWizard::Next);
    connect(m_prev, &QPushButton::clicked, &m_wizard, &SetupWizard::Back);
    connect(m_exit, &QPushButton::clicked, &m_wizard, &SetupWizard::Cancel);
    connect(m_choose, &QPushButton::clicked, &m_wizard, &SetupWizard::Browse);
    // textEdited reports only what the user types; the setText in refresh does not come back to
    // the wizard as an edit.
    connect(m_path, &QLineEdit::textEdited, &m_wizard, &SetupWizard::setPath);
    // toggled also fires when refresh sets the box, but then it only returns the value the wizard
    // already has.
    connect(m_shell, &QCheckBox::toggled, &m_wizard, &SetupWizard::setShellChecked);
}

void SetupWindow::refresh()
{
    using Page = SetupWizard::Page;
    const Page page = m_wizard.CurrentPage();
    const bool side = m_wizard.showsSidePicture();
    setWindowTitle(m_wizard.windowCaption());
    // The side picture with its title and text, and the header with the page text, exclude each
    // other.
    m_logo->setVisible(side);
    m_caption->setVisible(!side);
    m_copyrights->setVisible(!side);
    m_bigTitle->setVisible(side);
    m_sideText->setVisible(side);
    m_pageText->setVisible(!side);
    m_licence->setVisible(page == Page::Licence);
    m_destination->setVisible(page == Page::Destination);
    m_statusLine->setVisible(page == Page::Installing);
    m_status->setVisible(page == Page::Installing);
    m_file->setVisible(page == Page::Installing);
    m_shell->setVisible(m_wizard.shellAvailable());

    m_title->setText(m_wizard.headerTitle());
    m_section->setText(m_wizard.headerSubtitle());
    const QString text = withLineFeeds(m_wizard.pageText());
    (side ? m_sideText : m_pageText)->setText(text);
    m_bigTitle->setText(m_wizard.pageTitle());
    // Setting the text again would throw the reader back to the top at each change. Both sides are
    // compared with line feeds, as toPlainText gives them; carriage returns would make them differ
    // every time.
    if (m_licence->toPlainText() != withLineFeeds(m_wizard.licenceText()))
        m_licence->setPlainText(withLineFeeds(m_wizard.licenceText()));
    // Setting the same text again would move the cursor to the end; a real difference comes from
    // the wizard, as after Browse.
    if (m_path->text() != m_wizard.path())
        m_path->setText(m_wizard.path());
    // An empty status keeps the line as it is, at first the caption given in build.
    if (!m_wizard.statusText().isEmpty())
        m_statusLine->setText(m_wizard.statusText());
    m_status->setPercent(m_wizard.percent());
    m_file->setText(m_wizard.fileCaption());
    m_shell->setText(m_wizard.shellCaption());
    m_shell->setChecked(m_wizard.shellChecked());

    m_next->setText(m_wizard.nextCaption());
    m_next->setEnabled(m_wizard.nextEnabled());
    m_prev->setEnabled(m_wizard.prevEnabled());
    m_exit->setEnabled(m_wizard.exitEnabled());
    // On the destination page the focus returns to the path box, for instance after a folder was
    // chosen with the button; on other pages it goes to Next.
    if (page == Page::Destination && !m_path->hasFocus())
        m_path->setFocus();
    else if (page != Page::Destination)
        m_next->setFocus();

    // Qt stacks override cursors, and refresh runs many times during an installation. Acting only
    // when the state flips pairs each set with one restore.
    if (m_wizard.installing() != m_waitCursor) {
        m_waitCursor = m_wizard.installing();
        if (m_waitCursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
}

// Replaces QDialog's reject, which would close the window without asking. The answer can be
// dropped, because the finished signal closes the window.
void SetupWindow::reject()
{
    // Esc and the title bar ask as Cancel does; the wizard ends the window.
    m_wizard.CloseRequested();
}

void SetupWindow::closeEvent(QCloseEvent *event)
{
    // Once the wizard has ended, the window closes without a further question.
    if (m_wizard.ended() || m_wizard.CloseRequested())
        event->accept();
    else
        event->ignore();
}
