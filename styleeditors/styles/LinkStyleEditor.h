#pragma once

#include "FileRoutines.h"
#include "HostedEditor.h"

#include <QCursor>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class ColorButton;
class LinkStyle;
class PathBox;
class QCheckBox;
class QLabel;
class QPushButton;

// The editor of the style of the links in the site's text (the site's
// LinkStyle): their colours (not yet visited, visited, under the mouse and
// the background under the mouse), their underline and the mouse pointer
// file shown over them.  Its preview is three sample links recoloured in
// place, which show the chosen pointer under the mouse.  A pointer file
// that cannot be shown (an animated cursor, say) leaves the pointer the
// samples had, with a note; the file is still the style's.
class LinkStyleEditor : public HostedEditor
{
    Q_OBJECT
public:
    explicit LinkStyleEditor(QWidget *parent = nullptr);
    ~LinkStyleEditor() override;

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

    // The folder the pointer chooser starts in: "Cursors" of the program folder.
    static QString CursorsFolder();

private:
    void ShowPreview();
    void pickColor(ColorButton &button, bool offerNoColor);
    void choosePointer();
    // The samples take the pointer named in the pointer box: the one read
    // when it was chosen, else read from its file.
    void pointerChanged();

    std::unique_ptr<LinkStyle> m_copy;
    // The pointer file last chosen, as it was then, and the pointer read
    // from it.
    QString m_chosenFile;
    FileStamp m_chosenStamp;
    std::optional<QCursor> m_chosenPointer;

    ColorButton *m_active;
    ColorButton *m_visited;
    ColorButton *m_over;
    ColorButton *m_overBack;
    QCheckBox *m_underline;
    PathBox *m_icon;
    QPushButton *m_chooseIcon;
    QLabel *m_pointerNote;
    std::array<QLabel *, 3> m_samples{};
};
