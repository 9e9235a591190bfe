/*
 * Copies or blends a rectangle of one bitmap's 4-byte pixels into another bitmap at a given
 * position. RAS_BlitBitmap clips the source rectangle and the destination position against both
 * bitmaps in 64-bit arithmetic. It then fills a BlitArea with the first pixel, the row step and
 * the clipped size for each bitmap. The mode and the call alpha choose one row helper: channel
 * copy, plain copy, halving, weighted copy, per-pixel-alpha copy, or the other blends through
 * BlendPixel. Each helper walks rows by adding the byte steps, so padded or negative-step rows
 * work the same way.
 */
#include <algorithm>
#include <cstring>

#include "raster/BitmapRows.h"
#include "raster/PixelOps.h"
#include "raster/PixelQuads.h"
#include "raster/RAS_Blit.h"

using namespace raster_ops;

namespace {

// The clipped area of one blit: rows x cols pixels from src to dst.
struct BlitArea {
  uint8_t* dst;
  const uint8_t* src;
  ptrdiff_t dstStep;
  ptrdiff_t srcStep;
  int cols;
  int rows;
};

// Bits 0-1 of mode pick the source byte and bits 2-3 the destination byte; for example 0b0110
// copies byte 2 into byte 1. The other three destination bytes are left alone.
void ChannelCopy(const BlitArea& a, unsigned int mode) {
  int from = mode & 3;
  int to = (mode >> 2) & 3;
  for (int y = 0; y < a.rows; ++y) {
    uint8_t* d = a.dst + y * a.dstStep;
    const uint8_t* s = a.src + y * a.srcStep;
    for (int x = 0; x < a.cols; ++x) {
      d[x * 4 + to] = s[x * 4 + from];
    }
  }
}

void CopyRows(const BlitArea& a) {
  size_t bytes = static_cast<size_t>(a.cols) * 4;
  for (int y = 0; y < a.rows; ++y) {
    // memmove, not memcpy, because source and destination can be the same bitmap and a row's byte
    // ranges may overlap.
    std::memmove(a.dst + y * a.dstStep, a.src + y * a.srcStep, bytes);
  }
}

void HalveRows(const BlitArea& a) {
  for (int y = 0; y < a.rows; ++y) {
    uint8_t* d = a.dst + y * a.dstStep;
    const uint8_t* s = a.src + y * a.srcStep;
    for (int x = 0; x < a.cols; ++x) {
      uint32_t dw, sw;
      // Whole pixels go through memcpy into 32-bit words, so rows need no particular alignment.
      std::memcpy(&dw, d + x * 4, 4);
      std::memcpy(&sw, s + x * 4, 4);
      dw = HalfAndHalf(sw, dw);
      std::memcpy(d + x * 4, &dw, 4);
    }
  }
}

void CopyWeighted(const BlitArea& a, int ia) {
  for (int y = 0; y < a.rows; ++y) {
    uint8_t* d = a.dst + y * a.dstStep;
    const uint8_t* s = a.src + y * a.srcStep;
    // The loop runs over all four bytes of each pixel, so the alpha byte is weighted like the
    // colours.
    for (int i = 0; i < a.cols * 4; ++i) {
      d[i] = Mix(s[i], d[i], ia);
    }
  }
}

// The copy-with-alpha blend of one pixel at call weight ia (1..256).
inline void BlendPixelWithAlpha(uint8_t* d, const uint8_t* s, int ia) {
  int alpha = s[kA];
  if (alpha == 0) {
    return;
  }
  if (ia == 256) {
    if (alpha == 255) {
      std::memcpy(d, s, 4);  // its alpha is already 255
      return;
    }
    // Destination alpha accumulates the source alpha and saturates at 255.
    d[kA] = static_cast<uint8_t>(std::min(d[kA] + alpha, 255));
    for (int i = 0; i < 3; ++i) {
      // With alpha 128, s = 200 and d = 100 this gives 200 + (-100 * 127) / 256 = 200 - 49 = 151,
      // because the division truncates toward zero.
      d[i] = static_cast<uint8_t>(s[i] + (d[i] - s[i]) * (255 - alpha) / 256);
    }
    return;
  }
  // The weight scales the call weight by the source alpha. For example, ia 128 with alpha 255
  // gives 128 * 256 / 256 = 128. Because ia is at most 256 and alpha + 1 is at most 256, w stays
  // within 0..256.
  int w = ia * (alpha + 1) / 256;
  d[kA] = static_cast<uint8_t>(std::min(d[kA] + w, 255));
  for (int i = 0; i < 3; ++i) {
    d[i] = Mix(s[i], d[i], w);
  }
}

// Copy weighted by each source pixel's alpha. Fully transparent pixels are
// skipped and, at full weight, fully opaque ones stored without arithmetic;
// groups of four pixels go at once where the machine has the instructions.
void CopyWithAlpha(const BlitArea& a, int ia) {
  for (int y = 0; y < a.rows; ++y) {
    uint8_t* d = a.dst + y * a.dstStep;
    const uint8_t* s = a.src + y * a.srcStep;
    // The SSE2 routine does the first cols / 4 * 4 pixels with the same arithmetic and returns how
    // many it did (0 without SSE2). The per-pixel loop finishes the remainder.
    for (int x = raster_quads::BlendRowWithAlpha(d, s, a.cols, ia); x < a.cols; ++x) {
      BlendPixelWithAlpha(d + x * 4, s + x * 4, ia);
    }
  }
}

// Add, dodge, multiply and overlay. With useAlpha the weight follows each
// source pixel's alpha; without it every source pixel counts as opaque.
void BlendRows(const BlitArea& a, unsigned int lowByte, bool useAlpha, int ia) {
  // Dodge still processes source pixels whose alpha is 0; every other blend skips them.
  bool skipTransparent = lowByte != RAS_BlitDodge;
  for (int y = 0; y < a.rows; ++y) {
    uint8_t* d = a.dst + y * a.dstStep;
    const uint8_t* s = a.src + y * a.srcStep;
    for (int x = 0; x < a.cols; ++x, d += 4, s += 4) {
      // Without the alpha flag, alpha 255 makes the weight ia * 256 / 256, which is exactly ia.
      int alpha = useAlpha ? s[kA] : 255;
      if (alpha == 0 && skipTransparent) {
        continue;
      }
      BlendPixel(lowByte, d, s, ia * (alpha + 1) / 256, alpha);
    }
  }
}

}  // namespace

void RAS_BlitBitmap(RAS_IBitmap* dest, RAS_IBitmap* src, int dstX, int dstY,
                    const RAS_Rect* srcRect, float alpha, unsigned int mode) {
  // A zero call alpha changes nothing, so the call returns before any clipping or row lookup.
  if (!src || !dest || alpha == 0.0f) {
    return;
  }
  // 64-bit arithmetic: extreme rectangles and positions must not overflow.
  long long sx = 0, sy = 0;
  long long ex = src->GetWidth(), ey = src->GetHeight();
  long long dx = dstX, dy = dstY;
  if (srcRect) {
    // srcRect's right and bottom edges are clamped to the source bitmap.
    ex = std::min<long long>(srcRect->R, ex);
    ey = std::min<long long>(srcRect->B, ey);
    // A negative left edge does not read left of the source. It shifts the destination instead: L
    // = -3 moves dx three pixels right and keeps sx at 0.
    if (srcRect->L < 0) {
      dx -= srcRect->L;
    } else {
      sx = srcRect->L;
    }
    if (srcRect->T < 0) {
      dy -= srcRect->T;
    } else {
      sy = srcRect->T;
    }
  }
  // A destination left of the bitmap drops the leading source columns: dx = -5 adds 5 to sx and
  // sets dx to 0.
  if (dx < 0) {
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    dy = 0;
  }
  long long destWidth = dest->GetWidth(), destHeight = dest->GetHeight();
  if (sx >= ex || sy >= ey || dx >= destWidth || dy >= destHeight) {
    return;
  }
  // The column count is the smaller of what fits in the destination and what remains in the
  // source. With sx 2, ex 10, destWidth 8 and dx 3, that is min(7, 10) - 2 = 5.
  long long cols = std::min(sx + destWidth - dx, ex) - sx;
  long long rows = std::min(sy + destHeight - dy, ey) - sy;
  if (cols <= 0 || rows <= 0) {
    return;
  }
  RAS_BitmapRows dstRows, srcRows;
  if (!RAS_GetBitmapRows(dest, &dstRows) || !RAS_GetBitmapRows(src, &srcRows)) {
    return;
  }
  // The narrowing casts hold because every value now lies inside one of the bitmaps.
  BlitArea area{dstRows.Pixel(static_cast<int>(dx), static_cast<int>(dy)),
                srcRows.Pixel(static_cast<int>(sx), static_cast<int>(sy)),
                dstRows.step,
                srcRows.step,
                static_cast<int>(cols),
                static_cast<int>(rows)};

  // The low byte selects the operation, and higher bits such as RAS_BlitUseAlpha are flags.
  // Channel copy reads its selector bits from the full mode.
  unsigned int lowByte = mode & 0xFF;
  if (lowByte >= RAS_BlitChannelCopy) {
    ChannelCopy(area, mode);
    return;
  }
  // These fast paths compare the whole mode, so they apply only when no flag bits are set.
  if (mode == RAS_BlitCopy && alpha == 1.0f) {
    CopyRows(area);
    return;
  }
  if (mode == RAS_BlitCopy && alpha == 0.5f) {
    HalveRows(area);
    return;
  }
  // A weight that rounds to 0 draws nothing, so nothing is written.
  int ia = WeightOf(alpha);
  if (ia == 0) {
    return;
  }
  bool useAlpha = (mode & RAS_BlitUseAlpha) != 0;
  if (lowByte == RAS_BlitCopy) {
    if (useAlpha) {
      CopyWithAlpha(area, ia);
    } else if (ia == 256) {
      CopyRows(area);
    } else {
      CopyWeighted(area, ia);
    }
    return;
  }
  BlendRows(area, lowByte, useAlpha, ia);
}
