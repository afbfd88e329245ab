#pragma once

#include "CropGeometry.h"
#include "ImageBorder.h"
#include "ImageFilter.h"
#include "ImageSurface.h"
#include "PreviewSource.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

// The editor's controls as they stand, from which the views are made.
struct ImageViewSettings
{
    qint16 angle = 0;    // the angle handed to the surface (RotationChoice); 0 turns nothing
    bool mirror = false; // "Orizzontale"
    bool flip = false;   // "Verticale"
    StoredCrop crop;     // the working copy's crop
    ImageFilterSettings filters;
    ImageBorderSettings border;
};

// The image editor's pictures and the rules that keep them, without widgets.
//
// The views apply the steps in the order of the image object's build:
// turn, mirror, flip, crop, scale, filters, border.  The preview of the
// General panel holds the source; the crop view (Crop panel) is the source
// turned, mirrored, flipped and fitted to the view area, darkened outside the
// crop rectangle; the filter view (Filters panel) is the cropped part fitted
// to the area with the filters applied; the border view (Border panel) is the
// filter view with the border drawn.  Each is made from the one before it, and
// only when a panel that shows it comes up and it is out of date (the stale
// flags); dragging, mirroring and changing filters or borders work on the small
// prepared pictures.  The filters and borders are drawn by the image object's
// own Create_Filter and Create_Border, so a view shows what the build makes.
//
// The source is a PreviewSource: a big photo is worked on as a reduced copy,
// but everything the views report stays in the original's pixels (the scale
// factor, the source and crop sizes, the crop stored), so a crop means the
// same whatever the size of the copy.
//
// Every view update runs through ImagingGuard: a failure of the surface
// leaves that view and the views made from it empty, with failure() telling
// why, and the editor goes on.
//
// Places are twips of the editor, as its panels lay their controls out.
class ImageEditorViews
{
public:
    using Settings = std::function<ImageViewSettings()>;

    enum Panel : int { GeneralPanel = 0, CropPanel = 1, FiltersPanel = 2, BorderPanel = 3 };
    enum class View : int { Crop = 0, Filter = 1, Border = 2 };
    enum class Loaded { NoFile, Loaded, Failed };
    enum class Reflection { Mirror, Flip };

    // The group frame of the General panel's preview [shpPreview], and the
    // white area each of the other three panels shows its view in [shpCrop,
    // shpFilter, shpBorder].
    static constexpr QRect PreviewFrame{4680, 1080, 4440, 5340};
    static constexpr QRect ViewArea{0, 900, 7245, 5535};
    // The shading of the crop view outside the rectangle.
    static constexpr int OutsideBrightness = -85;

    // What the crop panel's own controls show.
    struct CropPanelState
    {
        bool sizesEnabled = false;
        QSize sizeMax;      // the size boxes' upper ends: the turned source, source pixels
        QSize sizeValues;   // the rectangle's size in source pixels
        QSize sourceSize{0, 0}; // the source as loaded, for the size labels
        QRect backgPlace;   // where the crop view stands [picBackg], twips
        bool backgShown = false;
    };

    // sourceBound: the largest side of the working copy of the source.
    explicit ImageEditorViews(Settings settings, int sourceBound = PreviewSource::DefaultBound);

    // --- General -------------------------------------------------------------

    // Loads the file as the new source and makes every view out of date (""
    // only empties).  On success the preview holds it and stands fitted in
    // its frame.  A file that cannot be loaded changes nothing: the picture
    // shown before stays, and loadError() tells why.
    Loaded LoadPreview(const QString &path);
    // The number of the last failed load's error (PreviewSource::error).
    int loadError() const { return m_loadError; }
    const PreviewSource &source() const { return m_source; }
    const ImageSurface &preview() const { return m_preview; }
    ImageSurface &preview() { return m_preview; }
    QRect previewPlace() const { return m_previewPlace; }
    bool previewShown() const { return !m_preview.isEmpty(); }

    // --- The views -----------------------------------------------------------

    // Brings up to date what panel shows: the crop view for every panel, the
    // filter view for panels 2 and 3, the border view for panel 3.
    void UpdateCropView(int panel);
    // Makes rect (held to the view) the crop rectangle and redraws the crop
    // view; false, changing nothing, for a rectangle under the minimum.
    bool SetCropRect(const CropRect &rect);
    void UpdateFilterView();
    void UpdateBorderView();

    // A rotation chosen while the Crop panel is up starts its view over
    // with the whole picture as the crop.
    void RotationChanged(int currentPanel);
    // Mirroring or flipping on the Crop panel turns the prepared picture
    // where it is and keeps the rectangle in place.
    void ReflectionChanged(Reflection which, int currentPanel);
    // Sizes typed into the size boxes, in source pixels.
    void CropSizesChanged(int width, int height);

    // --- The mouse over the crop view, points in twips of the view ----------

    void AnchorPressed(int anchor);
    void BackgroundPressed(QPoint point, bool leftButton);
    void BackgroundMoved(QPoint point);
    void BackgroundReleased();
    bool dragging() const { return m_dragging; }
    int dragMode() const { return m_dragMode; }
    // The four-way pointer: the mouse, not dragging, is inside the rectangle.
    bool pointerMoves() const { return m_pointerMoves; }

    // --- What GetData stores ---------------------------------------------------

    // The crop to store over current: no crop after a reset (the position
    // stays), the rectangle in source pixels once the crop view was made,
    // and current itself otherwise (no picture: nothing to measure by).
    StoredCrop CropToStore(const StoredCrop &current) const;

    // --- State -------------------------------------------------------------------

    bool CropReset() const { return m_cropReset; }
    void setCropReset(bool reset) { m_cropReset = reset; }
    bool CropStale() const { return m_cropStale; }
    bool FilterStale() const { return m_filterStale; }
    bool BorderStale() const { return m_borderStale; }
    // Source pixels of the turned picture per pixel of the crop view; 0 while
    // there is no crop view.
    double ScaleFactor() const;
    const CropRect &cropRect() const { return m_rect; }
    const CropPanelState &cropPanel() const { return m_cropPanel; }

    const ImageSurface &tmpCrop() const { return m_tmpCrop; }
    const ImageSurface &crop() const { return m_crop; }
    const ImageSurface &tmpFilter() const { return m_tmpFilter; }
    const ImageSurface &filter() const { return m_filter; }
    const ImageSurface &border() const { return m_border; }
    ImageSurface &crop() { return m_crop; }
    ImageSurface &filter() { return m_filter; }
    ImageSurface &border() { return m_border; }
    QRect filterPlace() const { return m_filterPlace; }
    QRect borderPlace() const { return m_borderPlace; }
    // Why a view is empty after its update failed; "" when it did not.
    const QString &failure(View view) const { return m_failures[static_cast<size_t>(view)]; }

private:
    void prepareCropView();
    void prepareFilterView();
    void prepareBorderView();
    void shadeCropView();
    void emptyFrom(View view);
    void fail(View view, int error);
    void clearFailure(View view) { m_failures[static_cast<size_t>(view)].clear(); }
    QSize cropViewSize() const;
    // The source turned by angle, in the original's pixels.
    QSize rotatedSource(int angle) const;

    Settings m_settings;
    int m_sourceBound;
    PreviewSource m_source;
    int m_loadError = 0;
    ImageSurface m_preview;   // [ippPreview]
    ImageSurface m_tmpCrop;   // [ippTmpCrop]
    ImageSurface m_crop;      // [ippCrop]
    ImageSurface m_tmpFilter; // [ippTmpFilter]
    ImageSurface m_filter;    // [ippFilter]
    ImageSurface m_border;    // [ippBorder]
    // Where the border styles that blend a colour in make their solid pictures.
    ImageSurface m_cache;

    QRect m_previewPlace;
    QRect m_filterPlace;
    QRect m_borderPlace;
    CropPanelState m_cropPanel;
    CropRect m_rect;
    // The angle the crop view was made with, which the scale factor follows.
    int m_preparedAngle = 0;

    bool m_cropReset = false;
    bool m_cropStale = true;
    bool m_filterStale = true;
    bool m_borderStale = true;

    bool m_dragging = false;
    int m_dragMode = 0;
    QPoint m_dragOrigin;
    bool m_pointerMoves = false;

    std::array<QString, 3> m_failures;
};
