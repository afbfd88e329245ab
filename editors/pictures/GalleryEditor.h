#pragma once

#include "GalleryObject.h"
#include "ObjectEditor.h"
#include "PicturePreviews.h"

#include <array>
#include <functional>

class Button3D;
class Button3DWidget;
class ColorButton;
class NumberBox;
class PictureListPanel;
class PreviewPicture;
class QCheckBox;
class QComboBox;
class QLabel;

// The editor of an image gallery [frmObjBrowser], on two panels.
//
// "Elenco": the pictures in the gallery's order (PictureListPanel), each
// picture's title, pop-up description and link in the dialog "Opzioni
// miniatura" (GalleryItemDialog); the description can be written there only
// while the gallery makes pop-ups.
//
// "Impostazioni": pictures per row; the pop-up window with the enlarged
// picture (its size and colours, which keep their values while the pop-ups
// are off); the thumbnail's cell (margin, background and title colours);
// and its frame, a plain box or a background picture of a chosen shape,
// look and border.  The preview of the cell shows the plain box with
// "Descrizione" as the title, or the background picture exactly as the
// build draws it (Button3DWidget), and the thumbnail's place in it.
//
// Choosing a shape, look or border makes the background a picture, and a
// background picture is never without colour: ticking it turns no colour
// into white, and the picker then offers no "no colour".  The preview is
// drawn while the settings are shown, each time they are shown and after
// each change of the frame's look; the margin moves only the thumbnail.
//
// The object has content when it has at least one picture.
class GalleryEditor : public ObjectEditorOf<GalleryObject>
{
    Q_OBJECT
public:
    static constexpr int ListPanel = 0;
    static constexpr int SettingsPanel = 1;
    static constexpr int SecondHelpLine = 6155;
    static constexpr int CaptionText = 3034;
    static constexpr int ButtonCaptionText = 3041;

    // What styles the background picture of the preview: the render host,
    // unless a test records the looks instead.
    using FrameRenderer = std::function<void(Button3D &control, const PicturePreviews::ButtonLook &look)>;

    GalleryEditor(Site &site, QWidget *parent);
    ~GalleryEditor() override;

    // The preview of the cell [DrawBrowserPreview]: only once the editor is
    // filled and while the settings are shown.
    void DrawBrowserPreview();
    // The thumbnail's place for the margin the box holds.
    void PlaceThumbnailBox();
    // Edits the chosen picture's title, description and link; true when
    // confirmed.
    bool PictureProperties(int row);

    void setFrameRenderer(FrameRenderer renderer) { m_renderer = std::move(renderer); }

    PictureListPanel &pictures() const { return *m_pictures; }
    NumberBox &perRowBox() const { return *m_perRow; }
    QCheckBox &popUpCheck() const { return *m_popUp; }
    NumberBox &popWidthBox() const { return *m_popWidth; }
    NumberBox &popHeightBox() const { return *m_popHeight; }
    ColorButton &popBackColourButton() const { return *m_popBack; }
    ColorButton &popTextColourButton() const { return *m_popText; }
    QLabel &popUpLabel(int k) const { return *m_popLabels[static_cast<std::size_t>(k)]; }
    NumberBox &marginBox() const { return *m_margin; }
    ColorButton &backColourButton() const { return *m_back; }
    ColorButton &titleColourButton() const { return *m_title; }
    QCheckBox &backImageCheck() const { return *m_backImage; }
    QComboBox &shapeList() const { return *m_shape; }
    QComboBox &styleList() const { return *m_style; }
    QComboBox &borderList() const { return *m_border; }
    PreviewPicture &boxPreview() const { return *m_preview; }
    Button3DWidget &buttonPreview() const { return *m_button; }
    QWidget &thumbnailBox() const { return *m_thumbnail; }

protected:
    void LoadControls() override;
    bool StoreControls() override;
    void RefreshPanel(int k) override;

private:
    void buildSettingsPanel();
    void backImageClicked();
    void lookChosen();
    void shapeChosen();
    void popUpClicked();
    void pickBackColour();
    void pickTitleColour();

    PictureListPanel *m_pictures;
    NumberBox *m_perRow;
    QCheckBox *m_popUp;
    std::array<QLabel *, 4> m_popLabels{};
    NumberBox *m_popWidth;
    NumberBox *m_popHeight;
    ColorButton *m_popBack;
    ColorButton *m_popText;
    NumberBox *m_margin;
    ColorButton *m_back;
    ColorButton *m_title;
    QCheckBox *m_backImage;
    QComboBox *m_shape;
    QComboBox *m_style;
    QComboBox *m_border;
    PreviewPicture *m_preview;
    Button3DWidget *m_button;
    QWidget *m_thumbnail;
    FrameRenderer m_renderer;
    bool m_filled = false;
};
