/*
 * Holds the surface by reference and leaves all cleanup to the destructor, so the surface must
 * outlive the scope.
 */
#include "ImageSurfaceScope.h"

#include "ImageSurface.h"

ImageSurfaceScope::ImageSurfaceScope(ImageSurface &surface, Exit exit)
    : m_surface(surface)
    , m_exit(exit)
{
}

ImageSurfaceScope::~ImageSurfaceScope()
{
    if (m_exit == EmptySurface) {
        m_surface.Reset();
        return;
    }
    m_surface.ClearSelection();
    m_surface.EndBlend();
}
