// Produces the game's two emulated joysticks and fire buttons from the players' bound keys,
// controller buttons and axes; computes the analog direction bytes of the 360-degree movement;
// trades the viewing player's input with the machine that runs an online game.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "input/bindings.h"

class ICloudFiles;

enum class SimulatorMode : int32_t {
    Active = 0,         // the emulated registers are written every tick
    Suspended = 1,      // the host's menus own the input; the registers keep their last values
    DialogOpen = 2,     // the binding dialog is shown
    Capturing = 3,      // a binding is being captured
    ActiveLatched = 4,  // as Active; actions held when it began count only after a release
};

enum class SimulatorRole : int32_t {
    Local = 0,
    SendsInput = 1,     // views an online game and sends its player's actions
    ReceivesInput = 2,  // runs the online game and takes set 0 from the peer
};

// Told after a capture has changed the bindings.
class IJoystickBindingObserver {
public:
    virtual ~IJoystickBindingObserver() = default;
    virtual void bindingsChanged() = 0;
};

// Peer packet 6: the viewing player's actions.
struct RemoteInputPacket {
    uint32_t actionBits = 0;  // bit n action n of set 1, bit 10 the analog byte is valid
    uint8_t analogByte = 0;
};
inline constexpr uint8_t kRemoteInputPacketType = 6;
inline constexpr size_t kRemoteInputPacketSize = 12;
inline constexpr uint32_t kRemoteAnalogValidBit = 1u << 10;

std::array<uint8_t, kRemoteInputPacketSize> encodeRemoteInput(const RemoteInputPacket& p);
// Nothing for a packet of another type or size.
std::optional<RemoteInputPacket> decodeRemoteInput(const uint8_t* data, size_t size);

// Emulated addresses the simulator writes.
inline constexpr uint32_t kJoy0Dat = 0xDFF00A;  // set 0, the game's player 2
inline constexpr uint32_t kJoy1Dat = 0xDFF00C;  // set 1, the game's player 1
inline constexpr uint32_t kCiaAPortA = 0xBFE001;

class JoystickSimulator {
public:
    // Loads the bindings from `cloud` (or installs and writes back the defaults); a null cloud
    // gives the defaults without writing.
    explicit JoystickSimulator(ICloudFiles* cloud);
    ~JoystickSimulator();
    JoystickSimulator(const JoystickSimulator&) = delete;
    JoystickSimulator& operator=(const JoystickSimulator&) = delete;

    // Any thread. Applies the latch rule in ActiveLatched mode.
    int isActionDown(PlayerAction action, int set);
    int isActionDownEitherPlayer(PlayerAction action);

    // Once per tick on the main thread (and from the binding dialog's timer during a capture).
    void updateSimulator();
    // The set's 16-direction analog byte; false (and `out` left alone) when 360-degree movement is
    // off or the set's controller is absent.
    bool analogDirection(int set, uint8_t& out) const;
    // Enters ActiveLatched with whatever is held now latched; answers the previous mode.
    SimulatorMode latchHeldActions();
    void sendRemoteInput();
    // A packet from the online peer, for the peer channel's listener to pass on; packets of
    // another type or size are ignored.
    void onPacket(const uint8_t* data, size_t size);

    bool loadBindings();
    bool saveBindings();
    std::string keyBindingName(int set, PlayerAction action) const;
    std::string joystickBindingName(int set, PlayerAction action) const;
    void addBindingObserver(IJoystickBindingObserver* observer);
    // Removes the first registration of `observer`.
    void removeBindingObserver(IJoystickBindingObserver* observer);

    // The analog byte and its validity, both from the same tick; read by the analog host service
    // on the game thread.
    uint8_t analogByte(int set) const;
    bool analogValid(int set) const;
    // Publishes a set's analog byte and validity together.
    void setAnalog(int set, bool valid, uint8_t byte);

    // The last packet 6 received or sent; the game session resets it when it changes the role.
    RemoteInputPacket remoteInput() const;
    void resetRemoteInput();

    InputBindings bindings;
    std::vector<IJoystickBindingObserver*> observers;
    int32_t captureSet = 0;
    int32_t captureAction = 1;
    std::atomic<SimulatorMode> mode{SimulatorMode::Active};
    std::atomic<SimulatorRole> role{SimulatorRole::Local};
    double axisHistory[16][256] = {};
    // Bit action + 16 x set: an action that must be released before it counts again.
    std::atomic<uint32_t> latchedActions{0};
    std::atomic<bool> fixedKeys{false};

    // The options' 360-degree movement switch; unset means off.
    std::function<bool()> movement360;
    // Sends a packet reliably to the online peer; unset means no peer.
    std::function<void(const uint8_t* data, size_t size)> sendPacket;

private:
    // The action's state from keys, controller or peer, without the latch rule.
    bool rawActionDown(int action, int set) const;
    int applyLatch(int action, int set, bool down);
    void captureStep();
    void assignController(int controller);
    void updateAxisHistory();

    ICloudFiles* cloud_;
    // Guards the bindings between a capture (main thread) and the game thread's action tests.
    mutable std::mutex bindingsMutex_;
    std::atomic<uint16_t> analog_[2] = {};  // valid << 8 | byte
    std::atomic<uint32_t> remoteActionBits_{0};
    std::atomic<uint8_t> remoteAnalogByte_{0};
};

extern JoystickSimulator* joystickSimulator;
