#include "app/application.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/options.h"
#include "app/share.h"
#include "audio/music_manager.h"
#include "chips/audio_channels.h"
#include "chips/blitter.h"
#include "chips/copper.h"
#include "game/registry.h"
#include "input/cloud_files.h"
#include "input/input_manager.h"
#include "input/joystick_simulator.h"
#include "input/key_char_injector.h"
#include "online/audio_replicator.h"
#include "online/display_replicator.h"
#include "online/service.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "online/steam_leaderboard.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "platform/file_loader.h"
#include "render/display.h"
#include "render/enhance_gl.h"
#include "render/font.h"
#include "render/texture.h"
#include "runtime/boot.h"
#include "runtime/dispatch.h"
#include "runtime/game_thread.h"
#include "runtime/hook.h"
#include "runtime/log.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "services/crc32.h"
#include "services/game_session.h"
#include "services/host_services.h"
#include "services/loading_and_scroll.h"
#include "services/peer_call_ins.h"
#include "states/main_state.h"
#include "states/state.h"
#include "text/localisation.h"
#include "text/subtitles.h"

namespace {

// The cloud as the input bindings see it.
class ServiceCloudFiles final : public ICloudFiles {
public:
    bool readCloudFile(const std::string& name, std::vector<uint8_t>& data) override {
        return ::readCloudFile(name, data);
    }
    bool writeCloudFile(const std::string& name, const void* data, size_t size) override {
        return online::service().fileWrite(name, data, size);
    }
};

// The viewing player's input travels to the machine that runs the game: the simulator sends
// through the peer channel and hears it as one of its listeners.
class JoystickPeerLink final : public INetworkListener {
public:
    JoystickPeerLink(JoystickSimulator& simulator, SteamP2P& p2p) : simulator_(simulator), p2p_(p2p) {
        p2p_.addListener(this);
        simulator_.sendPacket = [this](const uint8_t* data, size_t size) { p2p_.send(data, size); };
    }
    ~JoystickPeerLink() override {
        simulator_.sendPacket = nullptr;
        p2p_.removeListener(this);
    }
    JoystickPeerLink(const JoystickPeerLink&) = delete;
    JoystickPeerLink& operator=(const JoystickPeerLink&) = delete;

    void onPacket(const uint8_t* data, int size) override {
        if (size > 0) simulator_.onPacket(data, static_cast<size_t>(size));
    }

private:
    JoystickSimulator& simulator_;
    SteamP2P& p2p_;
};

// Which services this application made; one that was there before (a test's) is left alone.
struct Created {
    bool steamManager = false;
    bool fileLoader = false;
    bool textureCache = false;
    bool fontCache = false;
    bool localisation = false;
    bool subtitles = false;
    bool inputManager = false;
    bool gameSession = false;
    bool shareInfo = false;
    bool options = false;
    bool joystickSimulator = false;
    bool audioChannels = false;
    bool copperState = false;
    bool keyCharInjector = false;
    bool musicManager = false;
    bool display = false;
};
Created created;
chips::Blitter* blitter = nullptr;
JoystickPeerLink* joystickPeerLink = nullptr;

template <class T>
void destroyCreated(T*& instance, bool& wasCreated) {
    if (!wasCreated) return;
    T* object = instance;
    instance = nullptr;
    delete object;
    wasCreated = false;
}

bool subtitlesOption() { return currentOptions != nullptr && currentOptions->subtitlesEnabled; }

void selectLanguage(std::u16string_view tag) {
    if (localisation != nullptr) localisation->selectLanguage(std::u16string(tag));
}

}  // namespace

Application::Application(Sim68k::BootFiles* dataFiles) {
    // Nothing runs yet; the timer starts at 0.
    tickAccumulator = 0.0;

    // The online service first: the cloud files below come from it.
    if (steamManager == nullptr) {
        steamManager = new SteamManager();
        created.steamManager = true;
    }
    // Leaderboards, always made here.
    SteamLeaderboard::createInstance();

    // Data files.
    if (fileLoader() == nullptr) {
        createFileLoader();
        created.fileLoader = true;
    }
    // Textures and fonts.
    if (textureCache == nullptr) {
        textureCache = new TextureCache();
        created.textureCache = true;
    }
    if (fontCache == nullptr) {
        fontCache = new FontCache(textureCache->loader());
        created.fontCache = true;
    }
    // Localisation.
    if (localisation == nullptr) {
        localisation = new Localisation();
        created.localisation = true;
        localisation->loadLocalisation("localisation.bin");
    }
    // Subtitles: reads "subtitles.bin" and registers their six fonts.
    if (subtitles == nullptr) {
        subtitles = new Subtitles(displaySubtitleHost(&subtitlesOption));
        created.subtitles = true;
    }
    // Keys and controllers.
    if (inputManager == nullptr) {
        inputManager = new InputManager();
        created.inputManager = true;
    }
    // The CRC-32 table of the level-start checks, and the (empty) game session.
    services::buildCrc32Table();
    if (services::gameSession == nullptr) {
        services::createGameSession();
        created.gameSession = true;
    }

    // What the "Tweet" command posts.
    if (shareInfo == nullptr) {
        shareInfo = new ShareInfo{kShareLink, kShareHandle};
        created.shareInfo = true;
    }
    // Settings from the cloud, then their language.
    if (currentOptions == nullptr) {
        currentOptions = new Options(&selectLanguage);
        created.options = true;
    }
    // The machine: game image, routine tables, host services, labels, sprite banks.
    std::string error;
    const Sim68k::BootInstallers installers{&game::installGameRoutines,
                                            &services::installHostServices};
    if (!Sim68k::bootMachine(installers, &error, dataFiles)) {
        Sim68k::logMessage("Cannot set up the game routines: %s", error.c_str());
    } else if (!Sim68k::labelFaults().empty()) {
        Sim68k::logMessage("Routine %s has a misplaced label",
                           Sim68k::labelFaults().front().routine.c_str());
    }
    // Bindings from the cloud drive the emulated joysticks.
    cloudFiles_ = std::make_unique<ServiceCloudFiles>();
    if (joystickSimulator == nullptr) {
        joystickSimulator = new JoystickSimulator(cloudFiles_.get());
        created.joystickSimulator = true;
        joystickSimulator->movement360 = [] {
            return currentOptions != nullptr && currentOptions->movement360;
        };
    }
    if (joystickPeerLink == nullptr && steamManager != nullptr && steamManager->p2p != nullptr) {
        joystickPeerLink = new JoystickPeerLink(*joystickSimulator, *steamManager->p2p);
    }
    // The sound channels, which open the audio device and load the sound bank.
    if (chips::audioChannels == nullptr) {
        chips::initAudioChannels();
        created.audioChannels = true;
    }
    chips::installAudioHooks();
    // The copper capture, feeding the display's picture.
    if (chips::copperState == nullptr) {
        chips::copperState = new chips::CopperState();
        created.copperState = true;
    }
    chips::copperState->consumer = &convertCapturedFrame;
    // The blitter.
    blitter = new chips::Blitter();
    chips::installChipHooks();
    // The key characters fed to the game.
    if (keyCharInjector == nullptr) {
        keyCharInjector = new KeyCharInjector();
        created.keyCharInjector = true;
    }
    Sim68k::hookClients.injectKeyChar = &injectKeyChar;
    // Music, with its decode thread.
    if (musicManager == nullptr) {
        createMusicManager();
        created.musicManager = true;
    }
    // Statistics.
    StatsManager::createInstance();

    // The display.
    if (theDisplay == nullptr) {
        theDisplay = new Display();
        created.display = true;
    }
    theDisplay->init(320, 200);
    enhance::installEnhancementPass(*theDisplay);
    // The picture stream to the online peer: it converts the captured frames from now on,
    // and paints the received ones on the viewing machine.
    DisplayReplicator::createInstance();
    if (displayReplicator != nullptr) {
        displayReplicator->init(320, 200);
        chips::copperState->consumer = &convertAndReplicateFrame;
        theDisplay->receivedFramePainter = &paintReceivedFrame;
        displayReplicator->takeScrollDelta = &services::takeScrollDelta;
    }
    // The music stream to the online peer; on the viewing machine its music commands pick the
    // loader the peer call-ins run.
    AudioReplicator::createInstance();
    if (audioReplicator != nullptr) audioReplicator->setPendingMusicRoutine = &services::setPendingMusicRoutine;

    // From here on the game runs.
    applicationTimer = &frameTimer;
    gameThread = std::make_unique<Sim68k::GameThread>();
    gameThread->start();
    audioThread = std::make_unique<AudioThread>();
    audioThread->start();

    // A slow frame runs at most two ticks.
    frameTimer.maxDelta = static_cast<double>(1.0f / 30.0f);

    // The front end.
    rootState = std::make_unique<MainState>();
    rootState->status = 1;
    rootState->parent = nullptr;
    rootState->enter();
}

Application::~Application() {
    // Leave the front end.
    if (rootState) {
        if (rootState->child) {
            leaveChain(*rootState->child);
            rootState->child.reset();
            rootState->childId = -1;
        }
        rootState->exit();
        rootState->status = 0;
        rootState.reset();
    }
    freeReplacedStates();

    // Stop the threads before anything they use goes away.
    gameThread.reset();
    audioThread.reset();
    applicationTimer = nullptr;
    // The game's last statistics: a store the ticks put off while another running copy held the
    // lock gets no later try.
    if (steamManager != nullptr && steamManager->achievements != nullptr) steamManager->achievements->storeAtExit();

    // The services.
    Sim68k::hookClients.runPeerCallIns = nullptr;
    chips::blitterClients.substituteDirectionalSprites = nullptr;
    Sim68k::snapshotStorage.storeLevelStartCrc = nullptr;
    if (created.gameSession) {
        services::destroyGameSession();
        created.gameSession = false;
    }
    if (chips::copperState != nullptr) chips::copperState->consumer = nullptr;
    AudioReplicator::destroyInstance();
    DisplayReplicator::destroyInstance();
    destroyCreated(theDisplay, created.display);
    SteamLeaderboard::destroyInstance();
    StatsManager::destroyInstance();
    if (created.musicManager) {
        destroyMusicManager();
        created.musicManager = false;
    }
    if (created.audioChannels) {
        chips::destroyAudioChannels();
        created.audioChannels = false;
    }
    Sim68k::hookClients.updateAudioChannels = nullptr;
    Sim68k::hookClients.reapVoices = nullptr;
    delete joystickPeerLink;
    joystickPeerLink = nullptr;
    destroyCreated(joystickSimulator, created.joystickSimulator);
    Sim68k::hookClients.injectKeyChar = nullptr;
    destroyCreated(keyCharInjector, created.keyCharInjector);
    Sim68k::hookClients.runBlit = nullptr;
    Sim68k::hookClients.captureCopperList = nullptr;
    delete blitter;
    blitter = nullptr;
    destroyCreated(chips::copperState, created.copperState);
    destroyCreated(currentOptions, created.options);
    destroyCreated(inputManager, created.inputManager);
    destroyCreated(shareInfo, created.shareInfo);
    destroyCreated(subtitles, created.subtitles);
    destroyCreated(localisation, created.localisation);
    destroyCreated(fontCache, created.fontCache);
    destroyCreated(textureCache, created.textureCache);
    if (created.fileLoader) {
        destroyFileLoader();
        created.fileLoader = false;
    }
    cloudFiles_.reset();
    destroyCreated(steamManager, created.steamManager);
}

void Application::resize(int32_t width, int32_t height) {
    if (theDisplay != nullptr) theDisplay->resize(width, height);
}

void Application::runFrame() { runFrameAt(FrameTimer::now()); }

void Application::runFrameAt(int64_t clockCount) {
    Display* display = theDisplay;
    if (display != nullptr && currentOptions != nullptr) {
        display->visualEnhancements = currentOptions->visualEnhancements;
    }

    // Render: the deepest state draws into the picture, the picture goes into the window, then
    // the deepest state's overlay and the subtitles go over it.
    if (display != nullptr) display->beginFrame();
    if (rootState) renderActive(*rootState);
    if (display != nullptr) {
        display->composeFrame();
        display->useProgram(display->defaultProgram);
        display->bindQuad();
    }
    if (rootState) renderOverlayActive(*rootState);
    if (subtitles != nullptr) subtitles->renderSubtitles();
    if (display != nullptr) {
        display->stopProgram(display->defaultProgram);
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFlush();
    }

    runFrameWithoutPictureAt(clockCount);
}

void Application::runFrameWithoutPictureAt(int64_t clockCount) {
    frameTimer.update(clockCount);
    tickAccumulator += frameTimer.delta;
    runTicks();
}

void Application::runTicks() {
    while (tickAccumulator >= kTickSeconds) {
        tickAccumulator -= kTickSeconds;
        tick();
    }
}

int64_t Application::nextTickDue() const {
    if (frameTimer.lastCount == 0) return 0;
    const double left = (kTickSeconds - tickAccumulator) * static_cast<double>(frameTimer.frequency);
    return frameTimer.lastCount + static_cast<int64_t>(left);
}

void Application::tick() {
    if (inputManager != nullptr) inputManager->updateInput();
    if (subtitles != nullptr) subtitles->updateSubtitles(static_cast<float>(kTickSeconds));
    if (theDisplay != nullptr) {
        // A random step of 0.1 to 0.2 periods a tick.
        const float r = static_cast<float>(std::rand() % 32768) / 32767.0f;
        theDisplay->advanceFlicker((r * 0.5f + 0.5f) * static_cast<float>(kTickSeconds) * 10.0f);
    }
    if (statsManager != nullptr) statsManager->tickStats(static_cast<float>(kTickSeconds));
    online::service().runCallbacks();
    if (steamManager != nullptr && steamManager->achievements != nullptr) {
        steamManager->achievements->storeIfPending();
    }
    if (steamManager != nullptr && steamManager->p2p != nullptr) steamManager->p2p->update();
    if (steamLeaderboard != nullptr) steamLeaderboard->update();
    if (joystickSimulator != nullptr) joystickSimulator->updateSimulator();
    if (rootState) {
        updateActive(*rootState, frameTimer);
        if (rootState->status == 2) quit = true;
    }
    Sim68k::vblankPending.store(true);
    if (tickSleepMilliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(tickSleepMilliseconds));
    }
}
