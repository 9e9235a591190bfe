// write-reference-renders BUNDLE OUT_DIR: renders every case through the
// (Linux) bundle into OUT_DIR/<case>.f32, the reference the 32-bit Windows
// module's renders are compared with.
#include <cstdio>
#include <string>

#include "tests/windows32/BundleRender.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write-reference-renders BUNDLE OUT_DIR\n");
    return 2;
  }
  for (const RenderCase& c : RenderCases()) {
    Planar output;
    std::string error;
    if (!RenderThroughBundle(argv[1], c, &output, &error)) {
      std::fprintf(stderr, "write-reference-renders: %s: %s\n", c.name, error.c_str());
      return 1;
    }
    const std::string path = std::string(argv[2]) + "/" + ReferenceFileName(c);
    if (!WriteReference(path, output)) {
      std::fprintf(stderr, "write-reference-renders: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
