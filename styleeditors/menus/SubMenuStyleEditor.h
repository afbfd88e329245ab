#pragma once

#include "FileRoutines.h"
#include "HostedEditor.h"

#include <memory>

class ColorButton;
class NumberBar;
class PathBox;
class PreviewView;
struct PictureFileRead;
class QCheckBox;
class QLineEdit;
class QPushButton;
class SubMenuStyle;

// The editor of the sub-menu column's item style (the site's MenuSub): the
// line under each item, colours, font and the bullet picture, with five
// sample items in a preview that follows every change.  Any change the user
// makes ticks "Attiva impostazioni personalizzate".  The bullet may lie
// anywhere on disk: the preview shows a copy of it in the preview folder.
// Whether the column is shown at all is not edited here.
class SubMenuStyleEditor : public HostedEditor
{
    Q_OBJECT
public:
    explicit SubMenuStyleEditor(QWidget *parent = nullptr);
    ~SubMenuStyleEditor() override;

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

    // The folder the bullet chooser starts in: "Bullets" of the program folder.
    static QString BulletsFolder();

private:
    SubMenuStyle controlsStyle() const;
    void ShowPreview(bool tick);
    void pickColor(ColorButton &button, bool offerNoColor);
    void chooseFont();
    void chooseBullet();
    // The bullet of look as the preview page names it: its copy in the
    // preview folder; "" without a bullet the pages show.  A bullet file is
    // read again only once it was replaced or removed, not at every change.
    QString bulletSource(const SubMenuStyle &look);
    // Keeps bullet, as stamp tells it was when read gave its reading, as the
    // one the preview shows: its bytes copied into the preview folder, or
    // nothing where the pages leave it out (gone, damaged, or refused from
    // its header like a file of gigabytes).
    void keepBullet(const QString &bullet, const FileStamp &stamp, const PictureFileRead &read);

    std::unique_ptr<SubMenuStyle> m_copy;
    bool m_loaded = false;
    bool m_navigated = false;
    // The bullet file the preview shows, as it was when read, and its copy's
    // name ("" for none).
    QString m_shownBullet;
    FileStamp m_shownBulletStamp;
    QString m_bulletCopy;

    QCheckBox *m_custom;
    QLineEdit *m_lineWidth;
    NumberBar *m_lineWidthBar;
    ColorButton *m_lineColor;
    ColorButton *m_back;
    ColorButton *m_backOver;
    ColorButton *m_fontColor;
    ColorButton *m_fontOver;
    QLineEdit *m_fontName;
    QPushButton *m_chooseFont;
    PathBox *m_bullet;
    QPushButton *m_chooseBullet;
    PreviewView *m_preview;
};
