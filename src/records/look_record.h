#pragma once
// A picture's look (CPictureLook) as the wire extension carries it: EXT_LOOK, its font
// name in UTF-8, its 16 colours as 48 bytes of red, green and blue, and its own glyphs'
// height, count and bytes (0, 0 and none when the named font is drawn).

#include <optional>

#include "model/picture_look.h"
#include "records/extension_record.h"

CExtensionRecord LookRecord(const CPictureLook& look);
// The look an EXT_LOOK gives; nothing when its fields are no look: a palette not of 48
// bytes, glyphs not of a height and count a picture's font may have, or not as many
// bytes as those say.
std::optional<CPictureLook> LookOfRecord(const CExtensionRecord& record);
