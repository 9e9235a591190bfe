#pragma once

#include <cstddef>

// Resources compiled into the module, looked up by type and numeric id. The
// build embeds the files (see stratum_add_png_resources in
// raster/PngResources.cmake): on Linux into a process-wide table that the
// module fills by calling the generated registration function once before
// loading images; on Windows as the module's own resources (the
// registration function then does nothing). Resources registered at run time
// are found first on both.

// The module whose resources are meant; on Linux the table belongs to the
// module that contains this code, so the handle is not consulted.
using RAS_ModuleHandle = void*;

// Adds or replaces the resource (type, id). The bytes are not copied and must
// stay valid until the module unloads (generated tables are static data).
void RAS_RegisterResource(const char* type, int id, const void* data, size_t size);

// True with data and size set when (type, id) is registered or (Windows) is
// a resource of module; module none means the module that contains this code.
bool RAS_FindModuleResource(RAS_ModuleHandle module, const char* type, int id, const void** data,
                            size_t* size);

// RAS_FindModuleResource for the module that contains this code.
bool RAS_FindResource(const char* type, int id, const void** data, size_t* size);

// Removes every resource registered at run time (for tests and module unload).
void RAS_ClearResources();
