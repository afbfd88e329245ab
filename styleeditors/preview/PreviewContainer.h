#pragma once

#include "MeasuringContainer.h"

#include <litehtml/litehtml.h>

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class QPainter;

// What the layout engine asks of the preview view: fonts chosen and text
// measured exactly as the site's measurer does (MeasuringContainer, on the
// pinned font set), and the page drawn with QPainter.  Pictures, style
// sheets and anything else a page names are read only from the folders the
// container is given (the preview folder and the program's data); a name
// outside them, an address on the network or a data address count as
// missing.  No script runs and no link is followed.
class PreviewContainer final : public litehtml::document_container
{
public:
    PreviewContainer();
    ~PreviewContainer();
    PreviewContainer(const PreviewContainer &) = delete;
    PreviewContainer &operator=(const PreviewContainer &) = delete;

    // Before a new page is parsed (the previous document gone): the folders
    // it may read files from and the folder its relative names start from;
    // forgets the pictures and fonts of the previous page.
    void startDocument(const QStringList &allowedFolders, const QString &pageFolder);
    void setViewport(const QSize &size) { m_viewport = size; }

    // Draws doc on painter (whose device has 96 dots per inch).
    void draw(QPainter &painter, litehtml::document &doc, const QRect &clip);

    // The pointer the page asks for under the mouse ("pointer", "auto" ...).
    const QString &cursor() const { return m_cursor; }

    // Whether file lies inside folder (links resolved); never for an empty
    // path or one that does not exist.
    [[nodiscard]] static bool insideFolder(const QString &file, const QString &folder);

    // The file a page's name stands for, when the page may read it; "" for
    // anything else.
    [[nodiscard]] QString allowedFile(const QString &name, const QString &baseUrl = QString()) const;

    litehtml::uint_ptr create_font(const litehtml::tchar_t *faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics *fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t *text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t *text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position &pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t *get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker) override;
    void load_image(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, bool redrawOnReady) override;
    void get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, litehtml::size &sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint &bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders &borders, const litehtml::position &drawPos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t *) override {}
    void set_base_url(const litehtml::tchar_t *) override {}
    void link(const std::shared_ptr<litehtml::document> &, const litehtml::element::ptr &) override {}
    void on_anchor_click(const litehtml::tchar_t *, const litehtml::element::ptr &) override {}
    void set_cursor(const litehtml::tchar_t *cursor) override;
    void transform_text(litehtml::tstring &text, litehtml::text_transform transform) override;
    void import_css(litehtml::tstring &text, const litehtml::tstring &url, litehtml::tstring &baseurl) override;
    void set_clip(const litehtml::position &pos, const litehtml::border_radiuses &radius, bool validX,
                  bool validY) override;
    void del_clip() override;
    void get_client_rect(litehtml::position &client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t *tagName,
                                                      const litehtml::string_map &attributes,
                                                      const std::shared_ptr<litehtml::document> &doc) override;
    void get_media_features(litehtml::media_features &media) const override;
    void get_language(litehtml::tstring &language, litehtml::tstring &culture) const override;

private:
    struct DrawFont
    {
        litehtml::uint_ptr measured = 0;
        QFont font;
        int ascent = 0;
    };

    const QImage *image(const QString &src, const QString &baseUrl);

    QStringList m_allowed;
    QString m_pageFolder;
    QSize m_viewport;
    MeasuringContainer m_measure;
    std::deque<std::unique_ptr<DrawFont>> m_fonts;
    QHash<QString, QImage> m_images; // by file; a null image for one that cannot be read
    QPainter *m_painter = nullptr;
    int m_clips = 0;
    QString m_cursor;
};
