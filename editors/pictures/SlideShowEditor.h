#pragma once

#include "ObjectEditor.h"
#include "SlideShowObject.h"

class ColorButton;
class NumberBox;
class PictureListPanel;
class PreviewPicture;
class QCheckBox;
class QComboBox;

// The editor of a slide show [frmObjSlideShow], on two panels.
//
// "Elenco": the slides in showing order (PictureListPanel), each slide's
// caption and link in the dialog "Opzioni immagine" (SlideDialog).
//
// "Impostazioni": the frame (the band's width, its outer colour and the
// picture area's colour, the largest width and height), shown in a
// preview of the frame as it looks; the transition between the pictures,
// the seconds between them while playing, the full-screen page, and the
// show that plays by itself without buttons.  A show that plays by itself
// takes the full-screen tick out of reach without clearing it: both are
// stored as they stand.  The full-screen tick is also what offers the page
// among the slide shows a link can open.
//
// The largest width stays within 10 to 762 pixels and the largest height
// within 10 to 1280: the build fits the frame into the object's column and
// the full-screen show into 800 x 600 in the frame's proportions, so every
// value of these ranges gives a frame the page can show.
//
// The object has content when it has at least one slide.
class SlideShowEditor : public ObjectEditorOf<SlideShowObject>
{
    Q_OBJECT
public:
    static constexpr int ListPanel = 0;
    static constexpr int SettingsPanel = 1;
    static constexpr int SecondHelpLine = 6156;
    static constexpr int EffectCount = 49;

    SlideShowEditor(Site &site, QWidget *parent);
    ~SlideShowEditor() override;

    // The frame preview, from the controls [DrawFramePreview]; nothing
    // before the editor is filled.
    void DrawFramePreview();
    // Edits the chosen slide's caption and link; true when confirmed.
    bool SlideProperties(int row);

    PictureListPanel &pictures() const { return *m_pictures; }
    NumberBox &marginBox() const { return *m_margin; }
    ColorButton &outerColourButton() const { return *m_outer; }
    ColorButton &innerColourButton() const { return *m_inner; }
    NumberBox &widthBox() const { return *m_width; }
    NumberBox &heightBox() const { return *m_height; }
    QComboBox &effectList() const { return *m_effect; }
    NumberBox &delayBox() const { return *m_delay; }
    QCheckBox &fullScreenCheck() const { return *m_fullScreen; }
    QCheckBox &autoStartCheck() const { return *m_autoStart; }
    PreviewPicture &framePreview() const { return *m_preview; }

    // The captions of the transitions, entry k standing for effect k.
    static QStringList EffectCaptions();

protected:
    void LoadControls() override;
    bool StoreControls() override;

private:
    void buildSettingsPanel();
    void pickColour(ColorButton &button);

    PictureListPanel *m_pictures;
    NumberBox *m_margin;
    ColorButton *m_outer;
    ColorButton *m_inner;
    NumberBox *m_width;
    NumberBox *m_height;
    QComboBox *m_effect;
    NumberBox *m_delay;
    QCheckBox *m_fullScreen;
    QCheckBox *m_autoStart;
    PreviewPicture *m_preview;
    bool m_filled = false;
};
