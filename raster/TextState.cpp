#include "raster/TextState.h"

#include "raster/RAS_CachedFont.h"

// Released when the module unloads. It comes into being with the first font,
// before any process-wide font cache holds one, so those caches (destroyed in
// reverse order of creation) release their fonts while it still exists.
RAS_TextState& RAS_GetTextState() {
  static RAS_TextState state;
  return state;
}

RAS_TextState::~RAS_TextState() {
  delete glyphScratch;
  glyphScratch = nullptr;
  delete textScratch;
  textScratch = nullptr;
}

RAS_SysBitmap* RAS_EnsureGlyphScratch(int size) {
  RAS_TextState& state = RAS_GetTextState();
  if (!state.glyphScratch) {
    state.glyphScratch = new RAS_SysBitmap(size, size);
  } else if (state.glyphScratch->GetWidth() < size || state.glyphScratch->GetHeight() < size) {
    state.glyphScratch->Resize(size, size);
  }
  return state.glyphScratch;
}

RAS_SysBitmap* RAS_EnsureTextScratch(int width, int height) {
  RAS_TextState& state = RAS_GetTextState();
  width = width < 4 ? 4 : width;
  height = height < 4 ? 4 : height;
  if (!state.textScratch) {
    state.textScratch = new RAS_SysBitmap(width, height);
  } else if (state.textScratch->GetWidth() < width || state.textScratch->GetHeight() < height) {
    int w = state.textScratch->GetWidth(), h = state.textScratch->GetHeight();
    state.textScratch->Resize(w > width ? w : width, h > height ? h : height);
  }
  return state.textScratch;
}

int RAS_LiveFontCount() { return RAS_GetTextState().liveFonts; }

RAS_IBitmap* RAS_GlyphScratchBitmap() { return RAS_GetTextState().glyphScratch; }
