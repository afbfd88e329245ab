#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class BuildContext;
class ImageSurface;
class RenderHost;
class SlideItem;
class SlideShowObject;

// Makes one show of a slide-show object: puts each slide's picture, fitted
// to the show's picture area, into the show's folder, copies the control
// bar's pictures into the site's "res" folder and returns the show's markup.
//
// The markup is played by the site script "engine.js", through three of its
// functions and three element names: PlayStop(count, seconds, start) from
// the first picture's onLoad (start 1, the show plays by itself) and from
// the play button cmd_Auto (start 0); doTrans(direction, count, 0) from the
// previous (-1) and next (1) buttons; popUpWin(page, -1, -1) from the
// full-screen button; the frame div_Main, whose style names the transition,
// and the hidden pictures img_1 to img_N in slide order, each with its
// caption in alt and its link's opening tag in title.
class SlideShowBuilder
{
public:
    // The UI texts of the control bar's buttons.
    static constexpr int CloseText = 3050;
    static constexpr int FullScreenText = 3051;
    static constexpr int PreviousText = 3052;
    static constexpr int NextText = 3053;
    // The transitions GetEffectFilter knows: 0 to LastEffect.
    static constexpr qint16 LastEffect = 48;

    // Builds the shows of show, writing through context, with the pictures
    // on host's work surface.
    SlideShowBuilder(const SlideShowObject &show, BuildContext &context, RenderHost &host);

    // The markup of a show whose picture area is width x height pixels, its
    // pictures written into folder (relative to the site, already there).
    // The full-screen show's slides carry no links and its bar a close
    // button instead of the full-screen one.  A slide that cannot be loaded
    // is left out: the others are numbered and counted without it, and the
    // first one loaded is the first picture.  A picture that cannot be
    // written or copied keeps its place (the site lacks that one file); both
    // are logged and reported as warnings.
    QString Build_SlideShow(qint16 width, qint16 height, const QString &folder, bool fullScreen);

    // " filter: progid:DXImageTransform.Microsoft." and the transition's
    // filter; the prefix alone for an effect outside 0 to LastEffect.
    static QString GetEffectFilter(qint16 effect);

private:
    // One slide as the show holds it.
    struct Picture
    {
        const SlideItem *slide;
        int position; // in the show's list, from 1
        QString relative;
        int width;
        int height;
    };

    std::optional<Picture> MakePicture(ImageSurface &surface, const SlideItem &slide, int position, qint16 width,
                                       qint16 height, const QString &folder);
    QString FirstPicture(const Picture &picture, int count, bool fullScreen) const;
    QString HiddenPicture(const Picture &picture, int index, bool fullScreen) const;
    QString FrameStart() const;
    QString FrameEnd() const;
    QString ControlBar(const QString &folder, int count, bool fullScreen);
    void Report(const QString &file, const QString &reason);
    // What the show's element names start with, so that several shows on
    // one page stay apart: its object's key and "_".
    QString Prefix() const;
    // The key passed to the site script's calls, as a script string.
    QString KeyArgument() const;

    const SlideShowObject &m_show;
    BuildContext &m_context;
    RenderHost &m_host;
};
