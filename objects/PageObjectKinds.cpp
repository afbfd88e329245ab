#include "PageObjectKinds.h"

#include "FlashObject.h"
#include "FormObject.h"
#include "GalleryObject.h"
#include "HTMLObject.h"
#include "ImageObject.h"
#include "PageObjectFactory.h"
#include "SlideShowObject.h"
#include "TableObject.h"
#include "TextObject.h"
#include "VideoObject.h"

#include <memory>

namespace {

// Kind is a PageObjectBase with a public default constructor and its kind
// number as TypeCode.
template <typename Kind>
void Register()
{
    RegisterPageObjectKind(Kind::TypeCode, [] { return std::make_unique<Kind>(); });
}

} // namespace

void RegisterPageObjectKinds()
{
    Register<FlashObject>();
    Register<VideoObject>();
    Register<HTMLObject>();
    Register<TextObject>();
    Register<ImageObject>();
    Register<SlideShowObject>();
    Register<FormObject>();
    Register<GalleryObject>();
    Register<TableObject>();
}
