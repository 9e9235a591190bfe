#include "raster/RAS_Resources.h"
#include "raster/ResourceTable.h"

// Linux keeps the embedded images in the registered table only: the module
// handle is not consulted.
bool RAS_FindModuleResource(RAS_ModuleHandle, const char* type, int id, const void** data,
                            size_t* size) {
  return RAS_FindRegisteredResource(type, id, data, size);
}
