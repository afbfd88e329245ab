#pragma once

#include "HostedEditor.h"

#include <array>
#include <memory>

class ColorButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TitleBarStyle;

// The editor of the site's title bar and path bar [frmPagesTitle]: whether
// each line is shown, its font and colour, their common alignment, and a
// preview of both lines as the pages will show them.  Nothing is checked:
// Ok always stores.  Font changes act on the working copy only, so Annulla
// drops them with everything else.
class TitleBarEditor : public HostedEditor
{
    Q_OBJECT
public:
    explicit TitleBarEditor(QWidget *parent = nullptr);
    ~TitleBarEditor() override;

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

    // Lays out and colours the two sample lines; nothing before SetData.
    void ShowPreview();

    // The controls, for the tests.
    QCheckBox &visibleBox() const { return *m_visible; }
    QCheckBox &pathVisibleBox() const { return *m_pathVisible; }
    QLineEdit &fontBox() const { return *m_font; }
    QLineEdit &pathFontBox() const { return *m_pathFont; }
    QPushButton &fontButton() const { return *m_fontButton; }
    QPushButton &pathFontButton() const { return *m_pathFontButton; }
    ColorButton &colorButton() const { return *m_color; }
    ColorButton &pathColorButton() const { return *m_pathColor; }
    QComboBox &alignList() const { return *m_align; }
    QFrame &preview() const { return *m_preview; }
    QLabel &previewLine(int line) const { return *m_previewLines.at(static_cast<std::size_t>(line)); }

private:
    void chooseFont(bool path);
    void chooseColor(ColorButton &button);
    void addLabel(const QString &caption, const QRect &twips);

    std::unique_ptr<TitleBarStyle> m_copy;
    bool m_ready = false;
    QCheckBox *m_visible;
    QLineEdit *m_font;
    QPushButton *m_fontButton;
    ColorButton *m_color;
    QCheckBox *m_pathVisible;
    QLineEdit *m_pathFont;
    QPushButton *m_pathFontButton;
    ColorButton *m_pathColor;
    QComboBox *m_align;
    QFrame *m_preview;
    std::array<QLabel *, 2> m_previewLines;
};
