#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "raster/RAS_Png.h"

// Windows keeps images as resources of the module that embeds them: a
// module's code finds its own, a handle picks another module's.
TEST(PngResource, EachModuleFindsItsOwnImages) {
  HMODULE probe = LoadLibraryA("raster_resource_probe.dll");  // next to this program
  ASSERT_NE(probe, nullptr);
  using OwnImageWidth = int (*)(int);
  auto ownImageWidth = reinterpret_cast<OwnImageWidth>(reinterpret_cast<void*>(GetProcAddress(probe, "OwnImageWidth")));
  ASSERT_NE(ownImageWidth, nullptr);
  EXPECT_EQ(ownImageWidth(301), 3);   // the module's 3 x 1 image
  EXPECT_EQ(ownImageWidth(201), -1);  // the program's image is not the module's

  std::unique_ptr<RAS_IBitmap> byHandle(RAS_LoadPngResource(probe, 301));
  ASSERT_NE(byHandle, nullptr);
  EXPECT_EQ(byHandle->GetWidth(), 3);
  EXPECT_EQ(RAS_LoadPngResource(probe, 201), nullptr);
  EXPECT_EQ(RAS_LoadPngResource(nullptr, 301), nullptr);
  std::unique_ptr<RAS_IBitmap> program(RAS_LoadPngResource(GetModuleHandleA(nullptr), 201));
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->GetWidth(), 2);
  FreeLibrary(probe);
}
