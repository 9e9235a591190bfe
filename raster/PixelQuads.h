#pragma once

#include <cstdint>

// Four neighbouring pixels (16 bytes) blended at once with SSE2, for the
// blit's and the glyph compositor's row loops. Every byte gets exactly the
// integer arithmetic of the per-pixel formulas in PixelOps.h: products and
// truncating divisions are done on 16-bit lanes, where the largest product
// (255 x 256) still fits. Where SSE2 is not there (32-bit builds without
// it), the row functions do nothing and answer 0, and the callers' per-pixel
// loops take every pixel.

#if defined(__SSE2__)
#include <emmintrin.h>

namespace raster_quads {

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i AlphaBytes() { return _mm_set1_epi32(static_cast<int>(0xFF000000u)); }

// One bit per pixel (bit i for pixel i) whose alpha is 255, or 0.
inline int OpaquePixels(__m128i s) {
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(s, AlphaBytes()), AlphaBytes())));
}
inline int TransparentPixels(__m128i s) {
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(s, AlphaBytes()), _mm_setzero_si128())));
}

// Each 16-bit lane of two unpacked pixels: s + (d - s) * f / 256, the
// division truncating toward zero (f in 0..256). The magnitude |d - s| * f
// is formed unsigned and its quotient given the sign of d - s.
inline __m128i MixLanes(__m128i s, __m128i d, __m128i f) {
  __m128i magnitude = _mm_sub_epi16(_mm_max_epi16(s, d), _mm_min_epi16(s, d));
  __m128i step = _mm_srli_epi16(_mm_mullo_epi16(magnitude, f), 8);
  __m128i down = _mm_cmpgt_epi16(s, d);
  return _mm_add_epi16(s, _mm_sub_epi16(_mm_xor_si128(step, down), down));
}

// Each pixel's alpha lane copied to its four lanes (two unpacked pixels).
inline __m128i SpreadAlpha(__m128i lanes) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
}

// The copy-with-alpha blend of two unpacked pixels, source alpha a per
// pixel: colour lanes s + (d - s) * f / 256 and the alpha lane
// min(dA + g, 255), where (f, g) = (255 - a, a) at full call weight
// (ia = 256) and, for another weight, w = ia * (a + 1) / 256 and
// (f, g) = (256 - w, w).
template <bool kFullWeight>
inline __m128i BlendTwoWithAlpha(__m128i s, __m128i d, __m128i ia) {
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i byteMax = _mm_set1_epi16(255);
  __m128i a = SpreadAlpha(s);
  __m128i f, g;
  if (kFullWeight) {
    f = _mm_sub_epi16(byteMax, a);
    g = a;
  } else {
    g = _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(a, _mm_set1_epi16(1)), ia), 8);
    f = _mm_sub_epi16(_mm_set1_epi16(256), g);
  }
  __m128i colour = MixLanes(s, d, f);
  __m128i alpha = _mm_min_epi16(_mm_add_epi16(d, g), byteMax);
  return _mm_or_si128(_mm_andnot_si128(alphaLane, colour), _mm_and_si128(alphaLane, alpha));
}

// Four pixels of the copy-with-alpha blend; pixels with a = 0 keep the
// destination.
template <bool kFullWeight>
inline __m128i BlendWithAlpha(__m128i s, __m128i d, __m128i ia) {
  const __m128i zero = _mm_setzero_si128();
  __m128i low = BlendTwoWithAlpha<kFullWeight>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), ia);
  __m128i high = BlendTwoWithAlpha<kFullWeight>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), ia);
  __m128i blended = _mm_packus_epi16(low, high);
  __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(s, AlphaBytes()), zero);
  return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, blended));
}

template <bool kFullWeight>
inline int BlendRowWithAlphaAt(uint8_t* d, const uint8_t* s, int cols, __m128i ia) {
  int x = 0;
  for (; x + 4 <= cols; x += 4, d += 16, s += 16) {
    __m128i source = Load(s);
    if (kFullWeight && OpaquePixels(source) == 0xF) {
      Store(d, source);
      continue;
    }
    if (TransparentPixels(source) == 0xF) {
      continue;
    }
    Store(d, BlendWithAlpha<kFullWeight>(source, Load(d), ia));
  }
  return x;
}

// The copy-with-alpha blend at call weight ia (1..256) over the first
// cols / 4 * 4 pixels of a row: groups of four pixels that are all opaque
// (at full weight) are stored, all transparent ones skipped. Answers how
// many pixels it did.
inline int BlendRowWithAlpha(uint8_t* d, const uint8_t* s, int cols, int ia) {
  if (ia == 256) {
    return BlendRowWithAlphaAt<true>(d, s, cols, _mm_setzero_si128());
  }
  return BlendRowWithAlphaAt<false>(d, s, cols, _mm_set1_epi16(static_cast<short>(ia)));
}

}  // namespace raster_quads

#else

namespace raster_quads {
inline int BlendRowWithAlpha(uint8_t*, const uint8_t*, int, int) { return 0; }
}  // namespace raster_quads

#endif
