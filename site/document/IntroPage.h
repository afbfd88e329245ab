#pragma once

#include "ColorValues.h"
#include "HolderBuild.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

class BuildContext;
class ByteReader;
class ByteWriter;
class ImageSurface;

// What the site's entry page "index.html" is: by default a page that
// forwards to "home.html" at once; otherwise an intro page of its own with a
// background colour, one picture, Flash movie or other media file, an
// optional background sound, an optional timed jump to the home page and up
// to four language flags.  It is a complete page, not built from the model.
class IntroPage
{
public:
    static constexpr int LanguageCount = 4;

    // "index.html" must be written again at the next test build.
    bool ReBuild() const { return m_reBuild; }
    void setReBuild(bool reBuild) { m_reBuild = reBuild; }
    // What the last build of "index.html" reported and which files of the
    // author's the last Test took: a Test that leaves the page alone reports
    // the rows again, and writes the page after all when one of those files
    // changed since.
    const HolderBuild &LastBuild() const { return m_lastBuild; }
    HolderBuild &LastBuild() { return m_lastBuild; }

    // Every field, Preview and ReBuild included.
    void CopyProperties(const IntroPage &source);

    // No intro page: "index.html" only forwards to "home.html".
    bool Default() const { return m_default; }
    void setDefault(bool isDefault) { m_default = isDefault; }
    Colour Color() const { return m_color; }
    void setColor(Colour colour) { m_color = colour; }
    // The picture, Flash movie or other media file shown in the middle.
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // Seconds before the jump to "home.html"; 0 or less: no jump (a negative
    // value keeps the seconds for the editor).
    qint16 Time() const { return m_time; }
    void setTime(qint16 time) { m_time = time; }
    // Size of a movie or media player; Width is also the widest a picture
    // may be (pictures keep their proportions).
    qint16 Width() const { return m_width; }
    void setWidth(qint16 width) { m_width = width; }
    qint16 Height() const { return m_height; }
    void setHeight(qint16 height) { m_height = height; }
    // Background sound; "" for none.
    const QString &Sound() const { return m_sound; }
    void setSound(const QString &sound) { m_sound = sound; }
    bool DoLoop() const { return m_doLoop; }
    void setDoLoop(bool doLoop) { m_doLoop = doLoop; }

    // Language 0 (this site) to 3; another number fails with error 9.
    bool LangEnabled(int language) const;
    void setLangEnabled(int language, bool enabled);
    // The flag picture of a language.
    const QString &LangFile(int language) const;
    void setLangFile(int language, const QString &file);

    // The next successful test build shows "index.html" instead of the page.
    bool Preview() const { return m_preview; }
    void setPreview(bool preview) { m_preview = preview; }

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

    // Writes "index.html" and copies the files it shows into the output
    // folder of the build of context; a Test's build clears ReBuild (an
    // export's leaves the Test folder's page as it was, so the next Test
    // still writes it).  A sound or media file current
    // browsers play gets their audio or video element around the old
    // markup; a Flash movie, and a sound or media file of another format,
    // a warning that no current browser plays it.
    void Build_HTML(BuildContext &context);

    // Whether the file is shown as a picture (JPEG, GIF or PNG by its
    // extension), which keeps its proportions, so that Height plays no part.
    static bool IsPictureFile(const QString &fileName);
    // The size a picture of the given size shows at on the page whose
    // Width is width: brought down to width in proportion when it is wider
    // (the fraction of the height cut off, never under one pixel), else its
    // own.
    static QSize ShownPictureSize(QSize picture, int width);

    // The style element that lets the browser into the site's page
    // transitions, as every page of the site carries it ("" in a site
    // without transitions: Site::StillTransitionStyle); put first in the
    // head.  Marks the page for building when it differs from the one its
    // "index.html" was last built with.
    void setTransitionStyle(const QString &style);

    // Claims the web names of the files Build_HTML copies, in its order (see
    // PageObject::ClaimWebNames), and marks the page for building when they
    // differ from those its "index.html" was last built with.
    void ClaimWebNames(BuildContext &context);

private:
    static int CheckedLanguage(int language);
    QString SoundTag(BuildContext &context) const;
    QString MediaMarkup(BuildContext &context) const;
    // Whether the page holds a sound or video player today's browsers play,
    // which starts by itself.
    bool HasBrowserPlayer() const;
    QString FlashMarkup(const QString &name) const;
    QString PictureMarkup(BuildContext &context) const;
    // Loads the picture into surface, decoded all through; 0 or the number
    // of what is wrong.
    int LoadedPicture(ImageSurface &surface, const BuildContext &context) const;
    QString LanguageFlags(BuildContext &context) const;
    // What a language's link shows: its flag, or, where the site lacks the
    // flag's picture, the name of its file.
    QString FlagMarkup(int language, BuildContext &context) const;

    bool m_reBuild = true;
    HolderBuild m_lastBuild;
    bool m_default = true;
    Colour m_color = 0xFFFFFF;
    QString m_fileName;
    qint16 m_time = -5;
    qint16 m_width = 320;
    qint16 m_height = 240;
    QString m_sound;
    bool m_doLoop = true;
    std::array<bool, LanguageCount> m_langEnabled{};
    std::array<QString, LanguageCount> m_langFile;
    bool m_preview = false;
    // The web names of the running build's claim and of the last build.
    QStringList m_claimedWebNames;
    QStringList m_builtWebNames;
    // The transition style of the running build and of the last build.
    QString m_transitionStyle;
    QString m_builtTransitionStyle;
};
