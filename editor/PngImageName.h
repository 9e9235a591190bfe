#pragma once

// Whether an image name asks for a PNG image: the text after its last "."
// is "png" in any letter case. Window layers load only those from the
// module's resources (LoadPlatformBitmap).
bool IsPngImageName(const char* name);
