#pragma once

#include "HostedEditor.h"
#include "TextMeter.h"

#include <QString>
#include <array>
#include <memory>

class BoxStyle;
class Button3DWidget;
class ColorButton;
class NumberBar;
class PreviewPicture;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QxButton;
class QxButtonArray;
class RenderHost;
class TextAreaFilter;

// The editor of a page object's box [frmAspect]: its border and background
// on the tab "Generale", with the title above the content (text, or a
// picture drawn as a 3-D button like the one the build writes), and the
// description on the tab "Descrizione".  A small picture of the box follows
// every change.  Ok writes the box back and has its title picture drawn
// again at the next build.
class BoxStyleEditor : public HostedEditor
{
    Q_OBJECT
public:
    // Measures text on host (the site's render host; nullptr: one of its own).
    explicit BoxStyleEditor(RenderHost *host, QWidget *parent = nullptr);
    ~BoxStyleEditor() override;

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

    // Redraws the picture of the box; titleChanged also draws the title
    // picture again.
    void DrawPreview(bool titleChanged);
    // Shows tab panel 0 ("Generale") or 1 ("Descrizione").
    void ShowPanel(int panel);
    int shownPanel() const { return m_panel; }

    // The controls, for tests.
    QxButton &panelButton(int panel) const { return *m_tabs[static_cast<std::size_t>(panel)]; }
    QWidget &panel(int panel) const { return *m_panels[static_cast<std::size_t>(panel)]; }
    QLineEdit &borderWidthBox() const { return *m_borderWidth; }
    NumberBar &borderWidthBar() const { return *m_borderWidthBar; }
    ColorButton &borderColorButton() const { return *m_borderColor; }
    ColorButton &backColorButton() const { return *m_backColor; }
    QLineEdit &titleBox() const { return *m_title; }
    ColorButton &titleBackColorButton() const { return *m_titleBackColor; }
    ColorButton &titleForeColorButton() const { return *m_titleForeColor; }
    QLineEdit &titleFontBox() const { return *m_titleFont; }
    QPushButton &titleFontButton() const { return *m_chooseTitleFont; }
    QComboBox &titleAlignList() const { return *m_titleAlign; }
    QCheckBox &backImageBox() const { return *m_backImage; }
    QComboBox &shapeList() const { return *m_shape; }
    QComboBox &styleList() const { return *m_style; }
    QComboBox &borderList() const { return *m_border; }
    QComboBox &lightList() const { return *m_light; }
    QPlainTextEdit &descriptionBox() const { return *m_description; }
    QLineEdit &descriptionFontBox() const { return *m_descrFont; }
    QPushButton &descriptionFontButton() const { return *m_chooseDescrFont; }
    ColorButton &descriptionColorButton() const { return *m_descrColor; }
    QComboBox &alignList(int which) const { return *m_align[static_cast<std::size_t>(which)]; }
    PreviewPicture &preview() const { return *m_preview; }
    Button3DWidget &titleButton() const { return *m_titleButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGeneralPanel(QWidget &panel);
    void buildDescriptionPanel(QWidget &panel);
    void connectHandlers();
    void pickColor(ColorButton &button, bool offerNoColor, bool titleChanged);
    void chooseFont(bool title);
    void backImageClicked();
    void titleImageListClicked();
    void drawTitle(int b, int titleHeight);
    // The sample description; at the top, below contentTop (twips), where the
    // box's content starts under its title.
    void drawDescription(int b, int width, int height, int contentTop);

    TextMeter m_meter;
    std::unique_ptr<BoxStyle> m_copy;
    // The description as loaded, kept as it was stored unless it is edited.
    QString m_loadedDescription;
    bool m_loaded = false;
    int m_panel = 0;

    QxButtonArray *m_tabGroup;
    std::array<QxButton *, 2> m_tabs{};
    std::array<QWidget *, 2> m_panels{};
    QLabel *m_descriptionLine = nullptr;

    QLineEdit *m_borderWidth = nullptr;
    NumberBar *m_borderWidthBar = nullptr;
    ColorButton *m_borderColor = nullptr;
    ColorButton *m_backColor = nullptr;
    QLineEdit *m_title = nullptr;
    ColorButton *m_titleBackColor = nullptr;
    ColorButton *m_titleForeColor = nullptr;
    QLineEdit *m_titleFont = nullptr;
    QPushButton *m_chooseTitleFont = nullptr;
    QComboBox *m_titleAlign = nullptr;
    QCheckBox *m_backImage = nullptr;
    QComboBox *m_shape = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_border = nullptr;
    QComboBox *m_light = nullptr;

    QPlainTextEdit *m_description = nullptr;
    TextAreaFilter *m_descriptionFilter = nullptr;
    QLineEdit *m_descrFont = nullptr;
    QPushButton *m_chooseDescrFont = nullptr;
    ColorButton *m_descrColor = nullptr;
    std::array<QComboBox *, 2> m_align{};

    PreviewPicture *m_preview = nullptr;
    Button3DWidget *m_titleButton = nullptr;
};
