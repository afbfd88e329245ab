#pragma once

#include "FileRoutines.h"
#include "HostedEditor.h"
#include "IntroPageRules.h"

#include <QSize>

#include <array>
#include <memory>
#include <optional>

class ColorButton;
class IntroPage;
class NumberBar;
class PathBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The editor of the site's intro page [frmPageIntro]: whether "index.html"
// is an intro page of its own, its background colour, the picture, Flash
// movie or video it shows and its size, the timed jump to the home page, a
// background sound, and up to four language flags.  Ok checks the file and
// the languages, and marks the intro page for a new build and for the next
// Test to open it.  A picture that cannot be read is told at once: a chosen
// one is refused, a stored one named when the editor opens.
class IntroPageEditor : public HostedEditor
{
    Q_OBJECT
public:
    explicit IntroPageEditor(QWidget *parent = nullptr);
    ~IntroPageEditor() override;

    void SetData(const EditedObject &object) override;
    [[nodiscard]] bool StorePanelData() override;
    void GetData(const EditedObject &object) override;

    // The controls, for the tests.
    QCheckBox &shownBox() const { return *m_shown; }
    ColorButton &colorButton() const { return *m_color; }
    QCheckBox &timeJumpBox() const { return *m_timeJump; }
    QLineEdit &timeBox() const { return *m_time; }
    NumberBar &timeBar() const { return *m_timeBar; }
    PathBox &fileBox() const { return *m_file; }
    QPushButton &fileButton() const { return *m_fileButton; }
    QLineEdit &widthBox() const { return *m_width; }
    NumberBar &widthBar() const { return *m_widthBar; }
    QLabel &heightLabel() const { return *m_heightLabel; }
    QLineEdit &heightBox() const { return *m_height; }
    NumberBar &heightBar() const { return *m_heightBar; }
    PathBox &soundBox() const { return *m_sound; }
    QPushButton &soundButton() const { return *m_soundButton; }
    QCheckBox &loopBox() const { return *m_doLoop; }
    QCheckBox &languageBox(int language) const { return *m_lang.at(static_cast<std::size_t>(language)); }
    QLabel &languageLabel(int language) const { return *m_langLabels.at(static_cast<std::size_t>(language)); }
    PathBox &flagBox(int language) const { return *m_langFiles.at(static_cast<std::size_t>(language)); }
    QPushButton &flagButton(int language) const { return *m_langButtons.at(static_cast<std::size_t>(language)); }

private:
    static constexpr int LanguageCount = IntroPageRules::LanguageCount;

    void addPathRow(PathBox &box, QPushButton &button, int top, int left);
    void fileChanged();
    // The check of fileName: the one kept when it is the file last checked
    // and was not replaced since, else a new one, kept in its place.  The
    // file chosen or stored is read once for its refusal and its size.
    const IntroPageRules::PictureCheck &checked(const QString &fileName);
    // The greyed height of a picture shows the height the page gives it at
    // the width chosen.
    void showPictureHeight();
    void chooseFile();
    void chooseSound();
    void chooseFlag(int language);
    void chooseColor();
    IntroPageRules::Choices choices() const;

    std::unique_ptr<IntroPage> m_copy;
    // The size of the picture in the file box; nothing for another file.
    std::optional<QSize> m_pictureSize;
    // The file last checked, as it was then, and what its check found.
    QString m_checkedFile;
    FileStamp m_checkedStamp;
    IntroPageRules::PictureCheck m_check;
    QCheckBox *m_shown;
    ColorButton *m_color;
    QCheckBox *m_timeJump;
    QLineEdit *m_time;
    NumberBar *m_timeBar;
    PathBox *m_file;
    QPushButton *m_fileButton;
    QLineEdit *m_width;
    NumberBar *m_widthBar;
    QLabel *m_heightLabel = nullptr;
    QLineEdit *m_height;
    NumberBar *m_heightBar;
    PathBox *m_sound;
    QPushButton *m_soundButton;
    QCheckBox *m_doLoop;
    std::array<QCheckBox *, LanguageCount> m_lang{};
    std::array<QLabel *, LanguageCount> m_langLabels{};
    std::array<PathBox *, LanguageCount> m_langFiles{};
    std::array<QPushButton *, LanguageCount> m_langButtons{};
};
