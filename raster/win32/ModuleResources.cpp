#include <windows.h>

#include "platform/ModuleContaining.h"
#include "raster/RAS_Resources.h"
#include "raster/ResourceTable.h"

// Windows keeps the embedded images as resources of the module (compiled by
// the resource compiler, see EmbedPngResources.cmake), found through the
// module's handle. Resources registered at run time come first.
bool RAS_FindModuleResource(RAS_ModuleHandle module, const char* type, int id, const void** data,
                            size_t* size) {
  if (!type) return false;
  if (RAS_FindRegisteredResource(type, id, data, size)) return true;
  if (id < 0 || id > 0xFFFF) return false;  // not a numeric resource id
  HMODULE owner = static_cast<HMODULE>(
      module ? module : platform::ModuleHandleContaining(reinterpret_cast<const void*>(&RAS_FindModuleResource)));
  if (!owner) return false;
  HRSRC found = FindResourceA(owner, MAKEINTRESOURCEA(id), type);
  if (!found) return false;
  const DWORD length = SizeofResource(owner, found);
  HGLOBAL loaded = LoadResource(owner, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  // Resource memory lives as long as the module stays loaded.
  if (data) *data = bytes;
  if (size) *size = length;
  return true;
}
