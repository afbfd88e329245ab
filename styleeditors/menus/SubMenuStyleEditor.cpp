/*
 * Lets the user edit a sub-menu style through a set of controls and shows the result in an
 * embedded page. SetData fills a private copy and the controls from the given object; each change
 * then runs ShowPreview, which gathers a style from the controls and rebuilds the page; GetData
 * writes the result back. The copy also carries what the controls do not hold, so SetData has to
 * run before GetData or the font chooser. The bullet picture is cached by path and file stamp
 * between previews.
 */
#include "SubMenuStyleEditor.h"

#include "AppFolders.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "EditedObject.h"
#include "ErrorWords.h"
#include "ImageSurface.h"
#include "MenuPreviewBlocks.h"
#include "NumberBar.h"
#include "PathBox.h"
#include "PictureRoutines.h"
#include "PreviewFolder.h"
#include "PreviewPage.h"
#include "PreviewView.h"
#include "Prompter.h"
#include "StyleEditorControls.h"
#include "SubMenuStyle.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace StyleEditorControls;

namespace {

using Invisible = ColorPicker::InvisibleEntry;

constexpr int MinLine = 0;
constexpr int MaxLine = 5;
constexpr int BulletFilterText = 3033;
constexpr int BulletTitleText = 3047;
const QString BulletPatterns = QStringLiteral("*.gif;*.jpg;*.png");
// The name of the bullet's copy in the preview folder, before its extension.
const QString BulletCopyStem = QStringLiteral("~qxbullet");

// Places in twips.
const QRect settingsFrame(180, 1440, 3975, 3885);
const QRect customBox(300, 1350, 2775, 195);
const QRect previewFrame(4440, 1230, 4395, 4095);
const QRect browser(4740, 1620, 3795, 3435);
constexpr int LabelLeft = 600;
constexpr int LineColorLabelLeft = 780;
constexpr int LabelOffset = 60;
constexpr int PathLabelOffset = 45;
constexpr int ButtonWidth = 735;
constexpr int RowHeight = 300;

// Places a label to the left of a field that starts at right, ending 60 twips before it. For top
// 1800 and right 1995 the result is left 600, top 1830, width 1335.
QRect labelPlace(int top, int right, int offset = LabelOffset, int left = LabelLeft)
{
    return QRect(left, top + offset - 30, right - left - 60, 240);
}

} // namespace

SubMenuStyleEditor::SubMenuStyleEditor(QWidget *parent)
    : HostedEditor(parent)
{
    DrawFrame(*this, settingsFrame, QString());
    DrawFrame(*this, previewFrame, QStringLiteral("Anteprima"));
    m_custom = FrameCheckBox(*this, QStringLiteral("Attiva impostazioni personalizzate"),
                             QStringLiteral("chkMenuDefault"), customBox);

    Label(*this, QStringLiteral("Spessore linea:"), labelPlace(1800, 1995));
    const NumberControls line = AddNumberField(*this, QStringLiteral("txtLineWidth"), {1995, 1800, 735, RowHeight},
                                            QStringLiteral("vsbLineWidth"), {2445, 1830, 255, 240}, MinLine, MaxLine);
    m_lineWidth = line.box;
    m_lineWidthBar = line.bar;

    Label(*this, QStringLiteral("Colore linea:"), labelPlace(2160, 1980, LabelOffset, LineColorLabelLeft));
    m_lineColor = Placed(new ColorButton(this), QStringLiteral("cmdLineColor"), {1980, 2160, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore sfondo:"), labelPlace(2640, 2940));
    m_back = Placed(new ColorButton(this), QStringLiteral("cmdMenuBack"), {2940, 2640, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore sfondo su passaggio:"), labelPlace(3000, 2940));
    m_backOver = Placed(new ColorButton(this), QStringLiteral("cmdMenuBackOver"), {2940, 3000, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore font:"), labelPlace(3360, 2940));
    m_fontColor = Placed(new ColorButton(this), QStringLiteral("cmdMenuFont"), {2940, 3360, ButtonWidth, RowHeight});
    Label(*this, QStringLiteral("Colore font su passaggio:"), labelPlace(3720, 2940));
    m_fontOver = Placed(new ColorButton(this), QStringLiteral("cmdMenuFontOver"), {2940, 3720, ButtonWidth, RowHeight});

    Label(*this, QStringLiteral("Tipo di font:"), labelPlace(4140, 1635, PathLabelOffset));
    m_fontName = Placed(new QLineEdit(this), QStringLiteral("txtMenuFontName"), {1635, 4140, 1665, RowHeight});
    // The box only displays the font; changes go through the button beside it.
    m_fontName->setReadOnly(true);
    m_chooseFont =
        Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdFont"), {3300, 4140, 360, RowHeight});
    m_chooseFont->setToolTip(QStringLiteral("Scegli..."));

    Label(*this, QStringLiteral("Punto elenco:"), labelPlace(4560, 1635, PathLabelOffset));
    m_bullet = Placed(new PathBox(this), QStringLiteral("txtBullet"), {1635, 4560, 1665, RowHeight});
    m_chooseBullet =
        Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBullet"), {3300, 4560, 360, RowHeight});
    m_chooseBullet->setToolTip(QStringLiteral("Scegli..."));

    m_preview = Placed(new PreviewView(this), QStringLiteral("wbrBrowser"), browser);

    // These handlers pass true, so a user's change also ticks the custom box. The box itself has
    // no handler here: changing it does not redraw the preview, and its state is read when a style
    // is gathered.
    connect(m_lineWidthBar, &NumberBar::valueChanged, this, [this] { ShowPreview(true); });
    connect(m_lineColor, &QPushButton::clicked, this, [this] { pickColor(*m_lineColor, false); });
    connect(m_fontColor, &QPushButton::clicked, this, [this] { pickColor(*m_fontColor, false); });
    connect(m_fontOver, &QPushButton::clicked, this, [this] { pickColor(*m_fontOver, false); });
    // Only the two background colours offer the "no colour" entry; the line and font colours above
    // do not.
    connect(m_back, &QPushButton::clicked, this, [this] { pickColor(*m_back, true); });
    connect(m_backOver, &QPushButton::clicked, this, [this] { pickColor(*m_backOver, true); });
    connect(m_chooseFont, &QPushButton::clicked, this, &SubMenuStyleEditor::chooseFont);
    connect(m_chooseBullet, &QPushButton::clicked, this, &SubMenuStyleEditor::chooseBullet);
    connect(m_bullet, &PathBox::cleared, this, [this] { ShowPreview(true); });
}

SubMenuStyleEditor::~SubMenuStyleEditor() = default;

QString SubMenuStyleEditor::BulletsFolder()
{
    return AppFolders::programFolder() + QStringLiteral("/Bullets");
}

void SubMenuStyleEditor::SetData(const EditedObject &object)
{
    // Editing works on a copy, so the object given stays unchanged until GetData.
    m_copy = std::make_unique<SubMenuStyle>();
    m_copy->CopyProperties(*object.as<SubMenuStyle>());
    m_lineWidthBar->setValue(m_copy->LineWidth());
    m_lineColor->setBackColor(m_copy->LineColor());
    SetColorButton(*m_back, m_copy->BackColor());
    SetColorButton(*m_backOver, m_copy->BackOverColor());
    m_fontColor->setBackColor(m_copy->FontColor());
    m_fontOver->setBackColor(m_copy->FontOverColor());
    m_fontName->setText(FontCaption(m_copy->Font()));
    m_bullet->setText(m_copy->Bullet());
    // Set after the other controls: when the editor is loaded a second time, a change of the line
    // width bar can run ShowPreview(true) and tick the box, and this line puts the stored value
    // back.
    m_custom->setChecked(m_copy->Custom());
    // Until here ShowPreview returns at once, so signals sent during the first load neither tick
    // the box nor show a half-filled style. The call below passes false because loading is not a
    // user's change.
    m_loaded = true;
    ShowPreview(false);
}

void SubMenuStyleEditor::GetData(const EditedObject &object)
{
    m_copy->CopyProperties(controlsStyle());
    object.as<SubMenuStyle>()->CopyProperties(*m_copy);
}

SubMenuStyle SubMenuStyleEditor::controlsStyle() const
{
    SubMenuStyle style;
    // Starts from the copy so that properties without a control here survive. The font is one of
    // them: chooseFont passes the copy's own font to PickFont, and the box shows only its caption.
    style.CopyProperties(*m_copy);
    style.setCustom(m_custom->isChecked());
    style.setLineWidth(static_cast<qint16>(m_lineWidthBar->value()));
    style.setLineColor(m_lineColor->BackColor());
    style.setBackColor(m_back->BackColor());
    style.setBackOverColor(m_backOver->BackColor());
    style.setFontColor(m_fontColor->BackColor());
    style.setFontOverColor(m_fontOver->BackColor());
    style.setBullet(m_bullet->text());
    return style;
}

QString SubMenuStyleEditor::bulletSource(const SubMenuStyle &look)
{
    const FileStamp stamp = FileStampOf(look.Bullet());
    // A change of colour leaves path and stamp equal, so the file is not read again and the
    // earlier copy's name is returned. Another path, or a new stamp on the same path, causes a new
    // reading.
    if (look.Bullet() != m_shownBullet || stamp != m_shownBulletStamp)
        keepBullet(look.Bullet(), stamp, ReadPictureFile(look.Bullet()));
    return m_bulletCopy;
}

void SubMenuStyleEditor::keepBullet(const QString &bullet, const FileStamp &stamp, const PictureFileRead &read)
{
    // Path and stamp are kept even when the reading failed, so a damaged file is not read again at
    // every change, only once its stamp differs.
    m_shownBullet = bullet;
    m_shownBulletStamp = stamp;
    // Cleared before the early return, so that an empty or unreadable bullet yields "" and the
    // page gets no img element.
    m_bulletCopy.clear();
    if (bullet.isEmpty() || read.error != ImageSurface::NoError)
        return;
    // The copy keeps the picture's extension when it is a plain one; the
    // picture is recognised by its content anyway.
    static const QRegularExpression plainSuffix(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    // "Dot.PNG" becomes "~qxbullet.png". A suffix of more than five characters, one with other
    // signs, or none at all gives "~qxbullet.img".
    const QString suffix = QFileInfo(bullet).suffix().toLower();
    m_bulletCopy = BulletCopyStem + QLatin1Char('.')
                   + (plainSuffix.match(suffix).hasMatch() ? suffix : QStringLiteral("img"));
    // A bullet that cannot be copied shows as a missing picture, as the
    // browser would show it.
    QByteArray bytes = read.bytes;
    // QBuffer needs a modifiable byte array that outlives it, hence the local copy above. The
    // bytes already read are used, not the file again, so the preview matches the reading that was
    // checked.
    QBuffer content(&bytes);
    content.open(QIODevice::ReadOnly);
    (void)PreviewFolder::process().copyIn(content, m_bulletCopy);
}

void SubMenuStyleEditor::ShowPreview(bool tick)
{
    if (!m_loaded)
        return;
    // Ticked before the style is gathered, so that look already carries the custom flag.
    if (tick)
        m_custom->setChecked(true);
    const SubMenuStyle look = controlsStyle();
    // bulletSource may renew the copied picture while the page text is being built. Two .png
    // bullets get the same copy name, so the page text can be equal although the picture differs.
    // Only the first page is loaded with Navigate, later ones with Refresh.
    m_preview->showPage(PreviewPage::WithBlocks(MenuPreviewBlocks::SubHead(look), MenuPreviewBlocks::SubBody(bulletSource(look))),
                        m_navigated ? PreviewView::Load::Refresh : PreviewView::Load::Navigate);
    m_navigated = true;
}

void SubMenuStyleEditor::pickColor(ColorButton &button, bool offerNoColor)
{
    // When the picker reports no choice, neither the box nor the preview changes.
    if (PickButtonColor(button, offerNoColor ? Invisible::Shown : Invisible::Hidden))
        ShowPreview(true);
}

void SubMenuStyleEditor::chooseFont()
{
    if (PickFont(m_copy->Font(), *m_fontName))
        ShowPreview(true);
}

void SubMenuStyleEditor::chooseBullet()
{
    const QString filter = FileFilter({{GetResText(BulletFilterText), BulletPatterns}});
    const QString chosen = ShowOpenDialog(filter, GetResText(BulletTitleText), FileSelection::Single, BulletsFolder());
    if (chosen.isEmpty())
        return;
    // A picture that cannot be read is told at once, and the bullet stays;
    // the preview shows what was read here.
    const FileStamp stamp = FileStampOf(chosen);
    // The stamp is taken before the reading. If the file changes in between, the stored stamp is
    // the older one and the next preview reads again; the other order could tie a new stamp to old
    // bytes.
    const PictureFileRead read = ReadPictureFile(chosen);
    // Leaving here keeps the old bullet text, its cached copy and the state of the custom box.
    if (Prompter::current().refused(ErrorWords::PictureRefusal(chosen, read.error)))
        return;
    // Storing the reading first lets bulletSource, called through ShowPreview below, find the same
    // path and stamp, so an unchanged file is not read twice.
    keepBullet(chosen, stamp, read);
    m_bullet->setText(chosen);
    ShowPreview(true);
}
