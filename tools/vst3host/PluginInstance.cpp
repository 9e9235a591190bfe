/*
 * Wraps one VST3 plug-in class for a host tool. Create makes the component, finds or makes its
 * edit controller, connects the two and reads the parameter list. Prepare then fixes the main bus
 * arrangement, the sample size, rate and block size, allocates buffers and activates the
 * component; it must come before Process. Each Process copies double-precision planar audio into
 * and out of buffers of the chosen precision, hands queued edits to the processor, and folds the
 * values the plug-in reports back into a host-side copy. TakeChangedParameters drains the indices
 * whose host value changed, and SaveState and LoadState carry the component and controller state
 * as bytes.
 */
#include "tools/vst3host/PluginInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"
#include "tools/vst3host/HostContext.h"
#include "tools/vst3host/StateStream.h"
#include "tools/vst3host/TextConvert.h"

namespace vst3host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kPointsPerQueue = 64;
constexpr int kEventCapacity = 1024;

// Returns null for a null object or any result but kResultOk; on success the caller holds the
// reference queryInterface took and gives it back through ReleaseInterface.
template <typename Interface>
Interface* QueryInterface(FUnknown* object) {
  void* result = nullptr;
  if (object == nullptr || object->queryInterface(Interface::iid, &result) != kResultOk) return nullptr;
  return static_cast<Interface*>(result);
}

// Nulls the pointer after releasing it, so a second call on it does nothing.
template <typename Interface>
void ReleaseInterface(Interface*& object) {
  if (object != nullptr) object->release();
  object = nullptr;
}

// One channel maps to mono, two to stereo, any other count to an empty arrangement.
SpeakerArrangement ArrangementFor(int channels) {
  return channels == 1 ? SpeakerArr::kMono : channels == 2 ? SpeakerArr::kStereo : SpeakerArr::kEmpty;
}

bool IsValidClassId(const TUID id) {
  static const TUID kZero = {};
  return std::memcmp(id, kZero, sizeof(TUID)) != 0;
}

}  // namespace

// The event lists get a fixed capacity here; the parameter change lists are made later in
// ReadParameters, once the parameter count is known.
PluginInstance::PluginInstance(const ClassDescription& description)
    : mDescription(description), mInputEvents(kEventCapacity), mOutputEvents(kEventCapacity) {}

// Without a host context the shared HostContext() is used. On failure it returns null with error
// set, and the destructor of the half-built instance undoes only the steps whose flags say they
// were done.
std::unique_ptr<PluginInstance> PluginInstance::Create(Vst3Module& module, const ClassDescription& description,
                                                       std::string* error, FUnknown* hostContext) {
  std::unique_ptr<PluginInstance> instance(new PluginInstance(description));
  if (hostContext == nullptr) hostContext = &HostContext();
  if (!instance->Initialise(module, hostContext, error)) return nullptr;
  return instance;
}

// Order matters: the component is initialised before its processor and controller are asked for,
// and the parameters are read only once the controller exists and is initialised.
bool PluginInstance::Initialise(Vst3Module& module, FUnknown* hostContext, std::string* error) {
  IPluginFactory* factory = module.Factory();
  void* object = nullptr;
  if (factory->createInstance(mDescription.classId, IComponent::iid, &object) != kResultOk || object == nullptr) {
    *error = "cannot create " + Name() + ": the factory refused";
    return false;
  }
  // mComponent owns the reference createInstance returned.
  mComponent = static_cast<IComponent*>(object);
  if (mComponent->initialize(hostContext) != kResultOk) {
    *error = "cannot initialise " + Name();
    return false;
  }
  // Set at once, so the destructor terminates the component even when a later step fails.
  mComponentInitialised = true;
  mProcessor = QueryInterface<IAudioProcessor>(mComponent);
  if (mProcessor == nullptr) {
    *error = Name() + " is not an audio processor";
    return false;
  }

  // The controller: the component itself when it is one, else the class it names.
  mController = QueryInterface<IEditController>(mComponent);
  if (mController == nullptr) {
    TUID controllerId = {};
    if (mComponent->getControllerClassId(controllerId) != kResultOk || !IsValidClassId(controllerId)) {
      *error = Name() + " has no edit controller";
      return false;
    }
    object = nullptr;
    if (factory->createInstance(controllerId, IEditController::iid, &object) != kResultOk || object == nullptr) {
      *error = "cannot create the edit controller of " + Name();
      return false;
    }
    // The addRef gives two references to one object, one for mSeparateController and one for
    // mController; the destructor releases each of them.
    mSeparateController = static_cast<IEditController*>(object);
    mSeparateController->addRef();
    mController = mSeparateController;
    if (mController->initialize(hostContext) != kResultOk) {
      *error = "cannot initialise the edit controller of " + Name();
      return false;
    }
    mControllerInitialised = true;
    mComponentConnection = QueryInterface<IConnectionPoint>(mComponent);
    mControllerConnection = QueryInterface<IConnectionPoint>(mController);
    // Connected both ways only when both sides expose a connection point; the destructor
    // disconnects under the same test.
    if (mComponentConnection != nullptr && mControllerConnection != nullptr) {
      mComponentConnection->connect(mControllerConnection);
      mControllerConnection->connect(mComponentConnection);
    }
    // The controller starts from the component's state, when there is one.
    MemoryStream stream;
    if (mComponent->getState(&stream) == kResultOk && stream.getSize() > 0) {
      // Rewound because writing the state leaves the stream position at its end, where
      // setComponentState would find nothing to read.
      stream.seek(0, IBStream::kIBSeekSet, nullptr);
      mController->setComponentState(&stream);
    }
  }
  // The handler is set on either kind of controller; what it collects is read in
  // TakeHandlerReports.
  mController->setComponentHandler(&mHandler);
  ActivateDefaultBuses();
  ReadParameters();
  return true;
}

// Activates each audio and event bus the plug-in flags as default-active, in both directions;
// Prepare later sets the audio buses again so that only the main pair is active.
void PluginInstance::ActivateDefaultBuses() {
  for (MediaType type : {kAudio, kEvent}) {
    for (BusDirection direction : {kInput, kOutput}) {
      for (int32 i = 0; i < mComponent->getBusCount(type, direction); ++i) {
        BusInfo info = {};
        if (mComponent->getBusInfo(type, direction, i, info) == kResultTrue &&
            (info.flags & BusInfo::kDefaultActive) != 0) {
          mComponent->activateBus(type, direction, i, true);
        }
      }
    }
  }
}

// Parameters whose info cannot be read are skipped, so an index here can differ from the
// controller's own index; mParameterIndex maps each id to its index here.
void PluginInstance::ReadParameters() {
  const int32 count = mController->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info = {};
    if (mController->getParameterInfo(i, info) != kResultOk) continue;
    ParameterDescription parameter;
    parameter.id = info.id;
    parameter.title = Utf16ToUtf8(info.title);
    parameter.shortTitle = Utf16ToUtf8(info.shortTitle);
    parameter.units = Utf16ToUtf8(info.units);
    parameter.stepCount = info.stepCount;
    parameter.defaultNormalized = info.defaultNormalizedValue;
    parameter.flags = info.flags;
    mParameterIndex.emplace(info.id, static_cast<int>(mParameters.size()));
    mParameters.push_back(parameter);
  }
  mHostValues.assign(mParameters.size(), 0.0);
  mChangedFlag.assign(mParameters.size(), false);
  mChanged.reserve(mParameters.size());
  // Room for four edits per parameter plus 16, so ordinary blocks need no reallocation of the
  // pending edits.
  mPendingEdits.reserve(mParameters.size() * 4 + 16);
  const int capacity = static_cast<int>(mParameters.size()) + 16;
  mInputChanges = std::make_unique<HostParameterChanges>(capacity, kPointsPerQueue);
  mOutputChanges = std::make_unique<HostParameterChanges>(capacity, kPointsPerQueue);
  // Seeds the host values without reporting them, so the first TakeChangedParameters lists only
  // later changes.
  RefreshHostValues(false);
}

// Undoes Initialise and Prepare in reverse: processing is stopped and the component deactivated
// first, then the connection is cut, the handler removed, the separate controller terminated and
// both its references released, and last the component terminated and released.
PluginInstance::~PluginInstance() {
  if (mProcessing) mProcessor->setProcessing(false);
  if (mActive) mComponent->setActive(false);
  if (mComponentConnection != nullptr && mControllerConnection != nullptr) {
    mComponentConnection->disconnect(mControllerConnection);
    mControllerConnection->disconnect(mComponentConnection);
  }
  ReleaseInterface(mComponentConnection);
  ReleaseInterface(mControllerConnection);
  if (mController != nullptr) mController->setComponentHandler(nullptr);
  if (mSeparateController != nullptr) {
    if (mControllerInitialised) mSeparateController->terminate();
    mSeparateController->release();  // the reference taken for the separate pointer
  }
  ReleaseInterface(mController);
  mSeparateController = nullptr;
  ReleaseInterface(mProcessor);
  if (mComponent != nullptr && mComponentInitialised) mComponent->terminate();
  ReleaseInterface(mComponent);
}

// Lists audio buses before event buses and inputs before outputs; a bus whose info cannot be read
// is left out.
std::vector<BusDescription> PluginInstance::Buses() const {
  std::vector<BusDescription> buses;
  for (MediaType type : {kAudio, kEvent}) {
    for (BusDirection direction : {kInput, kOutput}) {
      const int32 count = mComponent->getBusCount(type, direction);
      for (int32 i = 0; i < count; ++i) {
        BusInfo info = {};
        if (mComponent->getBusInfo(type, direction, i, info) != kResultOk) continue;
        BusDescription bus;
        bus.name = Utf16ToUtf8(info.name);
        bus.audio = type == kAudio;
        bus.input = direction == kInput;
        bus.channels = info.channelCount;
        bus.main = info.busType == kMain;
        bus.defaultActive = (info.flags & BusInfo::kDefaultActive) != 0;
        buses.push_back(bus);
      }
    }
  }
  return buses;
}

// Needs at least one audio input and one audio output bus; only bus 0 of each follows
// inputChannels, and the others keep the arrangement the plug-in reports.
bool PluginInstance::Prepare(int inputChannels, double sampleRate, int maxBlockSize, bool doublePrecision,
                             bool offline, std::string* error) {
  const int32 inputBusCount = mComponent->getBusCount(kAudio, kInput);
  const int32 outputBusCount = mComponent->getBusCount(kAudio, kOutput);
  if (inputBusCount < 1 || outputBusCount < 1) {
    *error = Name() + " is not an effect: it has no audio " + (inputBusCount < 1 ? "input" : "output");
    return false;
  }
  // Keep every bus as it is except the main pair, which follows the input file.
  std::vector<SpeakerArrangement> inputs(inputBusCount), outputs(outputBusCount);
  for (int32 i = 0; i < inputBusCount; ++i) mProcessor->getBusArrangement(kInput, i, inputs[i]);
  for (int32 i = 0; i < outputBusCount; ++i) mProcessor->getBusArrangement(kOutput, i, outputs[i]);
  inputs[0] = ArrangementFor(inputChannels);
  outputs[0] = ArrangementFor(inputChannels);
  // The result is not checked; the bus info read next decides.
  mProcessor->setBusArrangements(inputs.data(), inputBusCount, outputs.data(), outputBusCount);

  BusInfo input = {}, output = {};
  mComponent->getBusInfo(kAudio, kInput, 0, input);
  mComponent->getBusInfo(kAudio, kOutput, 0, output);
  // What counts is the arrangement the plug-in ends up with: a refusal is
  // fine when it already has the wanted input (e.g. a mono-to-stereo effect
  // that offers only its own arrangement).
  if (input.channelCount != inputChannels || output.channelCount < 1) {
    *error = Name() + " refuses " + std::to_string(inputChannels) + "-channel audio (bus arrangement refused)";
    return false;
  }
  mInputChannels = input.channelCount;
  mOutputChannels = output.channelCount;

  // Only the main buses are active; the others still get buffers below.
  for (int32 i = 0; i < inputBusCount; ++i) mComponent->activateBus(kAudio, kInput, i, i == 0);
  for (int32 i = 0; i < outputBusCount; ++i) mComponent->activateBus(kAudio, kOutput, i, i == 0);

  const int32 sampleSize = doublePrecision ? kSample64 : kSample32;
  if (mProcessor->canProcessSampleSize(sampleSize) != kResultOk) {
    *error = Name() + " cannot process " + (doublePrecision ? "64" : "32") + "-bit samples";
    return false;
  }
  ProcessSetup setup = {};
  setup.processMode = offline ? kOffline : kRealtime;
  setup.symbolicSampleSize = sampleSize;
  setup.maxSamplesPerBlock = maxBlockSize;
  setup.sampleRate = sampleRate;
  if (mProcessor->setupProcessing(setup) != kResultOk) {
    *error = Name() + " refuses to process at " + FormatNumber(sampleRate) + " Hz in blocks of " +
             std::to_string(maxBlockSize);
    return false;
  }
  mMaxBlockSize = maxBlockSize;
  mDoublePrecision = doublePrecision;
  mSampleRate = sampleRate;
  mProcessMode = setup.processMode;
  // Comes after mMaxBlockSize and mDoublePrecision are set, since AllocateBuffers sizes and
  // chooses buffers from them.
  AllocateBuffers(&mInputBuses, &mInputStorage, kInput);
  AllocateBuffers(&mOutputBuses, &mOutputStorage, kOutput);

  // On a refusal mActive stays false, so the destructor does not deactivate.
  if (mComponent->setActive(true) != kResultOk) {
    *error = Name() + " refuses to be activated";
    return false;
  }
  mActive = true;
  mProcessor->setProcessing(true);  // many plug-ins answer "not implemented"; that is fine
  mProcessing = true;
  return true;
}

// Each audio bus in the direction gets one buffer per channel of mMaxBlockSize samples in both
// precisions, and its AudioBusBuffers points at the pointer array of the precision in use. A
// negative channel count counts as zero.
void PluginInstance::AllocateBuffers(std::vector<AudioBusBuffers>* buses, std::vector<BusBuffers>* storage,
                                     BusDirection direction) {
  const int32 count = mComponent->getBusCount(kAudio, direction);
  buses->assign(count, AudioBusBuffers());
  storage->assign(count, BusBuffers());
  for (int32 i = 0; i < count; ++i) {
    BusInfo info = {};
    mComponent->getBusInfo(kAudio, direction, i, info);
    const int channels = std::max<int32>(info.channelCount, 0);
    BusBuffers& bus = (*storage)[i];
    bus.samples32.assign(channels, std::vector<float>(mMaxBlockSize, 0.0f));
    bus.samples64.assign(channels, std::vector<double>(mMaxBlockSize, 0.0));
    for (int c = 0; c < channels; ++c) {
      // These pointers stay valid because the sample vectors are not resized afterwards; the buses
      // point into storage, so storage must not be reassigned while they are in use.
      bus.pointers32.push_back(bus.samples32[c].data());
      bus.pointers64.push_back(bus.samples64[c].data());
    }
    AudioBusBuffers& buffers = (*buses)[i];
    buffers.numChannels = channels;
    buffers.silenceFlags = 0;
    if (mDoublePrecision) {
      buffers.channelBuffers64 = bus.pointers64.data();
    } else {
      buffers.channelBuffers32 = bus.pointers32.data();
    }
  }
}

// Asked anew on each call, not kept from Prepare.
uint32 PluginInstance::LatencySamples() { return mProcessor->getLatencySamples(); }

// Always 4/4, with tempo, time signature, continuous time, musical position and bar position
// marked valid. At 48000 Hz and 120 BPM, position 96000 is 2 seconds, 4 beats, bar position 4;
// position 90000 is 3.75 beats, bar position 0.
void PluginInstance::FillContext(const TransportSettings& transport) {
  ProcessContext& context = mContext;
  context = ProcessContext();
  context.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid | ProcessContext::kContTimeValid |
                  ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid;
  if (transport.playing) context.state |= ProcessContext::kPlaying;
  context.sampleRate = mSampleRate;
  context.projectTimeSamples = mProjectPosition;
  context.continousTimeSamples = mContinuousPosition;
  context.tempo = transport.tempo;
  context.timeSigNumerator = 4;
  context.timeSigDenominator = 4;
  context.projectTimeMusic = static_cast<double>(mProjectPosition) / mSampleRate * transport.tempo / 60.0;
  context.barPositionMusic = std::floor(context.projectTimeMusic / 4.0) * 4.0;
}

namespace {

// Samples from one buffer to another of either precision; no source gives
// silence. Four samples a step through pointers the compiler may take as
// apart, so that it converts them with vector instructions.
template <typename From, typename To>
void CopySamples(const From* __restrict from, To* __restrict to, int frames) {
  // A null source gives silence; Process passes null for every input channel the caller does not
  // feed.
  if (from == nullptr) {
    std::fill(to, to + frames, To(0));
    return;
  }
  int i = 0;
  for (; i + 4 <= frames; i += 4) {
    to[i] = static_cast<To>(from[i]);
    to[i + 1] = static_cast<To>(from[i + 1]);
    to[i + 2] = static_cast<To>(from[i + 2]);
    to[i + 3] = static_cast<To>(from[i + 3]);
  }
  for (; i < frames; ++i) to[i] = static_cast<To>(from[i]);
}

}  // namespace

// Requires Prepare first; input must hold mInputChannels pointers and output mOutputChannels, each
// with at least frames samples.
void PluginInstance::Process(const double* const* input, double* const* output, int frames,
                             const TransportSettings& transport) {
  // Frames beyond the prepared block are cut off: 600 frames with a block of 512 process and copy
  // out only 512.
  frames = std::min(frames, mMaxBlockSize);
  // Only the buffers of the precision the plug-in processes in are handed to
  // it, so only those are filled.
  for (size_t bus = 0; bus < mInputStorage.size(); ++bus) {
    BusBuffers& storage = mInputStorage[bus];
    for (size_t c = 0; c < storage.samples64.size(); ++c) {
      // Only the main input bus takes the caller's audio; extra channels and the other buses are
      // fed silence.
      const double* source = bus == 0 && static_cast<int>(c) < mInputChannels ? input[c] : nullptr;
      if (mDoublePrecision) {
        CopySamples(source, storage.samples64[c].data(), frames);
      } else {
        CopySamples(source, storage.samples32[c].data(), frames);
      }
    }
  }

  mInputChanges->Clear();
  // Every queued edit goes in at sample offset 0 of this block.
  for (const HostComponentHandler::Edit& edit : mPendingEdits) mInputChanges->Add(edit.id, 0, edit.value);
  mPendingEdits.clear();
  mOutputChanges->Clear();
  mInputEvents.Clear();
  mOutputEvents.Clear();
  FillContext(transport);

  ProcessData data;
  data.processMode = mProcessMode;
  data.symbolicSampleSize = mDoublePrecision ? kSample64 : kSample32;
  data.numSamples = frames;
  data.numInputs = static_cast<int32>(mInputBuses.size());
  data.numOutputs = static_cast<int32>(mOutputBuses.size());
  data.inputs = mInputBuses.data();
  data.outputs = mOutputBuses.data();
  data.inputParameterChanges = mInputChanges.get();
  data.outputParameterChanges = mOutputChanges.get();
  data.inputEvents = &mInputEvents;
  data.outputEvents = &mOutputEvents;
  data.processContext = &mContext;
  mProcessor->process(data);

  // Only the main output bus is copied out; the other buses' output is not used.
  BusBuffers& main = mOutputStorage[0];
  for (int c = 0; c < mOutputChannels; ++c) {
    if (mDoublePrecision) {
      CopySamples(main.samples64[c].data(), output[c], frames);
    } else {
      CopySamples(main.samples32[c].data(), output[c], frames);
    }
  }

  // What the plug-in reported during the block reaches the host's view.
  for (int32 q = 0; q < mOutputChanges->getParameterCount(); ++q) {
    auto* queue = static_cast<HostParamValueQueue*>(mOutputChanges->getParameterData(q));
    double value = 0.0;
    // A queue without a point changes nothing.
    if (!queue->LastValue(&value)) continue;
    // Not sent back to the processor, which reported the value itself; a separate controller is
    // told so that its view matches.
    TakeReportedValue(queue->getParameterId(), value, false);
    if (mSeparateController != nullptr) mSeparateController->setParamNormalized(queue->getParameterId(), value);
  }
  TakeHandlerReports();

  // The continuous position always advances; the project position only while the transport plays.
  mContinuousPosition += frames;
  if (transport.playing) mProjectPosition += frames;
}

// An unknown id is ignored. The edit is queued for the processor even when the host value is
// unchanged; a changed value marks its index once, until TakeChangedParameters clears the mark.
void PluginInstance::TakeReportedValue(ParamID id, double normalized, bool forwardToProcessor) {
  auto found = mParameterIndex.find(id);
  if (found == mParameterIndex.end()) return;
  const int index = found->second;
  if (forwardToProcessor) mPendingEdits.push_back(HostComponentHandler::Edit{id, normalized});
  // Exact compare: the same value reported again adds nothing to the changed list.
  if (mHostValues[index] == normalized) return;
  mHostValues[index] = normalized;
  if (!mChangedFlag[index]) {
    mChangedFlag[index] = true;
    mChanged.push_back(index);
  }
}

void PluginInstance::TakeHandlerReports() {
  // A controller's edits go to the processor, as in any host; a single-object
  // plug-in already holds the value in its processor.
  mHandler.TakeEdits(&mHandlerEdits);
  for (const HostComponentHandler::Edit& edit : mHandlerEdits) {
    TakeReportedValue(edit.id, edit.value, mSeparateController != nullptr);
  }
  // On a restart saying that values changed or the component reloaded, every parameter is read
  // anew from the controller and the differences are reported.
  const int32 restart = mHandler.TakeRestartFlags();
  if ((restart & (kParamValuesChanged | kReloadComponent)) != 0) RefreshHostValues(true);
}

// With reportChanges false the host values are overwritten and the changed list is left untouched.
void PluginInstance::RefreshHostValues(bool reportChanges) {
  for (size_t i = 0; i < mParameters.size(); ++i) {
    const double value = mController->getParamNormalized(mParameters[i].id);
    if (reportChanges) {
      TakeReportedValue(mParameters[i].id, value, false);
    } else {
      mHostValues[i] = value;
    }
  }
}

// Collects the handler's reports first, so edits made since the last block are included; returns
// each changed index once, in the order it first changed, and resets the marks.
std::vector<int> PluginInstance::TakeChangedParameters() {
  TakeHandlerReports();
  std::vector<int> changed;
  changed.swap(mChanged);
  mChanged.reserve(mParameters.size());
  for (int index : changed) mChangedFlag[index] = false;
  return changed;
}

// Either part may be missing; it fails only when both are, and state is written only on success.
bool PluginInstance::SaveState(PluginState* state, std::string* error) {
  PluginState saved;
  std::memcpy(saved.classId, mDescription.classId, sizeof(TUID));
  saved.hasComponent = ReadStateStream(*mComponent, &saved.component);
  saved.hasController = ReadStateStream(*mController, &saved.controller);
  if (!saved.hasComponent && !saved.hasController) {
    *error = Name() + " gave no state";
    return false;
  }
  *state = std::move(saved);
  return true;
}

// Refuses state saved for another class id. A refused controller state leaves the component state
// already loaded.
bool PluginInstance::LoadState(const PluginState& state, std::string* error) {
  if (std::memcmp(state.classId, mDescription.classId, sizeof(TUID)) != 0) {
    *error = "the state was saved by another plug-in than " + Name();
    return false;
  }
  if (state.hasComponent) {
    // The stream reads a copy of the saved bytes and is rewound for a separate controller, so that
    // it reads the same component state.
    std::vector<uint8_t> bytes = state.component;
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    if (mComponent->setState(&stream) != kResultOk) {
      *error = Name() + " refused its saved component state";
      return false;
    }
    if (mSeparateController != nullptr) {
      stream.seek(0, IBStream::kIBSeekSet, nullptr);
      mSeparateController->setComponentState(&stream);
    }
  }
  if (state.hasController && WriteStateStream(*mController, state.controller) != kResultOk) {
    *error = Name() + " refused its saved controller state";
    return false;
  }
  // The restored values are the host's new view; they are no reported changes.
  TakeHandlerReports();
  RefreshHostValues(false);
  // The marks are cleared too, so a later change of any of these values is reported again.
  for (int index : mChanged) mChangedFlag[index] = false;
  mChanged.clear();
  return true;
}

}  // namespace vst3host
