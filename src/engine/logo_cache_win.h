// What the engine's logo cache holds: one logo picture, loaded from the
// program's resources when a sprite asks for a resource number other than the
// one last loaded, and released at the end of the run.
#pragma once
#include <windows.h>

#include <cstdint>

namespace pellow {

// Resource number of the picture in the cache; 0 when it is empty.
int32_t LogoCacheID();
// The cached picture (owned by the cache), or null.
HBITMAP LogoCachePicture();
// How many times a logo resource has been loaded in this process.
uint32_t LogoLoadCount();

}  // namespace pellow
