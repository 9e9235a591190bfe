#pragma once

// Renders fixed test cases through a VST3 bundle, driven as a host drives it,
// so that two builds of the module (a Linux one and a 32-bit Windows one) can
// be compared sample for sample: the same code renders on both sides and the
// Linux side stores its output as a reference file per case.

#include <string>
#include <utility>
#include <vector>

using Planar = std::vector<std::vector<float>>;

struct RenderCase {
  const char* name;
  int channels;
  double sampleRate;
  int block;
  std::vector<std::pair<const char*, double>> settings;  // parameter title, plain value
};

// Defaults, shaped settings on stereo at an odd block size, and mono.
const std::vector<RenderCase>& RenderCases();

// The case's input signal through the first effect class of the bundle at
// path; false with a reason when loading, a setting or processing fails.
bool RenderThroughBundle(const std::string& path, const RenderCase& renderCase, Planar* output,
                         std::string* error);

// Reference files: the planar channels one after another, little-endian 32-bit floats.
std::string ReferenceFileName(const RenderCase& renderCase);
bool WriteReference(const std::string& path, const Planar& output);
bool ReadReference(const std::string& path, int channels, Planar* output);
