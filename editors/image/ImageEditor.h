#pragma once

#include "ImageEditorViews.h"
#include "ImageObject.h"
#include "ObjectEditor.h"
#include "PathBox.h"
#include "RotationChoice.h"

#include <array>

class ColorButton;
class CropArea;
class ImagingView;
class NumberBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QxSlider;

// The editor of an image object [frmObjImage], on four panels:
//
//   Generale  the picture file (chosen with "..." or typed, emptied with
//             Backspace or Delete), its description, its link (the link
//             editor with its tool-tip tab), the JPEG quality and the
//             switch of the browser's image toolbar, with a preview of the
//             picture;
//   Taglio    rotation, mirroring and the crop rectangle, dragged by its
//             handles or moved whole over the picture, or typed as a size;
//   Filtri    six adjustment sliders and three effects on the cropped part;
//   Bordo     the border style, its widths and colour on the filtered part.
//
// The pictures and their rules are ImageEditorViews'; this window lays the
// controls out, feeds the views its controls' state and shows what they
// made.  The views are those of the build (its order of steps, its filters
// and borders), so what the panels show is what the site gets, at the size
// of the view.
//
// A picture that cannot be loaded is named in a message that says why
// (ErrorWords::PictureNotLoaded): a chosen or typed one is refused and the
// picture chosen before stays; a stored one leaves the object not filled.
// A view whose picture work fails shows why in its place.
class ImageEditor : public ObjectEditorOf<ImageObject>
{
    Q_OBJECT
public:
    ImageEditor(Site &site, QWidget *parent);
    ~ImageEditor() override;

    // The panel switch's refresh, and the views' procedures.
    void UpdateCropView(int panel);
    // Loads the file box's picture as the new source [LoadPreview].
    void LoadPreview();

    ImageEditorViews &views() { return m_views; }
    const ImageEditorViews &views() const { return m_views; }
    bool CropEventsOn() const { return m_cropEventsOn; }

    // The controls, by their place on the panels.
    QLineEdit &fileBox() const { return *m_file; }
    QPushButton &chooseButton() const { return *m_choose; }
    QLineEdit &descriptionBox() const { return *m_description; }
    QLineEdit &linkBox() const { return *m_link; }
    QPushButton &linkButton() const { return *m_linkButton; }
    NumberBox &qualityBox() const { return *m_quality; }
    QCheckBox &toolbarBox() const { return *m_toolbar; }
    ImagingView &previewView() const { return *m_preview; }

    QLabel &sourceWidthLabel() const { return *m_sourceWidth; }
    QLabel &sourceHeightLabel() const { return *m_sourceHeight; }
    NumberBox &cropSizeBox(int i) const { return *m_cropSize.at(static_cast<size_t>(i)); }
    QCheckBox &reflectionBox(int i) const { return *m_reflection.at(static_cast<size_t>(i)); }
    QRadioButton &rotationOption(int i) const { return *m_rotation.at(static_cast<size_t>(i)); }
    NumberBox &angleBox() const { return *m_angle; }
    CropArea &cropArea() const { return *m_cropArea; }

    QxSlider &filterSlider(int i) const { return *m_sliders.at(static_cast<size_t>(i)); }
    QCheckBox &effectBox(int i) const { return *m_effects.at(static_cast<size_t>(i)); }
    ImagingView &filterView() const { return *m_filterView; }

    QComboBox &borderList() const { return *m_borderList; }
    NumberBox &borderWidthBox() const { return *m_borderWidth; }
    NumberBox &borderInWidthBox() const { return *m_borderInWidth; }
    ColorButton &borderColorButton() const { return *m_borderColor; }
    ImagingView &borderView() const { return *m_borderView; }

    // The text shown in place of a view whose update failed, on panel k (1 to 3).
    QLabel &failureLabel(int k) const { return *m_failureLabels.at(static_cast<size_t>(k - 1)); }

    // The settings the controls stand at, as the views take them.
    ImageViewSettings ControlSettings() const;

protected:
    void LoadControls() override;
    bool StoreControls() override;
    void RefreshPanel(int k) override;

private:
    void buildGeneralPanel();
    void buildCropPanel();
    void buildFiltersPanel();
    void buildBorderPanel();
    QFrame *addViewArea(int panel, const QString &name);

    // Loads path as the new source; a file that cannot be loaded is named in
    // a message that tells why, and changes nothing.
    bool loadPicture(const QString &path);
    void chooseFile();
    void takeTypedPath(const QString &path);
    // Takes path, chosen or typed, as the object's picture: loaded, shown,
    // and the crop started over; refused with a message when it cannot be
    // loaded.
    void takeFile(const QString &path);
    void editLink();
    void rotationChosen();
    void effectClicked(int i);
    void borderStyleChosen();
    void pickBorderColor();
    void cropSizeChanged();
    // Shows what the views hold: places, pictures, the crop panel's values.
    void syncViews();

    RotationChoice::Option chosenRotation() const;
    bool loadedOk() const;

    ImageEditorViews m_views;
    bool m_built = false;
    bool m_cropEventsOn = false;

    PathBox *m_file;
    QPushButton *m_choose;
    QLineEdit *m_description;
    QLineEdit *m_link;
    QPushButton *m_linkButton;
    NumberBox *m_quality;
    QCheckBox *m_toolbar;
    ImagingView *m_preview;

    QLabel *m_sourceWidth;
    QLabel *m_sourceHeight;
    std::array<NumberBox *, 2> m_cropSize{};
    std::array<QCheckBox *, 2> m_reflection{};
    std::array<QRadioButton *, 4> m_rotation{};
    NumberBox *m_angle;
    CropArea *m_cropArea;

    std::array<QxSlider *, 6> m_sliders{};
    std::array<QCheckBox *, 3> m_effects{};
    ImagingView *m_filterView;

    QComboBox *m_borderList;
    NumberBox *m_borderWidth;
    NumberBox *m_borderInWidth;
    ColorButton *m_borderColor;
    ImagingView *m_borderView;

    std::array<QLabel *, 3> m_failureLabels{};
};
