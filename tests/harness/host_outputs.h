// Test support: the program's consumers of a frame, for runs of the game without the application:
// the copper capture converted into the picture of a display of its own, and the sound channels on
// OpenAL Soft's null driver (chosen before the channels open their device). No data folder is
// read: the sound bank's files are looked for in a folder that does not exist.
#pragma once

#include <cstdlib>

#include "chips/audio_channels.h"
#include "chips/copper.h"
#include "platform/paths.h"
#include "render/display.h"
#include "render/planar.h"

namespace vxtest {

class HostOutputs {
public:
    // `consumer` gets every captured frame; it converts it (convertCapturedFrame) or counts and
    // converts it.
    explicit HostOutputs(chips::SegmentConsumer consumer = &convertCapturedFrame) {
        setenv("ALSOFT_DRIVERS", "null", 0);
        overrideDataFolder(kNoDataFolder);
        chips::initAudioChannels();
        chips::installAudioHooks();
        chips::copperState = new chips::CopperState();
        chips::copperState->consumer = consumer;
        display_.framePixels.assign(render::kPicturePixels, 0);
        theDisplay = &display_;
    }
    ~HostOutputs() {
        theDisplay = nullptr;
        delete chips::copperState;
        chips::copperState = nullptr;
        chips::destroyAudioChannels();
        overrideDataFolder({});
    }
    HostOutputs(const HostOutputs&) = delete;
    HostOutputs& operator=(const HostOutputs&) = delete;

    // The folder the sound bank is looked for in; the line that says it is missing is expected.
    static constexpr const char* kNoDataFolder = "/nonexistent-vexmoor-data";

private:
    Display display_;
};

}  // namespace vxtest
