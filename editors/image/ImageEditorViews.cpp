/*
 * Builds the crop, filter and border pictures in stages, each made from the one before.
 * LoadPreview replaces the source and marks all three stages stale; UpdateCropView then rebuilds
 * the stale ones that the asked panel needs, in that order. Each build asks the settings callback
 * for the controls' current state. The crop rectangle is held in twips of the crop view and turned
 * into source pixels through ScaleFactor. A stage that fails empties itself and the stages after
 * it and keeps a text that later stages repeat.
 */
#include "ImageEditorViews.h"

#include "ImageObject.h"
#include "ImageSurfaceScope.h"
#include "ImagingGuard.h"
#include "Numeric.h"
#include "PictureRoutines.h"
#include "RotationChoice.h"
#include "Twips.h"

#include <algorithm>

namespace {

// A view is fitted into its area less this margin all round (twips).
constexpr int ViewMargin = 30;
// The preview's picture stands this far inside its frame: left and right,
// below the caption and above the bottom edge (twips).
constexpr int PreviewSideMargin = 120;
constexpr int PreviewTopMargin = 240;
constexpr int PreviewBottomMargin = 120;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int rounded(double value)
{
    return static_cast<int>(Numeric::roundHalfEven(value));
}

// Pixels of a fitted size given in twips, at least one.
int fittedPixels(int twips)
{
    // The floor of one keeps a very long, thin picture from being resized to zero pixels on its
    // short side.
    return std::max(1, rounded(double(twips) / TwipsPerPixel));
}

// Fits a picture of that many pixels into box (twips, less the view margin
// all round); the fitted place in twips of the editor.
QRect fittedInto(const QRect &box, QSize pixels, int sideMargin, int topMargin, int bottomMargin)
{
    FitRect fit;
    // The room left after the margins must fit 16 bits. With the preview's margins, a box of 3000
    // by 2000 twips leaves 2760 by 1640, and the offsets from FitPicture then count from 120 right
    // of and 240 below the box's corner.
    FitPicture(PixelToTwips(pixels.width()), PixelToTwips(pixels.height()),
               static_cast<qint16>(box.width() - 2 * sideMargin),
               static_cast<qint16>(box.height() - topMargin - bottomMargin), fit);
    return {box.left() + sideMargin + fit.Left, box.top() + topMargin + fit.Top, fit.Width, fit.Height};
}

QRect fittedInView(QSize pixels)
{
    return fittedInto(ImageEditorViews::ViewArea, pixels, ViewMargin, ViewMargin, ViewMargin);
}

// Rotation comes first, so mirror and flip act on the picture as the user sees it.
// ReflectionChanged depends on this order: it mirrors the already turned crop picture and must
// reach the same result as a full rebuild.
void turn(ImageSurface &surface, const ImageViewSettings &settings)
{
    if (settings.angle != 0)
        surface.RotateImage(settings.angle);
    if (settings.mirror)
        surface.MirrorImage();
    if (settings.flip)
        surface.FlipImage();
}

} // namespace

// The callback is kept and called each time a stage is built, so whatever it reads must live as
// long as this object.
ImageEditorViews::ImageEditorViews(Settings settings, int sourceBound)
    : m_settings(std::move(settings))
    , m_sourceBound(sourceBound)
{
}

// ------------------------------------------------------------------ General

ImageEditorViews::Loaded ImageEditorViews::LoadPreview(const QString &path)
{
    // Loaded into a local first: when the load fails, the old source, its views and its crop stay
    // as they were and only the error code changes. An empty path is no failure; it clears
    // everything and returns NoFile.
    PreviewSource loaded;
    if (!path.isEmpty() && !loaded.load(path, m_sourceBound)) {
        m_loadError = loaded.error();
        return Loaded::Failed;
    }
    m_loadError = 0;
    // m_cropReset is left alone here, so the next crop build starts from the stored crop unless a
    // restart was already pending.
    m_cropStale = true;
    m_filterStale = true;
    m_borderStale = true;
    m_preview.PictureObject(QImage());
    m_previewPlace = QRect();
    // What was made of the previous picture goes with it.
    emptyFrom(View::Crop);
    for (QString &failure : m_failures)
        failure.clear();
    m_source = std::move(loaded);
    if (path.isEmpty())
        return Loaded::NoFile;
    m_preview.PictureObject(m_source.picture());
    // Fitted by the original's size, since the picture held may be a reduced copy.
    m_previewPlace = fittedInto(PreviewFrame, m_source.originalSize(), PreviewSideMargin, PreviewTopMargin,
                                PreviewBottomMargin);
    return Loaded::Loaded;
}

// ------------------------------------------------------------------ views

void ImageEditorViews::UpdateCropView(int panel)
{
    if (!m_source.isLoaded()) {
        m_cropPanel.sizesEnabled = false;
        m_cropPanel.sourceSize = QSize(0, 0);
        m_cropPanel.backgShown = false;
        m_crop.PictureObject(QImage());
        m_filter.PictureObject(QImage());
        m_border.PictureObject(QImage());
        return;
    }
    // The order of the three tests matters: building the crop marks the filter stale through
    // SetCropRect, and building the filter marks the border stale, so each later test sees what
    // the earlier stage has just changed.
    if (m_cropStale)
        prepareCropView();
    if ((panel == FiltersPanel || panel == BorderPanel) && m_filterStale)
        prepareFilterView();
    if (panel == BorderPanel && m_borderStale)
        prepareBorderView();
}

void ImageEditorViews::prepareCropView()
{
    const ImageViewSettings settings = m_settings();
    m_cropPanel.backgShown = false;
    clearFailure(View::Crop);
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("ImageEditor.UpdateCropView"), [&] {
        m_tmpCrop.PictureObject(m_source.picture());
        turn(m_tmpCrop, settings);
        const QSize rotated = rotatedSource(settings.angle);
        m_cropPanel.sizesEnabled = true;
        m_cropPanel.sizeMax = rotated;
        // Fitted by the original's size: the view has the same size whether
        // the source is the picture itself or a reduced copy of it.
        const QRect place = fittedInView(rotated);
        m_tmpCrop.ResizeImage(fittedPixels(place.width()), fittedPixels(place.height()));
        // ScaleFactor divides by the width of m_crop and uses m_preparedAngle, so both must be set
        // before the rectangle is worked out below.
        m_crop.PictureObject(m_tmpCrop.PictureCopyHandle());
        m_cropPanel.backgPlace = place;
        m_preparedAngle = settings.angle;
    });
    // m_cropStale stays set on this path, so the next UpdateCropView tries the build again.
    if (failure) {
        fail(View::Crop, *failure);
        return;
    }
    const CropRect whole = CropGeometry::Whole(cropViewSize());
    // A pending restart is used up here, once; later builds read the stored crop again.
    const CropRect start = m_cropReset ? whole : CropGeometry::FromStored(settings.crop, ScaleFactor());
    m_cropReset = false;
    // A stored crop that no longer fits this picture (the file changed
    // under the same name) starts over with the whole picture.
    if (!SetCropRect(start) && !SetCropRect(whole))
        return;
    m_cropPanel.backgShown = true;
    m_cropPanel.sourceSize = m_source.originalSize();
    m_cropStale = false;
}

// Returns false and changes nothing when there is no crop picture or the rectangle is refused by
// the check. Otherwise the size values and the shading follow at once, while the filter is only
// marked stale, so dragging does not rerun the filters.
bool ImageEditorViews::SetCropRect(const CropRect &rect)
{
    if (m_tmpCrop.isEmpty())
        return false;
    const std::optional<CropRect> checked = CropGeometry::Checked(rect, cropViewSize());
    if (!checked)
        return false;
    m_rect = *checked;
    const double k = ScaleFactor();
    m_cropPanel.sizeValues = QSize(CropGeometry::SizeBarValue(m_rect.width(), k, m_cropPanel.sizeMax.width()),
                                   CropGeometry::SizeBarValue(m_rect.height(), k, m_cropPanel.sizeMax.height()));
    shadeCropView();
    m_filterStale = true;
    return true;
}

void ImageEditorViews::shadeCropView()
{
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("ImageEditor.SetCropRect"), [this] {
        // Shading starts from the unshaded m_tmpCrop each time; otherwise every move of the
        // rectangle would darken the picture further.
        m_crop.PictureObject(m_tmpCrop.PictureCopyHandle());
        const int width = m_crop.PictureWidth();
        const int height = m_crop.PictureHeight();
        const int left = rounded(double(m_rect.Left) / TwipsPerPixel);
        const int top = rounded(double(m_rect.Top) / TwipsPerPixel);
        const int right = rounded(double(m_rect.Right) / TwipsPerPixel);
        const int bottom = rounded(double(m_rect.Bottom) / TwipsPerPixel);
        // The side bands run only between top and bottom, so no corner is shaded twice. In a 400
        // by 300 view with the rectangle from (100, 50) to (300, 250), the bands are 400 by 50
        // above and below and 100 by 200 at each side.
        const QRect bands[] = {
            {0, 0, width, top},                          // above
            {0, bottom, width, height - bottom},         // below
            {0, top, left, bottom - top},                // left
            {right, top, width - right, bottom - top},   // right
        };
        for (const QRect &band : bands) {
            m_crop.SelectRect(band.x(), band.y(), band.width(), band.height());
            m_crop.AdjustBrightness(OutsideBrightness);
        }
        m_crop.ClearSelection();
    });
    if (failure)
        fail(View::Crop, *failure);
}

// Cuts the part from the source again rather than from the crop view, which is already shrunk and
// shaded. The settings must still hold the turn the crop view was made with, as m_rect refers to
// that picture.
void ImageEditorViews::prepareFilterView()
{
    const ImageViewSettings settings = m_settings();
    clearFailure(View::Filter);
    if (m_crop.isEmpty()) {
        // Nothing to filter: the crop view failed, and says why.
        emptyFrom(View::Filter);
        m_failures[size_t(View::Filter)] = failure(View::Crop);
        return;
    }
    const CropRect shown = CropGeometry::InSourcePixels(m_rect, ScaleFactor());
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("ImageEditor.UpdateCropView"), [&] {
        m_tmpFilter.PictureObject(m_source.picture());
        turn(m_tmpFilter, settings);
        const QSize rotated = rotatedSource(settings.angle);
        // Converting from view units can land past the picture's edge, so the far sides are held
        // to the rotated size.
        const int right = std::min(shown.Right, rotated.width());
        const int bottom = std::min(shown.Bottom, rotated.height());
        // The source may be a reduced copy: its part of the rectangle.
        const double scaleX = double(m_tmpFilter.PictureWidth()) / rotated.width();
        const double scaleY = double(m_tmpFilter.PictureHeight()) / rotated.height();
        // The edges are rounded, not the width, so the cut stays aligned with the rectangle. For a
        // 4000 pixel wide original held as a 1000 pixel copy, 400 to 1202 becomes 100 to 300, a
        // width of 200; 400 to 401 would give zero and is raised to one.
        const int x = rounded(shown.Left * scaleX);
        const int y = rounded(shown.Top * scaleY);
        m_tmpFilter.CropImage(x, y, std::max(1, rounded(right * scaleX) - x),
                              std::max(1, rounded(bottom * scaleY) - y));
        const QRect place = fittedInView(QSize(right - shown.Left, bottom - shown.Top));
        m_tmpFilter.ResizeImage(fittedPixels(place.width()), fittedPixels(place.height()));
        m_filterPlace = place;
    });
    if (failure) {
        m_tmpFilter.PictureObject(QImage());
        fail(View::Filter, *failure);
        return;
    }
    UpdateFilterView();
    m_filterStale = false;
}

// Filters a fresh copy of m_tmpFilter, so a changed slider replaces the earlier adjustment instead
// of adding to it. Without a prepared part it returns before clearing the failure text, which
// therefore stays visible.
void ImageEditorViews::UpdateFilterView()
{
    if (m_tmpFilter.isEmpty())
        return;
    const ImageViewSettings settings = m_settings();
    clearFailure(View::Filter);
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("ImageEditor.UpdateFilterView"), [&] {
        m_filter.PictureObject(m_tmpFilter.PictureCopyHandle());
        ImageObject::Create_Filter(m_filter, settings.filters);
    });
    if (failure)
        fail(View::Filter, *failure);
    m_borderStale = true;
}

void ImageEditorViews::prepareBorderView()
{
    m_borderPlace = m_filterPlace;
    UpdateBorderView();
    m_borderStale = false;
}

// Draws on a fresh copy of the filtered picture, so borders do not pile up. When that picture is
// missing, the filter view's text is copied, which may itself have come from the crop view.
void ImageEditorViews::UpdateBorderView()
{
    clearFailure(View::Border);
    if (m_filter.isEmpty()) {
        // Nothing to draw on: the filter view failed, and says why.
        m_border.PictureObject(QImage());
        m_failures[size_t(View::Border)] = failure(View::Filter);
        return;
    }
    const ImageViewSettings settings = m_settings();
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("ImageEditor.UpdateBorderView"), [&] {
        m_border.ClearSelection();
        m_border.EndBlend();
        m_border.PictureObject(m_filter.PictureCopyHandle());
        const ImageSurfaceScope cache(m_cache, ImageSurfaceScope::EmptySurface);
        ImageObject::Create_Border(m_border, cache.surface(), Numeric::clampToInt16(m_filter.PictureWidth()),
                                   Numeric::clampToInt16(m_filter.PictureHeight()), settings.border);
    });
    if (failure)
        fail(View::Border, *failure);
}

// On other panels nothing happens. On the crop panel the rectangle restarts as the whole picture,
// because the old one was measured on the previous orientation.
void ImageEditorViews::RotationChanged(int currentPanel)
{
    if (currentPanel != CropPanel)
        return;
    m_cropStale = true;
    m_cropReset = true;
    UpdateCropView(CropPanel);
}

// Applies the one change to the prepared picture without a rebuild. The rectangle keeps its place
// in the view, so it now covers a different part of the picture; setting it again renews the
// shading and marks the filter stale.
void ImageEditorViews::ReflectionChanged(Reflection which, int currentPanel)
{
    if (currentPanel != CropPanel || m_tmpCrop.isEmpty())
        return;
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("ImageEditor.chkFlip_Click"), [&] {
        if (which == Reflection::Mirror)
            m_tmpCrop.MirrorImage();
        else
            m_tmpCrop.FlipImage();
    });
    if (failure) {
        fail(View::Crop, *failure);
        return;
    }
    (void)SetCropRect(m_rect);
}

void ImageEditorViews::CropSizesChanged(int width, int height)
{
    // Without a crop picture ScaleFactor is 0 and the typed sizes could not be converted.
    if (m_crop.isEmpty())
        return;
    (void)SetCropRect(CropGeometry::FromSizes(m_rect, width, height, ScaleFactor()));
}

// ------------------------------------------------------------------ the mouse

void ImageEditorViews::AnchorPressed(int anchor)
{
    m_dragging = true;
    m_dragMode = anchor;
}

// Relies on the last BackgroundMoved before the press, which noted whether the pointer was over
// the rectangle; a press outside it starts no drag.
void ImageEditorViews::BackgroundPressed(QPoint point, bool leftButton)
{
    if (!leftButton || !m_pointerMoves)
        return;
    m_dragging = true;
    m_dragMode = CropGeometry::MoveWhole;
    m_dragOrigin = point;
}

void ImageEditorViews::BackgroundMoved(QPoint point)
{
    if (m_dragging) {
        (void)SetCropRect(CropGeometry::Dragged(m_rect, m_dragMode, point, m_dragOrigin));
        return;
    }
    m_pointerMoves = point.x() >= m_rect.Left && point.x() <= m_rect.Right && point.y() >= m_rect.Top &&
                     point.y() <= m_rect.Bottom;
}

void ImageEditorViews::BackgroundReleased()
{
    m_dragging = false;
}

// ------------------------------------------------------------------ storing

StoredCrop ImageEditorViews::CropToStore(const StoredCrop &current) const
{
    // A restart is pending and m_rect may still belong to the earlier picture or rotation, so it
    // is not stored.
    if (m_cropReset)
        return {current.CropX, current.CropY, 0, 0};
    const double k = ScaleFactor();
    // The crop view was never prepared or has failed, so the stored crop is handed back unchanged.
    if (m_tmpCrop.isEmpty() || k <= 0)
        return current;
    return CropGeometry::ToStored(m_rect, k, m_cropPanel.sizeMax);
}

// Original pixels per view pixel, after rotation: 1000 pixels shown in a 400 pixel wide view give
// 2.5. It is 0 when there is nothing to measure. The prepared angle is used because the control
// may already stand at another one.
double ImageEditorViews::ScaleFactor() const
{
    if (!m_source.isLoaded() || m_crop.isEmpty() || m_crop.PictureWidth() <= 0)
        return 0;
    const QSize original = m_source.originalSize();
    return double(RotationChoice::RotatedWidth(original.width(), original.height(), m_preparedAngle)) /
           m_crop.PictureWidth();
}

// ------------------------------------------------------------------ helpers

QSize ImageEditorViews::cropViewSize() const
{
    return {m_tmpCrop.PictureWidth(), m_tmpCrop.PictureHeight()};
}

QSize ImageEditorViews::rotatedSource(int angle) const
{
    return ImageSurface::RotatedSize(m_source.originalSize(), angle);
}

// Empties the view and those built from it: Crop clears all three, Filter the last two, Border
// only itself. The failure texts are not touched.
void ImageEditorViews::emptyFrom(View view)
{
    if (view == View::Crop) {
        m_tmpCrop.PictureObject(QImage());
        m_crop.PictureObject(QImage());
        m_cropPanel.backgShown = false;
    }
    if (view != View::Border) {
        m_tmpFilter.PictureObject(QImage());
        m_filter.PictureObject(QImage());
    }
    m_border.PictureObject(QImage());
}

void ImageEditorViews::fail(View view, int error)
{
    emptyFrom(view);
    m_failures[static_cast<size_t>(view)] = ImagingGuard::FailureText(error);
}
