/*
 * Tests of the base effect's channel handling, run through a recording adapter: parsing the
 * channel description, connecting and attaching host buffers, converting host floats to and from
 * the processing doubles, and the bypass delay line. Most tests follow the same order: set a block
 * size, connect channels, attach host pointers, then run one processing call. Output values are
 * then checked against the marker the test plug-in adds per channel. Attachments are repeated
 * before each run whenever a test runs more than once.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "testsupport/IFxRecordingAdapter.h"

namespace {

// A plug-in with the given channel description whose processing records the
// pointers it is handed and writes input + 100 * (channel + 1), so every
// output shows which input reached it.
class ChannelPlugin : public IFxRecordingAdapter {
 public:
  // Only the channel description and the latency vary between tests; the other adapter arguments
  // are fixed.
  explicit ChannelPlugin(const char* channelIO, int latency = 0)
      : IFxRecordingAdapter(1, channelIO, 1, "Test", "", "Maker", 0x10203, 1, 2, latency, false,
                            true, false, 0) {}

  // The pointer arrays are recorded before processing, so tests can see which buffer each channel
  // got, including channels the host never supplied.
  void ProcessAudio(double** inputs, double** outputs, int frames) override {
    seenInputs.assign(inputs, inputs + NumInputChannels());
    seenOutputs.assign(outputs, outputs + NumOutputChannels());
    ++processCalls;
    for (int c = 0; c < NumOutputChannels(); ++c) {
      // An output channel beyond the inputs reads input 0, so every output has a defined source.
      const double* in = inputs[c < NumInputChannels() ? c : 0];
      // Example: host sample 3 on channel 1 gives 3 + 200 = 203, the value the double-attachment
      // test expects.
      for (int s = 0; s < frames; ++s) outputs[c][s] = in[s] + 100.0 * (c + 1);
    }
  }

  std::vector<double*> seenInputs;
  std::vector<double*> seenOutputs;
  int processCalls = 0;
};

// A -1 on one side is expected to match any count there, while 1-2 and 2-1 mix the two pairs and
// are rejected.
TEST(IFxBaseChannels, ChannelIODescriptionAndLegalIO) {
  ChannelPlugin plugin("1-1 2-2");
  ASSERT_EQ(plugin.NumChannelIOPairs(), 2);
  // Pair index 1 is the second token of the description, "2-2".
  EXPECT_EQ(plugin.GetChannelIOPair(1).inputs, 2);
  // Both counts are 2, the widest pair's, not the first pair's 1.
  EXPECT_EQ(plugin.NumInputChannels(), 2);
  EXPECT_EQ(plugin.NumOutputChannels(), 2);
  const struct {
    int in, out;
    bool legal;
  } cases[] = {{1, 1, true}, {2, 2, true}, {-1, 2, true}, {1, -1, true},
               {1, 2, false}, {2, 1, false}, {3, 3, false}, {-1, -1, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(plugin.LegalIO(c.in, c.out), c.legal) << c.in << "-" << c.out;
  }
}

TEST(IFxBaseChannelsDeathTest, MalformedDescriptionStopsAtTheAssertion) {
  // Matched on the assertion text: a non-numeric token and a token without a dash must both abort
  // construction.
  EXPECT_DEATH(ChannelPlugin("1-1 x"), "channelIOStrValid");
  EXPECT_DEATH(ChannelPlugin("2"), "channelIOStrValid");
}

TEST(IFxBaseChannels, DoubleAttachmentSkipsUnconnectedChannels) {
  ChannelPlugin plugin("1-1 2-2");
  plugin.ChangeBlockSize(4);
  plugin.ConnectInputs(1, 1, true);  // only channel 1
  plugin.ConnectOutputs(0, 2, true);
  double host0[4] = {1, 2, 3, 4};
  double out0[4] = {}, out1[4] = {};
  double* inputs[] = {host0};
  double* outputs[] = {out0, out1};
  // The one-entry array covers two channels; the test expects the unconnected channel 0 to be
  // skipped, so host0 goes to channel 1.
  plugin.AttachInputs(0, 2, inputs);
  plugin.AttachOutputs(0, 2, outputs);
  plugin.RunProcessingDouble(4);

  EXPECT_FALSE(plugin.IsInputConnected(0));
  EXPECT_TRUE(plugin.IsInputConnected(1));
  EXPECT_FALSE(plugin.IsInputConnected(2));
  EXPECT_EQ(plugin.seenInputs[1], host0);  // the first host pointer went to channel 1
  EXPECT_NE(plugin.seenInputs[0], host0);
  EXPECT_EQ(plugin.seenOutputs[0], out0);
  // Channel 0 reads its own buffer, zero after the block size was set: 0 + 100.
  EXPECT_EQ(out0[2], 100.0);  // channel 0 read its own zeroed buffer
  // host0[2] + 200 = 3 + 200.
  EXPECT_EQ(out1[2], 203.0);
}

TEST(IFxBaseChannels, MonoHostOnStereoEffectWritesTheSecondOutputNowhere) {
  ChannelPlugin plugin("1-1 2-2");
  plugin.ChangeBlockSize(3);
  plugin.ConnectInputs(0, 1, true);
  plugin.ConnectOutputs(0, 1, true);
  float in[3] = {0.5f, 0.25f, -1.0f};
  float out[3] = {};
  const float* inputs[] = {in};
  float* outputs[] = {out};
  // Only channel 0 is connected, so channel 1 keeps its own buffer although two channels are
  // attached.
  plugin.AttachInputs(0, 2, inputs, 3);
  plugin.AttachOutputs(0, 2, outputs);
  plugin.RunProcessingFloat(3);

  EXPECT_FALSE(plugin.IsInputConnected(1));
  // 0.5 + 100 = 100.5, and out[2] is -1 + 100 = 99.
  EXPECT_EQ(out[0], 100.5f);
  EXPECT_EQ(out[2], 99.0f);
  // Channel 1 reads zeros and writes into a buffer no host sees.
  EXPECT_EQ(plugin.seenInputs[1][0], 0.0);
  // 0 + 200, written into the plug-in's own buffer because the host supplied only one output.
  EXPECT_EQ(plugin.seenOutputs[1][0], 200.0);
}

TEST(IFxBaseChannels, FloatOutputsConvertOrAdd) {
  ChannelPlugin plugin("1-1");
  plugin.ChangeBlockSize(2);
  plugin.ConnectInputs(0, 1, true);
  plugin.ConnectOutputs(0, 1, true);
  float in[2] = {1.0f, 2.0f};
  float out[2] = {10.0f, 20.0f};
  const float* inputs[] = {in};
  float* outputs[] = {out};

  plugin.AttachInputs(0, 1, inputs, 2);
  plugin.AttachOutputs(0, 1, outputs);
  // Adding keeps what the host output held: 10 + (1 + 100) = 111 and 20 + (2 + 100) = 122.
  plugin.RunProcessingAdding(2);
  EXPECT_EQ(out[0], 111.0f);
  EXPECT_EQ(out[1], 122.0f);

  plugin.AttachInputs(0, 1, inputs, 2);
  plugin.AttachOutputs(0, 1, outputs);
  // Replacing ignores the 111 already in out[0] and writes 1 + 100.
  plugin.RunProcessingFloat(2);
  EXPECT_EQ(out[0], 101.0f);
}

namespace {

// A plug-in whose one output is a fixed list of samples, whatever comes in.
class FixedOutputPlugin : public IFxRecordingAdapter {
 public:
  explicit FixedOutputPlugin(std::vector<double> samples)
      : IFxRecordingAdapter(1, "1-1", 1, "Test", "", "Maker", 0x10203, 1, 2, 0, false, true, false, 0),
        mSamples(std::move(samples)) {}

  // Inputs are ignored; mSamples must hold at least frames entries, which the test guarantees by
  // sizing it to the block.
  void ProcessAudio(double**, double** outputs, int frames) override {
    for (int s = 0; s < frames; ++s) outputs[0][s] = mSamples[s];
  }

 private:
  std::vector<double> mSamples;
};

// Bit patterns are compared so that -0.0 and +0.0 differ and a NaN matches a NaN, which a float
// comparison would not allow.
uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

// Conversion to the host's floats flushes magnitudes below FLT_MIN to +0 and
// keeps everything else as the nearest float (no numbers stay no numbers),
// sample by sample, at every position of a block whatever its length.
TEST(IFxBaseChannels, FloatOutputsFlushTinyMagnitudesAtEveryPosition) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The list holds ordinary values, magnitudes below FLT_MIN of both signs, FLT_MIN itself, which
  // must survive, negative zero, NaN, infinity, and 1e39, which lies beyond the float range.
  const double kinds[] = {0.1, -FLT_MIN * 0.5, FLT_MIN, -FLT_MIN, 1e-300, -0.0, nan, -inf, 1e39, 0.7e-38,
                          -1.0 / 3.0};
  const int kKinds = static_cast<int>(sizeof kinds / sizeof kinds[0]);
  auto expected = [](double v) {
    // -0.0 has magnitude 0 and is expected as +0.0f; NaN fails the comparison and is kept as the
    // cast NaN.
    return std::fabs(v) < static_cast<double>(FLT_MIN) ? 0.0f : static_cast<float>(v);
  };
  for (int frames = 1; frames <= 11; ++frames) {
    std::vector<double> samples(frames);
    // A stride of 7 over 11 kinds visits every kind, and adding frames moves the start. Example:
    // frames 3 gives kinds 3, 10 and 6, so each kind lands at different positions across the block
    // lengths.
    for (int s = 0; s < frames; ++s) samples[s] = kinds[(s * 7 + frames) % kKinds];
    FixedOutputPlugin plugin(samples);
    plugin.ChangeBlockSize(frames);
    plugin.ConnectInputs(0, 1, true);
    plugin.ConnectOutputs(0, 1, true);
    // out starts at 5 and sum at 0.25, so any position left unwritten shows up as a mismatch.
    std::vector<float> in(frames, 0.0f), out(frames, 5.0f), sum(frames, 0.25f);
    const float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    plugin.AttachInputs(0, 1, inputs, frames);
    plugin.AttachOutputs(0, 1, outputs);
    plugin.RunProcessingFloat(frames);
    float* sums[] = {sum.data()};
    plugin.AttachInputs(0, 1, inputs, frames);
    plugin.AttachOutputs(0, 1, sums);
    plugin.RunProcessingAdding(frames);
    for (int s = 0; s < frames; ++s) {
      EXPECT_EQ(BitsOf(out[s]), BitsOf(expected(samples[s]))) << "frames " << frames << " sample " << s;
      // Adding path: 0.25 plus the flushed sample, then flushed again by the same rule.
      float added = 0.25f + expected(samples[s]);
      if (std::fabs(added) < FLT_MIN) added = 0.0f;
      EXPECT_EQ(BitsOf(sum[s]), BitsOf(added)) << "adding, frames " << frames << " sample " << s;
    }
  }
}

// For 2-1 the second output is never written and keeps -1; for 1-2 it has no input and is zeroed;
// for 2-2 each input passes to its own output.
TEST(IFxBaseChannels, BaseProcessAudioPassesThroughAndZeroesExtraOutputs) {
  const struct {
    const char* io;
    double expectedOut0, expectedOut1;
  } cases[] = {{"2-1", 7.0, -1.0}, {"1-2", 7.0, 0.0}, {"2-2", 7.0, 8.0}};
  for (const auto& c : cases) {
    IFxRecordingAdapter plugin(0, c.io, 0, "T", "", "M", 0, 0, 0, 0, false, false, false, 0);
    double in0[1] = {7.0}, in1[1] = {8.0};
    double out0[1] = {-1.0}, out1[1] = {-1.0};
    double* inputs[] = {in0, in1};
    double* outputs[] = {out0, out1};
    // The base class's ProcessAudio is called directly, so the adapter's override is skipped.
    plugin.IFxBase::ProcessAudio(inputs, outputs, 1);
    EXPECT_EQ(out0[0], c.expectedOut0) << c.io;
    EXPECT_EQ(out1[0], c.expectedOut1) << c.io;
  }
}

TEST(IFxBaseChannels, BlockSizeChangeZeroesButSameSizeKeepsContents) {
  ChannelPlugin plugin("1-1");
  plugin.ChangeBlockSize(2);
  plugin.ConnectInputs(0, 1, true);
  plugin.ConnectOutputs(0, 1, true);
  float in[2] = {3.0f, 4.0f};
  const float* inputs[] = {in};
  plugin.AttachInputs(0, 1, inputs, 2);
  // After disconnecting, the channel reads its own buffer, which still holds the 3 and 4 converted
  // by the attachment.
  plugin.ConnectInputs(0, 1, false);  // now reads its own buffer, holding 3, 4

  double out[2] = {};
  double* outputs[] = {out};
  plugin.AttachOutputs(0, 1, outputs);
  // The size is unchanged, so the contents stay: out[1] = 4 + 100.
  plugin.ChangeBlockSize(2);
  plugin.RunProcessingDouble(2);
  EXPECT_EQ(out[1], 104.0);

  // After clearing, the buffer holds zeros: 0 + 100.
  plugin.ClearChannelBuffers();
  plugin.RunProcessingDouble(2);
  EXPECT_EQ(out[1], 100.0);

  // Attaching converts nothing into an unconnected channel, so the buffer stays zero.
  plugin.AttachInputs(0, 1, inputs, 2);  // unconnected: nothing converted
  plugin.RunProcessingDouble(2);
  EXPECT_EQ(out[1], 100.0);
  EXPECT_EQ(plugin.GetBlockSize(), 2);
}

TEST(IFxBaseChannels, LongerBlockThanAnnouncedStaysInsideTheBuffers) {
  ChannelPlugin plugin("2-2");
  plugin.ChangeBlockSize(4);
  plugin.ConnectInputs(0, 1, true);
  plugin.ConnectOutputs(0, 1, true);
  std::vector<float> in(64, 1.0f), out(64, 0.0f);
  const float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  plugin.AttachInputs(0, 2, inputs, 64);
  plugin.AttachOutputs(0, 2, outputs);
  // The block is 64 frames against the 4 announced; every frame must still be processed inside the
  // channel buffers.
  plugin.RunProcessingFloat(64);  // AddressSanitizer watches the channel buffers
  EXPECT_EQ(out[63], 101.0f);
  // Channel 1 is unconnected and reads zeros right up to frame 63.
  EXPECT_EQ(plugin.seenInputs[1][63], 0.0);
}

TEST(IFxBaseChannels, ProcessingBeforeAnyBlockSizeIsSafe) {
  ChannelPlugin plugin("1-1 2-2");
  // With no block size set, an 8-frame run still calls processing once.
  plugin.RunProcessingDouble(8);
  EXPECT_EQ(plugin.processCalls, 1);
  // Zero and negative frame counts do not reach processing.
  plugin.RunProcessingDouble(0);
  plugin.RunProcessingDouble(-5);
  EXPECT_EQ(plugin.processCalls, 1);
}

TEST(IFxBaseChannels, MissingHostBuffersFallBackToTheChannelsOwn) {
  ChannelPlugin plugin("2-2");
  plugin.ChangeBlockSize(4);
  plugin.ConnectInputs(0, 2, true);
  plugin.ConnectOutputs(0, 2, true);
  float in[4] = {1, 1, 1, 1};
  // Channel 1 is connected but its host pointer is null.
  const float* floatInputs[] = {in, nullptr};
  plugin.AttachInputs(0, 2, floatInputs, 4);
  plugin.AttachOutputs(0, 2, static_cast<float* const*>(nullptr));
  plugin.RunProcessingFloat(4);  // nothing to convert into, nothing dereferenced
  // The null host pointer leaves channel 1 reading its own zeroed buffer.
  EXPECT_EQ(plugin.seenInputs[1][3], 0.0);

  double* doubleInputs[] = {nullptr, nullptr};
  plugin.AttachInputs(0, 2, doubleInputs);
  // A null array follows the null entries; processing must still get non-null pointers for every
  // channel.
  plugin.AttachInputs(0, 2, static_cast<double* const*>(nullptr));
  plugin.AttachOutputs(0, 2, doubleInputs);
  plugin.RunProcessingDouble(4);
  EXPECT_NE(plugin.seenInputs[0], nullptr);
  EXPECT_NE(plugin.seenOutputs[1], nullptr);
}

TEST(IFxBaseChannels, RangesBeyondTheChannelsAreClipped) {
  ChannelPlugin plugin("1-1 2-2");
  // Channels 1 to 100 are clipped to channel 1; the range -3, -2 covers no channel.
  plugin.ConnectInputs(1, 100, true);
  plugin.ConnectInputs(-3, 2, true);
  EXPECT_FALSE(plugin.IsInputConnected(0));
  EXPECT_TRUE(plugin.IsInputConnected(1));
  EXPECT_FALSE(plugin.IsInputConnected(-1));
}

TEST(IFxBaseChannels, RestrictToStereo) {
  ChannelPlugin plugin("4-4");
  plugin.ConnectInputs(0, 4, true);
  plugin.RestrictToStereo();
  EXPECT_TRUE(plugin.IsInputConnected(1));
  EXPECT_FALSE(plugin.IsInputConnected(2));
  EXPECT_FALSE(plugin.IsInputConnected(3));
  EXPECT_FALSE(plugin.IsOutputConnected(1));
  EXPECT_TRUE(plugin.IsOutputConnected(2));
  EXPECT_TRUE(plugin.IsOutputConnected(3));
}

TEST(IFxBaseBypass, DelayLineDelaysByTheLatency) {
  // A latency of 3 makes the bypass output lag the input by three samples.
  ChannelPlugin plugin("2-2", 3);
  plugin.CreateBypassDelayLine();
  plugin.ChangeBlockSize(4);
  plugin.ConnectInputs(0, 2, true);
  plugin.ConnectOutputs(0, 2, true);
  double in0[4] = {1, 2, 3, 4}, in1[4] = {5, 6, 7, 8};
  double out0[4], out1[4];
  double* inputs[] = {in0, in1};
  double* outputs[] = {out0, out1};

  std::vector<double> first, second;
  for (int block = 0; block < 2; ++block) {
    plugin.AttachInputs(0, 2, inputs);
    plugin.AttachOutputs(0, 2, outputs);
    plugin.RunBypassDouble(4);
    for (int s = 0; s < 4; ++s) {
      first.push_back(out0[s]);
      second.push_back(out1[s]);
    }
  }
  // Block one gives three zeros, then 1. Block two starts with the carried 2, 3 and 4, followed by
  // the new block's first sample.
  EXPECT_EQ(first, (std::vector<double>{0, 0, 0, 1, 2, 3, 4, 1}));
  EXPECT_EQ(second, (std::vector<double>{0, 0, 0, 5, 6, 7, 8, 5}));
  EXPECT_EQ(plugin.processCalls, 0);  // bypass never runs the effect's processing
}

TEST(IFxBaseBypass, InPlaceBuffersAreDelayedCorrectly) {
  // The output is the input shifted by two samples, although input and output are the same buffer.
  BypassDelayLine line(1, 1, 2);
  double buffer[5] = {1, 2, 3, 4, 5};
  double* io[] = {buffer};
  line.Process(io, io, 5);
  EXPECT_EQ(std::vector<double>(buffer, buffer + 5), (std::vector<double>{0, 0, 1, 2, 3}));
}

TEST(IFxBaseBypass, WithoutLatencyBypassIsTheBasePassThrough) {
  // Without latency, bypass copies input 0 to output 0 and zeroes output 1, which has no input.
  ChannelPlugin plugin("1-2");
  plugin.CreateBypassDelayLine();
  plugin.ChangeBlockSize(2);
  plugin.ConnectInputs(0, 1, true);
  plugin.ConnectOutputs(0, 2, true);
  float in[2] = {0.5f, -0.5f};
  float out0[2] = {9, 9}, out1[2] = {9, 9};
  const float* inputs[] = {in};
  float* outputs[] = {out0, out1};
  plugin.AttachInputs(0, 1, inputs, 2);
  plugin.AttachOutputs(0, 2, outputs);
  plugin.RunBypassFloat(2);
  EXPECT_EQ(out0[1], -0.5f);
  EXPECT_EQ(out1[1], 0.0f);
  EXPECT_EQ(plugin.processCalls, 0);
}

TEST(IFxBaseBypass, ChangeLatencyResizesAndClearsTheDelayLine) {
  ChannelPlugin plugin("1-1", 2);
  plugin.CreateBypassDelayLine();
  plugin.ChangeBlockSize(4);
  plugin.ConnectInputs(0, 1, true);
  plugin.ConnectOutputs(0, 1, true);
  double in[4] = {1, 2, 3, 4};
  double out[4];
  double* inputs[] = {in};
  double* outputs[] = {out};
  plugin.AttachInputs(0, 1, inputs);
  plugin.AttachOutputs(0, 1, outputs);
  plugin.RunBypassDouble(4);

  // Had the line kept the previous block's tail, a 4 would lead the output; the 0, 1, 2, 3 result
  // shows the line was cleared and resized to one sample.
  plugin.ChangeLatency(1);
  EXPECT_EQ(plugin.GetLatency(), 1);
  EXPECT_EQ(plugin.GetBypassDelayLine()->Delay(), 1);
  plugin.RunBypassDouble(4);
  EXPECT_EQ(std::vector<double>(out, out + 4), (std::vector<double>{0, 1, 2, 3}));

  // A negative latency is clamped to 0.
  plugin.ChangeLatency(-7);
  EXPECT_EQ(plugin.GetLatency(), 0);
}

}  // namespace
