#include "raster/RAS_SysBitmap.h"

#include <windows.h>

#include <climits>
#include <cstdint>

// Windows version: a top-down 32-bit device-independent section selected into
// a memory drawing context of its own, so GDI draws text straight into the
// pixels and the window layer copies from the context. The sizing rules are
// those of the Linux surface. GDI may batch its drawing: code that reads the
// pixels after GDI drew into them calls GdiFlush first.

RAS_SysBitmap::RAS_SysBitmap(int width, int height) { Resize(width, height); }

RAS_SysBitmap::~RAS_SysBitmap() {
  FreeSurface();
  if (mDeviceContext) DeleteDC(static_cast<HDC>(mDeviceContext));
  mDeviceContext = nullptr;
}

void RAS_SysBitmap::FreeSurface() {
  if (mSurface) {
    SelectObject(static_cast<HDC>(mDeviceContext), static_cast<HGDIOBJ>(mPreviousBitmap));
    DeleteObject(static_cast<HGDIOBJ>(mSurface));
  }
  mSurface = nullptr;
  mPreviousBitmap = nullptr;
  mPixels = nullptr;
}

bool RAS_SysBitmap::Resize(int width, int height) {
  if (width == mWidth && height == mHeight) {
    return false;
  }
  mWidth = width;
  mHeight = height;
  if (width != 0 && height != 0 && mAllocatedWidth >= width && mAllocatedHeight >= height &&
      mPixels) {
    return true;  // the section already covers the new size: keep it and its row span
  }
  long long allocatedWidth = (static_cast<long long>(width) + 3) & ~3LL;
  FreeSurface();
  auto becomeEmpty = [this] {
    mWidth = 0;
    mHeight = 0;
    mAllocatedWidth = 0;
    mAllocatedHeight = 0;
  };
  if (allocatedWidth < 1 || height < 1) {
    becomeEmpty();
    return false;
  }
  if (allocatedWidth * height * 4 > static_cast<long long>(INT_MAX)) {
    becomeEmpty();
    return true;
  }
  if (!mDeviceContext) mDeviceContext = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(allocatedWidth);
  info.bmiHeader.biHeight = -height;  // negative: row 0 is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = mDeviceContext
                        ? CreateDIBSection(static_cast<HDC>(mDeviceContext), &info, DIB_RGB_COLORS,
                                           &bits, nullptr, 0)
                        : nullptr;
  if (!section || !bits) {
    if (section) DeleteObject(section);
    becomeEmpty();
    return true;
  }
  // The system hands out sections zeroed and page-aligned.
  mSurface = section;
  mPreviousBitmap = SelectObject(static_cast<HDC>(mDeviceContext), section);
  mAllocatedWidth = static_cast<int>(allocatedWidth);
  mAllocatedHeight = height;
  mPixels = static_cast<uint32_t*>(bits);
  return true;
}
