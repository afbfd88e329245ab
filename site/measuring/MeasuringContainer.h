#pragma once

#include "MeasuringElements.h"

#include <litehtml/litehtml.h>

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// What the layout engine asks of the machine it lays out on, answered the
// way the visitors' browser answers it on the pinned font set: fonts are
// chosen from a font-family list as the browser chooses them, lines get the
// browser's height for a font (ascent, descent and line gap each rounded
// to whole pixels), text is as wide as Qt shapes it at the exact size (or,
// for a font that carries bitmaps drawn for the size, as wide as those
// bitmaps, scaled to the exact size, as the browser draws it), and
// a picture without sizes is as large as the local file it names, or the
// picture its "data:" address carries.  Nothing is drawn, no script runs
// and nothing outside the current folder is read: a picture named by
// another address, or outside the folder, counts as missing.
class MeasuringContainer final : public litehtml::document_container, public MeasuringElements::ContainerFacts
{
public:
    // The width of the measuring page's window.
    explicit MeasuringContainer(int pageWidth);
    ~MeasuringContainer();
    MeasuringContainer(const MeasuringContainer &) = delete;
    MeasuringContainer &operator=(const MeasuringContainer &) = delete;

    // The engine keeps font sizes in whole pixels; a size in points stands
    // for its exact size in pixels until the next document starts.
    void startDocument();

    // The family the browser draws a font-family list with.
    [[nodiscard]] static QString familyFor(const QString &familyList);
    // The Qt font that a handle of create_font stands for, at its exact size
    // on a device of 96 dots per inch: what a container that draws the
    // measured page writes its text with.
    [[nodiscard]] static QFont fontOf(litehtml::uint_ptr font);

    litehtml::uint_ptr create_font(const litehtml::tchar_t *faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics *fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t *text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t *, litehtml::uint_ptr, litehtml::web_color,
                   const litehtml::position &) override {}
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t *get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker &) override {}
    void load_image(const litehtml::tchar_t *, const litehtml::tchar_t *, bool) override {}
    void get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, litehtml::size &sz) override;
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint &) override {}
    void draw_borders(litehtml::uint_ptr, const litehtml::borders &, const litehtml::position &, bool) override {}
    void set_caption(const litehtml::tchar_t *) override {}
    void set_base_url(const litehtml::tchar_t *) override {}
    void link(const std::shared_ptr<litehtml::document> &, const litehtml::element::ptr &) override {}
    void on_anchor_click(const litehtml::tchar_t *, const litehtml::element::ptr &) override {}
    void set_cursor(const litehtml::tchar_t *) override {}
    void transform_text(litehtml::tstring &text, litehtml::text_transform transform) override;
    void import_css(litehtml::tstring &, const litehtml::tstring &, litehtml::tstring &) override {}
    void set_clip(const litehtml::position &, const litehtml::border_radiuses &, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position &client) const override;
    // Its metrics as they stand, where Chromium and the engine round each
    // to whole pixels.
    double firefoxLineHeight(litehtml::uint_ptr font) const override;
    bool readsPicture(const char *src) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t *tagName,
                                                      const litehtml::string_map &attributes,
                                                      const std::shared_ptr<litehtml::document> &doc) override;
    void get_media_features(litehtml::media_features &media) const override;
    void get_language(litehtml::tstring &language, litehtml::tstring &culture) const override;

private:
    struct LoadedFont
    {
        QFont font;
        double pixels = 0;
        // The browser's ascent, descent and line gap in whole pixels, and
        // the height Firefox gives a line at the normal line height.
        int ascent = 0;
        int descent = 0;
        int gap = 0;
        double firefoxLineHeight = 0;
        // The font engine draws whole pixel sizes only: text widths are taken
        // at a large whole size, where the advances are the design's, and
        // scaled to the exact size, as the browser lays text out.
        QFont widthFont;
        double widthScale = 1;
        // The font file's bitmaps for the size in whole pixels, when it has them.
        FT_FaceRec_ *bitmapFace = nullptr;
        int bitmapSize = 0;
        // The widths of the words measured in the font: a text repeats its
        // words, and each is shaped once.
        QHash<QString, int> wordWidths;
    };

    [[nodiscard]] double exactPixels(int size) const;
    void findBitmaps(LoadedFont &loaded, const QString &family, int weight, bool italic);
    [[nodiscard]] int bitmapTextWidth(const LoadedFont &loaded, const QString &text);

    int m_pageWidth;
    QImage m_device;
    QHash<QString, std::shared_ptr<LoadedFont>> m_fonts;
    // Whole pixel sizes handed out for sizes in points, and the exact sizes they stand for.
    mutable std::map<int, double> m_exactSizes;
    FT_LibraryRec_ *m_freetype = nullptr;
    std::map<QString, FT_FaceRec_ *> m_faces; // by file and face index
};
