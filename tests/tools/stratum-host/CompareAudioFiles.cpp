// compare-audio A B TOLERANCE: exit 0 when the two sound files have the same
// channels, rate and length and no sample differs by more than TOLERANCE;
// prints the largest difference either way, exit 1 when they differ and 2
// when a file cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/stratum-host/AudioFile.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: compare-audio A.wav B.wav TOLERANCE\n");
    return 2;
  }
  stratumhost::AudioFileReader a, b;
  std::string error;
  if (!a.Open(argv[1], &error) || !b.Open(argv[2], &error)) {
    std::fprintf(stderr, "compare-audio: %s\n", error.c_str());
    return 2;
  }
  const double tolerance = std::strtod(argv[3], nullptr);
  if (a.Channels() != b.Channels() || a.SampleRate() != b.SampleRate() || a.Frames() != b.Frames()) {
    std::printf("different shapes: %d ch %.0f Hz %lld frames against %d ch %.0f Hz %lld frames\n",
                a.Channels(), a.SampleRate(), static_cast<long long>(a.Frames()), b.Channels(),
                b.SampleRate(), static_cast<long long>(b.Frames()));
    return 1;
  }
  constexpr int64_t kBlock = 4096;
  std::vector<double> blockA(static_cast<size_t>(kBlock * a.Channels()));
  std::vector<double> blockB(blockA.size());
  double largest = 0.0;
  int64_t worstFrame = -1;
  for (int64_t done = 0;;) {
    const int64_t got = a.Read(blockA.data(), kBlock);
    if (got <= 0 || b.Read(blockB.data(), got) != got) break;
    for (int64_t i = 0; i < got * a.Channels(); ++i) {
      const double difference = std::fabs(blockA[i] - blockB[i]);
      // NaN counts as the largest difference of all.
      if (!(difference <= largest)) {
        largest = std::isnan(difference) ? INFINITY : difference;
        worstFrame = done + i / a.Channels();
      }
    }
    done += got;
  }
  std::printf("largest difference %.3g (frame %lld)\n", largest, static_cast<long long>(worstFrame));
  return largest <= tolerance ? 0 : 1;
}
