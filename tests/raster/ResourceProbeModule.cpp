// A module with images of its own, loaded by raster_png_tests on Windows:
// its code finds its own resources, not the program's.
#include <memory>

#include "raster/RAS_IBitmap.h"
#include "raster/RAS_Png.h"

extern "C" __declspec(dllexport) int OwnImageWidth(int id) {
  std::unique_ptr<RAS_IBitmap> image(RAS_LoadPngResource(nullptr, id));
  return image ? image->GetWidth() : -1;
}
