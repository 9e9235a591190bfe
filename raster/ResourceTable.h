#pragma once

#include <cstddef>

// The resources registered at run time (RAS_RegisterResource), which every
// platform's RAS_FindModuleResource consults first.
bool RAS_FindRegisteredResource(const char* type, int id, const void** data, size_t* size);
