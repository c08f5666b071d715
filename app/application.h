// The application: every host service, created in a fixed order once the OpenGL context exists;
// the game thread; the root of the front-end chain; and the frame, which renders once and then
// runs as many fixed 0.02 s ticks as the elapsed time holds.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/frame_timer.h"
#include "platform/thread.h"

class State;
class ICloudFiles;
namespace Sim68k {
class GameThread;
struct BootFiles;
}

class IApplication {
public:
    virtual ~IApplication() = default;
    // The window's client size.
    virtual void resize(int32_t width, int32_t height) = 0;
    virtual void runFrame() = 0;
    virtual bool quitRequested() const = 0;
};

inline constexpr double kTickSeconds = 0.02;

class Application final : public IApplication {
public:
    // Creates the services, boots the machine, starts the game thread and enters the root state.
    // Needs a current OpenGL context. `dataFiles`: the data files as the start check read them,
    // taken by the boot; null: the boot reads them.
    explicit Application(Sim68k::BootFiles* dataFiles = nullptr);
    // Leaves the state chain, stops the threads, then destroys the services in order.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void resize(int32_t width, int32_t height) override;
    void runFrame() override;
    bool quitRequested() const override { return quit; }

    // The frame with the timer read at a given clock count (nanoseconds).
    void runFrameAt(int64_t clockCount);
    // The frame without its picture, for a window that shows none (minimised or hidden): the
    // timer and the ticks only, so the game, its sound and the peer's picture stream go on.
    void runFrameWithoutPicture() { runFrameWithoutPictureAt(FrameTimer::now()); }
    void runFrameWithoutPictureAt(int64_t clockCount);
    // The fixed ticks the accumulated time holds, after the timer has advanced.
    void runTicks();
    // One fixed tick.
    void tick();
    // When the next tick is due, on the clock runFrame reads (nanoseconds); at once before the
    // first frame.
    int64_t nextTickDue() const;

    double tickAccumulator = 0.0;
    FrameTimer frameTimer;
    std::unique_ptr<Sim68k::GameThread> gameThread;
    std::unique_ptr<AudioThread> audioThread;
    std::unique_ptr<State> rootState;
    bool quit = false;

    // How long each tick sleeps to leave the game thread its turn; tests set it to 0.
    int tickSleepMilliseconds = 10;

private:
    std::unique_ptr<ICloudFiles> cloudFiles_;
};
