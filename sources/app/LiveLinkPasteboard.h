#pragma once

#include "graphics/Picture.h"

class ApplicationInfo;
class QMimeData;

namespace LiveLinkPasteboard {

// The clipboard content of Copy: the rendered picture as PDF when it has a vector form, else
// as TIFF, and beside it the live-link record of the same bytes, naming this program as its
// server. False, with nothing written, when the picture gives no data.
bool writePicture(QMimeData& pasteboard, const PicturePtr& rendered, const ApplicationInfo& info);

} // namespace LiveLinkPasteboard
