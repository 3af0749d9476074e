#pragma once

#include "media/MediaFileTags.h"

// The media readers' module, "libvantrel_media_readers.so" among the program's modules
// (AppInit::ProgramModules). It is loaded at the first call, from whichever thread makes it; a
// module that is missing, cannot be loaded or is of another build is logged once, and every
// later call gives none, so sound and video read as no media and a picture keeps its size and
// its folder's name.
namespace MediaReaderModule {

inline constexpr char kFileName[] = "libvantrel_media_readers.so";

// The readers; none when the module cannot be used.
const MediaReaderTable* Readers();

} // namespace MediaReaderModule
