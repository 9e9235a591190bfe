// The editor object of modules that show a real window on Windows.
#include "editor/win32/IGraphicsWin.h"
#include "effect/CreateEffectGraphics.h"

IGraphics* CreateEffectGraphics(IFxBase* plugin, int width, int height) {
  return new IGraphicsWin(plugin, width, height, 0);
}
