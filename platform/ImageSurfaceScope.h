#pragma once

class ImageSurface;

// Lends a shared imaging surface to one use and gives it back clean on every
// way out, errors included: without a selection and without blending, and,
// unless the picture is the use's result, empty with a white back colour.
// No caller then sees what an earlier one left behind.
class ImageSurfaceScope
{
public:
    enum Exit {
        // The picture is the result (an editor's view): only selection and blending go.
        KeepPicture,
        // The surface is a work surface of the build: everything goes.
        EmptySurface,
    };

    ImageSurfaceScope(ImageSurface &surface, Exit exit);
    ~ImageSurfaceScope();
    ImageSurfaceScope(const ImageSurfaceScope &) = delete;
    ImageSurfaceScope &operator=(const ImageSurfaceScope &) = delete;

    ImageSurface &surface() const { return m_surface; }

private:
    ImageSurface &m_surface;
    Exit m_exit;
};
