#include "online/local_network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "online/callback_anchor.h"
#include "online/file_lock.h"
#include "online/local_service.h"
#include "online/lobby_seal.h"
#include "online/steam_id.h"
#include "platform/atomic_file.h"
#include "platform/thread.h"
#include "runtime/log.h"

namespace online {
namespace {

using Clock = std::chrono::steady_clock;
// Frame kinds on a lobby connection. The join, the challenge, the proof and a refusal go in
// the clear; every frame after the proof is sealed (online/lobby_seal.h), the welcome the first.
enum FrameKind : uint8_t {
    kJoin = 1,       // joiner to owner: magic, version, lobby, user, joiner's nonce, name
    kWelcome = 2,    // owner to joiner, sealed: owner, name
    kRefuse = 3,     // owner to joiner: enter response
    kLeave = 4,      // either, sealed: leaves the lobby
    kData = 5,       // either, sealed: packet
    kClose = 6,      // either, sealed: closes the peer session
    kBeat = 7,       // either, sealed: a sign of life, nothing else
    kChallenge = 8,  // owner to joiner: owner's nonce
    kProof = 9,      // joiner to owner: the proof that it knows the lobby's secret
};

constexpr uint8_t kMagic[4] = {'V', 'X', 'L', 'B'};
// 2: heartbeats, which a program of version 1 would take for a broken stream. 3: the lobby's
// secret proven and every frame after it sealed.
constexpr uint8_t kProtocolVersion = 3;
constexpr size_t kMaxName = 32;
constexpr size_t kJoinFixed = 4 + 1 + 8 + 8 + kJoinNonceBytes;  // the join before the name
constexpr size_t kMaxFrame = 1 + kMaxPeerPacket + kSealBytes;
constexpr size_t kMaxUnjoined = 4;              // connections on their way through the join
constexpr size_t kMaxQueuedBytes = 16u << 20;   // received, not yet read: reading pauses beyond
constexpr size_t kMaxOutgoingBytes = 16u << 20; // not yet taken by the socket: the connection ends beyond
constexpr size_t kMaxFlushBytes = 256u << 10;   // handed to the socket in one go at most
constexpr int kMaxPollMilliseconds = 250;
constexpr size_t kMaxHeldPackets = 256;         // before the session is accepted
constexpr size_t kMaxRegistryLobbies = 64;

void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t getU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void putName(std::vector<uint8_t>& out, const std::string& name) {
    const size_t n = std::min(name.size(), kMaxName);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

// A name from the wire: printable ASCII only.
bool getName(const uint8_t* p, size_t room, std::string& name, size_t& used) {
    if (room < 1 || p[0] > kMaxName || room < 1u + p[0]) return false;
    name.clear();
    for (size_t i = 0; i < p[0]; ++i) {
        const uint8_t c = p[1 + i];
        name.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    used = 1u + p[0];
    return true;
}

uint64_t randomUserId() {
    uint32_t account = 0;
    std::random_device source;
    while (account == 0) account = static_cast<uint32_t>(source());
    return kIndividualAccountBase | account;
}

uint32_t chooseAddress() {
    if (const char* text = std::getenv("VX_LOBBY_ADDRESS"); text != nullptr && *text != '\0') {
        in_addr a{};
        if (::inet_pton(AF_INET, text, &a) == 1) return ntohl(a.s_addr);
    }
    uint32_t chosen = INADDR_LOOPBACK;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
            if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
            if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
            chosen = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
            break;
        }
        ::freeifaddrs(list);
    }
    return chosen;
}

void setSocketOptions(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    const int idle = 5, interval = 2, count = 3;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

sockaddr_in endpoint(uint32_t ipv4, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ipv4);
    a.sin_port = htons(port);
    return a;
}

// The first lobby port: $VX_LOBBY_PORT when it is a port number, else the default.
uint16_t firstLobbyPort() {
    const char* text = std::getenv("VX_LOBBY_PORT");
    if (text == nullptr || *text == '\0') return kDefaultLobbyPort;
    char* end = nullptr;
    errno = 0;
    const unsigned long port = std::strtoul(text, &end, 10);
    if (errno == 0 && *end == '\0' && std::isdigit(static_cast<unsigned char>(*text)) != 0 && port >= 1 &&
        port <= 65535) {
        return static_cast<uint16_t>(port);
    }
    Sim68k::logMessage("VX_LOBBY_PORT=%s is not a port number (1 to 65535): lobbies listen from port %u", text,
                       static_cast<unsigned>(kDefaultLobbyPort));
    return kDefaultLobbyPort;
}

// A socket listening on every address of this machine, on the first of the lobby ports from
// `first` that no other socket holds; -1 when none could be had, with the reason logged:
// `limitReached` when no port or no socket was left.
int listenOnLobbyPort(uint16_t first, uint16_t& port, bool& limitReached) {
    limitReached = false;
    const unsigned last = std::min<unsigned>(first + kLobbyPortCount - 1u, 65535u);
    for (unsigned candidate = first; candidate <= last; ++candidate) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            limitReached = true;
            Sim68k::logMessage("cannot open a lobby: no socket: %s", std::strerror(errno));
            return -1;
        }
        // The connections of the last game on this port may linger closing; the next game's lobby
        // still listens on it (another listener on the port still keeps it).
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        const sockaddr_in at = endpoint(INADDR_ANY, static_cast<uint16_t>(candidate));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd, 8) == 0) {
            port = static_cast<uint16_t>(candidate);
            return fd;
        }
        const int error = errno;
        ::close(fd);
        if (error != EADDRINUSE) {
            Sim68k::logMessage("cannot open a lobby on port %u: %s", candidate, std::strerror(error));
            return -1;
        }
    }
    limitReached = true;
    Sim68k::logMessage("cannot open a lobby: ports %u to %u are all in use, by other lobbies or other programs; "
                       "VX_LOBBY_PORT sets the first port to try",
                       static_cast<unsigned>(first), last);
    return -1;
}

// ---- The registry of open public lobbies: "<id> <pid> <secret>" lines, changed under a file lock ----

struct RegistryEntry {
    uint64_t lobby;
    long pid;
    LobbySecret secret;
};

std::vector<RegistryEntry> readRegistry(const std::filesystem::path& path) {
    std::vector<RegistryEntry> entries;
    if (!platform::leadsToARegularFile(path)) return entries;
    std::ifstream in(path);
    std::string line;
    while (entries.size() < kMaxRegistryLobbies && std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id;
        long pid = 0;
        std::string secretHex;
        LobbySecret secret{};
        // A process id that pid_t cannot hold would be cut to another process, or to 0, which
        // kill() takes for the caller's own group: alive for ever.
        if (!(fields >> id >> pid >> secretHex) || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) continue;
        // A lobby without its secret (a line of an older program) cannot be joined.
        if (!readSecretText(secretHex, secret)) continue;
        const uint64_t lobby = parseUInt64(id);
        if (isValidLobbyId(lobby)) entries.push_back({lobby, pid, secret});
    }
    return entries;
}

bool processAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Adds (add) or removes `lobby`, dropping entries of processes that are gone. False, and logged,
// when the registry could not be changed: a lobby that is not listed cannot be found.
bool changeRegistry(const std::filesystem::path& path, uint64_t lobby, const LobbySecret& secret, bool add) {
    if (path.empty()) return true;
    std::filesystem::path lockPath = path;
    lockPath += ".lock";
    FileLock lock(lockPath);
    std::string why;
    if (!lock.held()) why = "cannot lock " + lockPath.string() + ": " + std::strerror(lock.error());
    if (why.empty()) {
        std::vector<RegistryEntry> entries = readRegistry(path);
        std::erase_if(entries, [&](const RegistryEntry& e) { return e.lobby == lobby || !processAlive(e.pid); });
        const bool full = add && entries.size() >= kMaxRegistryLobbies;
        if (add && !full) entries.push_back({lobby, static_cast<long>(::getpid()), secret});
        std::string text;
        for (const RegistryEntry& e : entries) {
            text += std::to_string(e.lobby) + " " + std::to_string(e.pid) + " " + secretText(e.secret) + "\n";
        }
        // The lobbies' secrets are the user's alone: a file another user may read (one an older
        // program made) is closed to them before the secrets go in; the write keeps its bits.
        struct stat info{};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
            ::chmod(path.c_str(), info.st_mode & 0700);
        }
        if (!platform::writeFileAtomically(path, text.data(), text.size())) {
            why = std::string("cannot write it: ") + platform::reasonOf(errno);
        } else if (full) {
            why = "it is full";
        }
    }
    if (!why.empty()) {
        Sim68k::logMessage("lobby registry %s: cannot %s lobby %llu: %s", path.c_str(), add ? "list" : "unlist",
                           static_cast<unsigned long long>(lobby), why.c_str());
    }
    return why.empty();
}

std::mutex inviteLock;
InviteDialog inviteDialog;

}  // namespace

void setInviteDialog(InviteDialog dialog) {
    std::lock_guard<std::mutex> guard(inviteLock);
    inviteDialog = std::move(dialog);
}

// ---- Connections ----

struct Link {
    // Joiner: Connecting, AwaitChallenge, AwaitWelcome. Owner: AwaitJoin, AwaitProof. Both: Joined.
    enum class Phase { Connecting, AwaitChallenge, AwaitWelcome, AwaitJoin, AwaitProof, Joined };

    explicit Link(int socket) : fd(socket) {}
    ~Link() {
        if (fd >= 0) ::close(fd);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    const int fd;
    Phase phase = Phase::AwaitJoin;
    uint64_t lobby = 0;  // the lobby this connection joined or is joining
    uint64_t remote = 0;
    std::string remoteName;
    LobbySecret secret{};      // the lobby's, which the join proves
    JoinNonce joinerNonce{};
    JoinNonce ownerNonce{};
    SealedStream receiveSeal;  // the other side's frames once joined; socket thread
    bool ownerSide = false;  // this process owns the lobby; the remote is the member
    bool inLobby = false;    // the remote is (still) in the lobby with this process
    bool sessionOpen = false;
    bool sessionRequested = false;
    bool remoteClosed = false;
    std::atomic<bool> broken{false};  // a send failed; the socket thread ends the connection
    std::deque<std::vector<uint8_t>> held;  // packets before the session was accepted
    std::vector<uint8_t> in;
    Clock::time_point deadline{};
    Clock::time_point lastHeard{};  // joined: when bytes last came
    Clock::time_point lastBeat{};   // joined: when the last heartbeat was queued

    // Whole frames the socket has not taken yet; all under sendLock.
    struct OutFrame {
        std::array<uint8_t, 4> length;
        std::vector<uint8_t> body;
    };
    std::mutex sendLock;
    SealedStream sendSeal;  // keyed at the join: every frame after it is sealed
    std::deque<OutFrame> out;
    size_t outSent = 0;   // bytes of the first frame already taken, its length included
    size_t outBytes = 0;  // bytes waiting in all
    Clock::time_point lastProgress{};  // when output last went out, or began to wait
};

struct Incoming {
    uint64_t remote;
    std::vector<uint8_t> bytes;
};

struct LocalNetwork::Impl {
    explicit Impl(NetworkConfig c) : config(std::move(c)), anchor(config.callbacks) {}

    NetworkConfig config;
    CallbackAnchor anchor;
    mutable std::mutex lock;
    ILobbyEvents* lobbyEvents = nullptr;      // main thread only
    ISessionEvents* sessionEvents = nullptr;  // main thread only

    int wakeFd = -1;
    int listenFd = -1;
    uint64_t ownedLobby = 0;
    int32_t ownedType = 0;
    LobbySecret ownedSecret{};
    std::map<uint64_t, LobbySecret> secrets;  // of the lobbies this process knows: its own, invited to, listed
    std::vector<std::shared_ptr<Link>> links;
    std::map<uint64_t, uint64_t> lobbyOwners;  // lobbies this process is in
    std::set<uint64_t> lostSessions;            // users whose session a lost connection ended
    std::vector<uint64_t> matchList;
    std::deque<Incoming> incoming;
    size_t incomingBytes = 0;
    std::atomic<uint64_t> rejected{0};
    std::vector<uint8_t> opened;  // the last sealed frame opened; socket thread
    std::atomic<bool> stop{false};
    std::thread thread;

    // ---- Event delivery: queued now, handed to the handler registered when they run ----
    void postLobby(std::function<void(ILobbyEvents&)> f) {
        anchor.post([this, f = std::move(f)] {
            if (lobbyEvents != nullptr) f(*lobbyEvents);
        });
    }
    void postSession(std::function<void(ISessionEvents&)> f) {
        anchor.post([this, f = std::move(f)] {
            if (sessionEvents != nullptr) f(*sessionEvents);
        });
    }

    void wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    // Hands the socket what it takes now of the link's output, many frames a call. False on a
    // failed send; the caller marks the link broken. `link.sendLock` held.
    static bool flushLocked(Link& link) {
        constexpr size_t kMaxPieces = 64;
        // A bounded share a call, so that a sender waiting for the link's lock waits little.
        for (size_t handed = 0; !link.out.empty() && handed < kMaxFlushBytes;) {
            iovec pieces[kMaxPieces];
            size_t count = 0;
            size_t skip = link.outSent;
            for (auto it = link.out.begin(); it != link.out.end() && count + 2 <= kMaxPieces; ++it) {
                if (skip < 4) pieces[count++] = {it->length.data() + skip, 4 - skip};
                const size_t bodySkip = skip > 4 ? skip - 4 : 0;
                if (bodySkip < it->body.size()) pieces[count++] = {it->body.data() + bodySkip, it->body.size() - bodySkip};
                skip = 0;
            }
            msghdr message{};
            message.msg_iov = pieces;
            message.msg_iovlen = count;
            const ssize_t w = ::sendmsg(link.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (w <= 0) return false;
            link.lastProgress = Clock::now();
            link.outBytes -= static_cast<size_t>(w);
            handed += static_cast<size_t>(w);
            for (size_t taken = static_cast<size_t>(w); taken > 0;) {
                const size_t left = 4 + link.out.front().body.size() - link.outSent;
                if (taken < left) {
                    link.outSent += taken;
                    break;
                }
                taken -= left;
                link.out.pop_front();
                link.outSent = 0;
            }
        }
        return true;
    }

    // Queues one whole frame and sends what the socket takes at once; never waits. False (and
    // the connection marked broken, for the socket thread to end) when a send failed or the
    // queue would outgrow its bound. Any thread; `lock` need not be held.
    bool writeFrame(Link& link, std::vector<uint8_t> body) {
        std::lock_guard<std::mutex> guard(link.sendLock);
        if (link.broken.load()) return false;
        // Sealed here, under the lock, so that the frames go out in the order of their counters.
        if (link.sendSeal.keyed()) body = link.sendSeal.seal(body.data(), body.size());
        const bool waiting = !link.out.empty();
        if (link.outBytes + 4 + body.size() > kMaxOutgoingBytes) {
            link.broken.store(true);
            wake();
            return false;
        }
        Link::OutFrame frame;
        const uint32_t n = static_cast<uint32_t>(body.size());
        for (size_t i = 0; i < 4; ++i) frame.length[i] = static_cast<uint8_t>(n >> (8 * i));
        frame.body = std::move(body);
        link.outBytes += 4 + frame.body.size();
        link.out.push_back(std::move(frame));
        // Behind waiting output the frame only queues: the socket thread sends it when the socket
        // has room, and the kernel's work for a peer that does not keep up stays off this thread.
        if (waiting) return true;
        link.lastProgress = Clock::now();
        if (!flushLocked(link)) {
            link.broken.store(true);
            wake();
            return false;
        }
        if (!link.out.empty()) wake();
        return true;
    }

    static bool outputWaiting(Link& link) {
        std::lock_guard<std::mutex> guard(link.sendLock);
        return !link.out.empty();
    }

    std::shared_ptr<Link> joinedLink(uint64_t remote) const {
        for (const auto& l : links) {
            if (l->phase == Link::Phase::Joined && l->remote == remote && remote != 0) return l;
        }
        return nullptr;
    }

    bool sessionInUse(const Link& l) const {
        return (l.sessionOpen || l.sessionRequested) && !l.remoteClosed;
    }

    // The packets of `remote` that wait to be read, dropped: its session is over.
    void dropIncomingFrom(uint64_t remote) {
        for (auto it = incoming.begin(); it != incoming.end();) {
            if (it->remote == remote) {
                incomingBytes -= it->bytes.size();
                it = incoming.erase(it);
            } else {
                ++it;
            }
        }
    }

    void removeLink(const std::shared_ptr<Link>& link) {
        ::shutdown(link->fd, SHUT_RDWR);
        std::erase(links, link);
    }

    void closeOwnedLobby() {
        if (listenFd >= 0) ::close(listenFd);
        listenFd = -1;
        if (ownedLobby != 0) {
            if (ownedType == kLobbyPublic) changeRegistry(config.registry, ownedLobby, ownedSecret, false);
            // An old invitation joins no later lobby: each has a secret of its own.
            secrets.erase(ownedLobby);
            lobbyOwners.erase(ownedLobby);
        }
        ownedLobby = 0;
    }

    // The remote is no longer a member: its lobby goes on without it. Once the two have a peer
    // session, leaving the lobby is the hand-over to the game, not a departure, and raises nothing
    // (a lost connection raises the session's failure instead).
    void memberGone(Link& l, int32_t change) {
        if (!l.inLobby) return;
        l.inLobby = false;
        const bool handedOver = sessionInUse(l);
        const uint64_t lobby = l.lobby;
        const uint64_t remote = l.remote;
        if (l.ownerSide) {
            if (ownedLobby == lobby && ownedType == kLobbyPublic) changeRegistry(config.registry, lobby, ownedSecret, true);
        } else {
            // The owner left: the member is the lobby's owner now, as the lobby outlives its creator.
            auto it = lobbyOwners.find(lobby);
            if (it != lobbyOwners.end()) it->second = config.userId;
        }
        if (handedOver) return;
        postLobby([lobby, remote, change](ILobbyEvents& e) { e.onChatUpdate(lobby, remote, remote, change); });
    }

    // The connection ended: every state that lived on it goes, with the events the other side's
    // going raises.
    void linkLost(const std::shared_ptr<Link>& link) {
        Link& l = *link;
        if (l.phase == Link::Phase::Connecting || l.phase == Link::Phase::AwaitChallenge ||
            l.phase == Link::Phase::AwaitWelcome) {
            const uint64_t lobby = l.lobby;
            postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterError); });
        } else if (l.phase == Link::Phase::Joined) {
            memberGone(l, kMemberDisconnected);
            if (sessionInUse(l)) {
                const uint64_t remote = l.remote;
                lostSessions.insert(remote);
                postSession([remote](ISessionEvents& e) { e.onSessionConnectFail(remote, kSessionErrorTimeout); });
            }
        }
        removeLink(link);
    }

    // Ends the connection once neither the lobby nor a session needs it.
    void dropIfUnused(const std::shared_ptr<Link>& link) {
        if (!link->inLobby && !sessionInUse(*link)) removeLink(link);
    }

    // ---- Frames ----
    // The owner's end of a join: the joiner says who it is and brings its nonce; it is sent the
    // owner's nonce to answer. Nothing of the lobby or the game goes to it before the answer.
    void onJoin(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
        Link& l = *link;
        std::string name;
        size_t used = 0;
        auto refuse = [&](int32_t response) {
            writeFrame(l, {kRefuse, static_cast<uint8_t>(response)});
            removeLink(link);
        };
        // Another version of the program: whatever follows its version may be laid out otherwise,
        // so nothing more is read. The refusal frame is one every version reads.
        if (n >= 4 + 1 && std::memcmp(p, kMagic, 4) == 0 && p[4] != kProtocolVersion) {
            Sim68k::logMessage("lobby %llu: a player was refused: %s (its protocol %u, this program's %u)",
                               static_cast<unsigned long long>(ownedLobby), kDifferentVersionText,
                               static_cast<unsigned>(p[4]), static_cast<unsigned>(kProtocolVersion));
            return refuse(kEnterDifferentVersion);
        }
        if (n < kJoinFixed || std::memcmp(p, kMagic, 4) != 0 || !getName(p + kJoinFixed, n - kJoinFixed, name, used) ||
            kJoinFixed + used != n) {
            rejected.fetch_add(1);
            removeLink(link);
            return;
        }
        const uint64_t lobby = getU64(p + 5);
        const uint64_t user = getU64(p + 13);
        if (lobby != ownedLobby || ownedLobby == 0) return refuse(kEnterDoesntExist);
        if (!isValidSteamId(user) || user == config.userId) return refuse(kEnterError);
        l.lobby = lobby;
        l.remote = user;
        l.remoteName = name;
        l.secret = ownedSecret;
        std::memcpy(l.joinerNonce.data(), p + 21, kJoinNonceBytes);
        l.ownerNonce = newJoinNonce();
        l.phase = Link::Phase::AwaitProof;
        l.deadline = Clock::now() + std::chrono::milliseconds(config.joinStepMilliseconds);
        std::vector<uint8_t> challenge{kChallenge};
        challenge.insert(challenge.end(), l.ownerNonce.begin(), l.ownerNonce.end());
        if (!writeFrame(l, std::move(challenge))) removeLink(link);
    }

    // The joiner's answer: only one that knows the lobby's secret is let in.
    void onProof(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
        Link& l = *link;
        auto refuse = [&](int32_t response) {
            writeFrame(l, {kRefuse, static_cast<uint8_t>(response)});
            removeLink(link);
        };
        if (n != kJoinProofBytes || !sameProof(p, joinProof(l.secret, l.joinerNonce, l.ownerNonce, l.remote))) {
            rejected.fetch_add(1);
            Sim68k::logMessage("lobby %llu: a join without the lobby's secret was refused",
                               static_cast<unsigned long long>(l.lobby));
            return refuse(kEnterNotAllowed);
        }
        if (l.lobby != ownedLobby || ownedLobby == 0) return refuse(kEnterDoesntExist);
        for (const auto& other : links) {
            if (other->ownerSide && other->inLobby) return refuse(kEnterFull);
        }
        {
            std::lock_guard<std::mutex> send(l.sendLock);
            keySession(l.secret, l.joinerNonce, l.ownerNonce, l.remote, true, l.sendSeal, l.receiveSeal);
        }
        l.phase = Link::Phase::Joined;
        lostSessions.erase(l.remote);
        l.ownerSide = true;
        l.inLobby = true;
        l.lastHeard = l.lastBeat = Clock::now();
        std::vector<uint8_t> welcome{kWelcome};
        putU64(welcome, config.userId);
        putName(welcome, config.userName);
        if (!writeFrame(l, welcome)) return;
        const uint64_t lobby = l.lobby;
        const uint64_t user = l.remote;
        if (ownedType == kLobbyPublic) changeRegistry(config.registry, lobby, ownedSecret, false);  // full now
        postLobby([lobby, user](ILobbyEvents& e) { e.onChatUpdate(lobby, user, user, kMemberEntered); });
    }

    // The joiner's end: the owner's nonce, answered with the proof; from here on both seal.
    void onChallenge(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
        Link& l = *link;
        if (n != kJoinNonceBytes) return linkLost(link);
        std::memcpy(l.ownerNonce.data(), p, kJoinNonceBytes);
        const JoinProof proof = joinProof(l.secret, l.joinerNonce, l.ownerNonce, config.userId);
        std::vector<uint8_t> answer{kProof};
        answer.insert(answer.end(), proof.begin(), proof.end());
        if (!writeFrame(l, std::move(answer))) return linkLost(link);
        {
            std::lock_guard<std::mutex> send(l.sendLock);
            keySession(l.secret, l.joinerNonce, l.ownerNonce, config.userId, false, l.sendSeal, l.receiveSeal);
        }
        l.phase = Link::Phase::AwaitWelcome;
    }

    void onWelcome(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
        Link& l = *link;
        std::string name;
        size_t used = 0;
        if (n < 8 || !getName(p + 8, n - 8, name, used) || 8 + used != n || !isValidSteamId(getU64(p))) {
            return linkLost(link);
        }
        l.phase = Link::Phase::Joined;
        l.remote = getU64(p);
        lostSessions.erase(l.remote);
        l.remoteName = name;
        l.inLobby = true;
        l.lastHeard = l.lastBeat = Clock::now();
        lobbyOwners[l.lobby] = l.remote;
        const uint64_t lobby = l.lobby;
        postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterSuccess); });
    }

    void onData(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
        Link& l = *link;
        std::vector<uint8_t> packet(p, p + n);
        if (l.sessionOpen) {
            incomingBytes += packet.size();
            incoming.push_back({l.remote, std::move(packet)});
            return;
        }
        if (l.held.size() < kMaxHeldPackets) l.held.push_back(std::move(packet));
        if (!l.sessionRequested) {
            l.sessionRequested = true;
            l.remoteClosed = false;
            const uint64_t remote = l.remote;
            postSession([remote](ISessionEvents& e) { e.onSessionRequest(remote); });
        }
    }

    // A refusal from the owner, in the clear; false when the frame is none.
    bool onRefusal(const std::shared_ptr<Link>& link, uint8_t kind, const uint8_t* p, size_t n) {
        if (kind != kRefuse || n != 1) return false;
        const uint64_t lobby = link->lobby;
        const bool known = (p[0] >= kEnterDoesntExist && p[0] <= kEnterError) || p[0] == kEnterDifferentVersion;
        const int32_t response = known ? p[0] : kEnterError;
        if (response == kEnterDifferentVersion) {
            Sim68k::logMessage("cannot join lobby %llu: %s", static_cast<unsigned long long>(lobby),
                               kDifferentVersionText);
        } else if (response == kEnterNotAllowed) {
            Sim68k::logMessage("cannot join lobby %llu: its owner did not take the invitation's secret (an "
                               "invitation is good for one game only)",
                               static_cast<unsigned long long>(lobby));
        }
        postLobby([lobby, response](ILobbyEvents& e) { e.onLobbyEnter(lobby, response); });
        removeLink(link);
        return true;
    }

    // One whole frame of `link` as it came; false when the connection ended.
    bool onFrame(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
        Link& l = *link;
        switch (l.phase) {
            case Link::Phase::AwaitJoin:
                if (p[0] != kJoin) {
                    rejected.fetch_add(1);
                    removeLink(link);
                    return false;
                }
                onJoin(link, p + 1, n - 1);
                return l.phase == Link::Phase::AwaitProof;
            case Link::Phase::AwaitProof:
                if (p[0] != kProof) {
                    rejected.fetch_add(1);
                    removeLink(link);
                    return false;
                }
                onProof(link, p + 1, n - 1);
                return l.phase == Link::Phase::Joined;
            case Link::Phase::AwaitChallenge:
                if (onRefusal(link, p[0], p + 1, n - 1)) return false;
                if (p[0] != kChallenge) break;
                onChallenge(link, p + 1, n - 1);
                return l.phase == Link::Phase::AwaitWelcome;
            case Link::Phase::AwaitWelcome:
                if (onRefusal(link, p[0], p + 1, n - 1)) return false;
                return onSealedFrame(link, p, n);
            case Link::Phase::Joined:
                return onSealedFrame(link, p, n);
            case Link::Phase::Connecting:
                break;
        }
        linkLost(link);
        return false;
    }

    // A sealed frame: one that does not open (changed on the way, sent twice, out of order, or
    // sealed with another key) ends the connection as a lost one.
    bool onSealedFrame(const std::shared_ptr<Link>& link, const uint8_t* sealed, size_t size) {
        Link& l = *link;
        if (!l.receiveSeal.open(sealed, size, opened) || opened.empty()) {
            rejected.fetch_add(1);
            Sim68k::logMessage("lobby %llu: a frame from the other player did not open: the connection is ended",
                               static_cast<unsigned long long>(l.lobby));
            linkLost(link);
            return false;
        }
        const uint8_t kind = opened[0];
        const uint8_t* p = opened.data() + 1;
        const size_t n = opened.size() - 1;
        if (l.phase == Link::Phase::AwaitWelcome) {
            if (kind != kWelcome) {
                linkLost(link);
                return false;
            }
            onWelcome(link, p, n);
            return l.phase == Link::Phase::Joined;
        }
        if (kind == kData && n > 0) {
            onData(link, p, n);
            return true;
        }
        if (kind == kBeat && n == 0) return true;
        if (kind == kLeave && n == 0) {
            memberGone(l, kMemberLeft);
            if (!sessionInUse(l)) {
                removeLink(link);
                return false;
            }
            return true;
        }
        if (kind == kClose && n == 0) {
            l.remoteClosed = true;
            l.sessionRequested = false;
            l.held.clear();
            if (!l.inLobby) {
                removeLink(link);
                return false;
            }
            return true;
        }
        rejected.fetch_add(1);
        linkLost(link);
        return false;
    }

    // Reads what arrived; false when the connection ended.
    bool readLink(const std::shared_ptr<Link>& link) {
        Link& l = *link;
        uint8_t chunk[65536];
        const ssize_t r = ::recv(l.fd, chunk, sizeof chunk, 0);
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        if (r <= 0) {
            if (l.phase == Link::Phase::AwaitJoin || l.phase == Link::Phase::AwaitProof) {
                removeLink(link);  // gone before it was let in: nobody heard of it
            } else {
                linkLost(link);
            }
            return false;
        }
        l.lastHeard = Clock::now();
        l.in.insert(l.in.end(), chunk, chunk + r);
        size_t at = 0;
        while (l.in.size() - at >= 4) {
            const uint32_t n = static_cast<uint32_t>(l.in[at]) | static_cast<uint32_t>(l.in[at + 1]) << 8 |
                               static_cast<uint32_t>(l.in[at + 2]) << 16 | static_cast<uint32_t>(l.in[at + 3]) << 24;
            if (n == 0 || n > kMaxFrame) {
                // No frame of the protocol is this long: the stream cannot be followed further.
                rejected.fetch_add(1);
                linkLost(link);
                return false;
            }
            if (l.in.size() - at - 4 < n) break;
            if (!onFrame(link, l.in.data() + at + 4, n)) return false;
            at += 4 + n;
        }
        l.in.erase(l.in.begin(), l.in.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    void connected(const std::shared_ptr<Link>& link) {
        Link& l = *link;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(l.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return linkLost(link);
        l.joinerNonce = newJoinNonce();
        std::vector<uint8_t> join{kJoin, kMagic[0], kMagic[1], kMagic[2], kMagic[3], kProtocolVersion};
        putU64(join, l.lobby);
        putU64(join, config.userId);
        join.insert(join.end(), l.joinerNonce.begin(), l.joinerNonce.end());
        putName(join, config.userName);
        l.phase = Link::Phase::AwaitChallenge;
        if (!writeFrame(l, join)) linkLost(link);
    }

    void acceptConnections() {
        for (int i = 0; i < 8; ++i) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            const size_t unjoined = static_cast<size_t>(std::count_if(links.begin(), links.end(), [](const auto& l) {
                return l->phase == Link::Phase::AwaitJoin || l->phase == Link::Phase::AwaitProof;
            }));
            if (unjoined >= kMaxUnjoined) {
                ::close(fd);
                continue;
            }
            setSocketOptions(fd);
            auto link = std::make_shared<Link>(fd);
            link->phase = Link::Phase::AwaitJoin;
            link->lobby = ownedLobby;
            link->deadline = Clock::now() + std::chrono::milliseconds(config.joinStepMilliseconds);
            links.push_back(std::move(link));
        }
    }

    int beatMilliseconds() const { return std::max(1, config.silenceMilliseconds / 6); }

    // What time alone ends or keeps up, for a link the poll did not end: a join that took too
    // long, output stuck, a joined peer gone silent, a heartbeat due. `lock` held.
    void keepTime(const std::shared_ptr<Link>& link, Clock::time_point now, bool reading) {
        Link& l = *link;
        if (l.phase != Link::Phase::Joined) {
            if (now < l.deadline) return;
            // A step of the join not taken in time: the one who did not take it is dropped, and
            // the way is free for the next.
            if (l.phase == Link::Phase::AwaitJoin || l.phase == Link::Phase::AwaitProof) return removeLink(link);
            return linkLost(link);
        }
        {
            std::lock_guard<std::mutex> guard(l.sendLock);
            if (!l.out.empty() &&
                now - l.lastProgress >= std::chrono::milliseconds(config.sendTimeoutMilliseconds)) {
                l.broken.store(true);
            }
        }
        // While reading waits for the game to take its packets, silence says nothing.
        if (!reading) l.lastHeard = now;
        if (l.broken.load() || now - l.lastHeard >= std::chrono::milliseconds(config.silenceMilliseconds)) {
            return linkLost(link);
        }
        if (now - l.lastBeat >= std::chrono::milliseconds(beatMilliseconds())) {
            l.lastBeat = now;
            writeFrame(l, {kBeat});
        }
    }

    void run() {
        std::vector<pollfd> fds;
        std::vector<std::shared_ptr<Link>> polled;
        std::vector<bool> flushing;  // polled for room for its output (not for its connection)
        int polledListen = -1;
        while (!stop.load()) {
            fds.clear();
            polled.clear();
            flushing.clear();
            int timeout = std::min(kMaxPollMilliseconds, beatMilliseconds());
            {
                std::lock_guard<std::mutex> guard(lock);
                fds.push_back({wakeFd, POLLIN, 0});
                polledListen = listenFd;
                if (listenFd >= 0) fds.push_back({listenFd, POLLIN, 0});
                const auto now = Clock::now();
                for (const auto& l : links) {
                    short events = 0;
                    if (l->phase == Link::Phase::Connecting) {
                        events = POLLOUT;
                    } else {
                        if (l->phase != Link::Phase::Joined || incomingBytes < kMaxQueuedBytes) events = POLLIN;
                        if (outputWaiting(*l)) events |= POLLOUT;
                    }
                    fds.push_back({l->fd, events, 0});
                    polled.push_back(l);
                    flushing.push_back(l->phase != Link::Phase::Connecting && (events & POLLOUT) != 0);
                    if (l->phase != Link::Phase::Joined) {
                        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(l->deadline - now).count();
                        timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, timeout));
                    }
                }
            }
            const int ready = ::poll(fds.data(), fds.size(), timeout);
            if (ready < 0 && errno != EINTR) break;
            // Output goes out before `lock` is taken: a sender never waits for the kernel's work.
            const size_t first = polledListen >= 0 ? 2 : 1;
            for (size_t i = 0; i < polled.size(); ++i) {
                if (!flushing[i] || (fds[first + i].revents & POLLOUT) == 0) continue;
                std::lock_guard<std::mutex> send(polled[i]->sendLock);
                if (!flushLocked(*polled[i])) polled[i]->broken.store(true);
            }
            std::lock_guard<std::mutex> guard(lock);
            size_t at = 0;
            if (fds[at++].revents != 0) {
                uint64_t count = 0;
                [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
            }
            if (polledListen >= 0) {
                if (fds[at].revents != 0 && listenFd == polledListen) acceptConnections();
                ++at;
            }
            const auto now = Clock::now();
            for (size_t i = 0; i < polled.size(); ++i) {
                const auto& link = polled[i];
                const short revents = fds[at + i].revents;
                if (std::find(links.begin(), links.end(), link) == links.end()) continue;  // gone meanwhile
                if (link->broken.load()) {
                    linkLost(link);
                    continue;
                }
                if (link->phase == Link::Phase::Connecting) {
                    if (revents != 0) {
                        connected(link);
                        continue;
                    }
                } else if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !readLink(link)) {
                    continue;
                }
                keepTime(link, now, (fds[at + i].events & POLLIN) != 0);
            }
            // A send that failed on another thread ends its connection even while nothing arrives.
            for (size_t i = links.size(); i-- > 0;) {
                if (i < links.size() && links[i]->broken.load()) linkLost(links[i]);
            }
        }
    }

    // Gives the output still waiting a short while to go out before the connections close.
    void flushBeforeClosing() {
        const auto end = Clock::now() + std::chrono::milliseconds(500);
        for (const auto& l : links) {
            for (;;) {
                {
                    std::lock_guard<std::mutex> guard(l->sendLock);
                    if (l->broken.load() || !flushLocked(*l) || l->out.empty()) break;
                }
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
                if (left <= 0) return;
                pollfd p{l->fd, POLLOUT, 0};
                ::poll(&p, 1, static_cast<int>(left));
            }
        }
    }
};

LocalNetwork::LocalNetwork(NetworkConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
    Impl& d = *impl_;
    if (d.config.address == 0) d.config.address = chooseAddress();
    if (d.config.port == 0) d.config.port = firstLobbyPort();
    if (d.config.userId == 0) d.config.userId = randomUserId();
    if (d.config.userName.empty()) d.config.userName = "Player";
    if (d.config.userName.size() > kMaxName) d.config.userName.resize(kMaxName);
    d.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    d.thread = std::thread([&d] {
        nameThisThread("local network");
        d.run();
    });
}

LocalNetwork::~LocalNetwork() {
    Impl& d = *impl_;
    d.stop.store(true);
    d.wake();
    d.thread.join();
    std::lock_guard<std::mutex> guard(d.lock);
    for (const auto& l : d.links) {
        if (l->phase == Link::Phase::Joined) {
            if (l->inLobby) d.writeFrame(*l, {kLeave});
            if (l->sessionOpen && !l->remoteClosed) d.writeFrame(*l, {kClose});
        }
    }
    d.flushBeforeClosing();
    for (const auto& l : d.links) ::shutdown(l->fd, SHUT_RDWR);
    d.links.clear();
    d.closeOwnedLobby();
    if (d.wakeFd >= 0) ::close(d.wakeFd);
}

uint64_t LocalNetwork::userId() const { return impl_->config.userId; }
const std::string& LocalNetwork::userName() const { return impl_->config.userName; }
uint32_t LocalNetwork::address() const { return impl_->config.address; }
uint64_t LocalNetwork::rejectedFrames() const { return impl_->rejected.load(); }

void LocalNetwork::setLobbyEvents(ILobbyEvents* events) { impl_->lobbyEvents = events; }
void LocalNetwork::setSessionEvents(ISessionEvents* events) { impl_->sessionEvents = events; }

void LocalNetwork::requestLobbyList() {
    Impl& d = *impl_;
    std::vector<uint64_t> found;
    std::vector<LobbySecret> secrets;
    if (!d.config.registry.empty()) {
        std::filesystem::path lockPath = d.config.registry;
        lockPath += ".lock";
        FileLock lock(lockPath);
        for (const RegistryEntry& e : readRegistry(d.config.registry)) {
            if (!processAlive(e.pid)) continue;
            found.push_back(e.lobby);
            secrets.push_back(e.secret);
        }
    }
    std::lock_guard<std::mutex> guard(d.lock);
    for (size_t i = 0; i < found.size(); ++i) d.secrets[found[i]] = secrets[i];
    std::erase_if(found, [&](uint64_t lobby) { return lobby == d.ownedLobby; });
    d.matchList = found;
    const auto count = static_cast<int32_t>(found.size());
    d.postLobby([count](ILobbyEvents& e) { e.onMatchList(count); });
}

uint64_t LocalNetwork::getLobbyByIndex(int32_t index) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    if (index < 0 || static_cast<size_t>(index) >= impl_->matchList.size()) return 0;
    return impl_->matchList[static_cast<size_t>(index)];
}

void LocalNetwork::createLobby(int32_t type, int32_t) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    d.closeOwnedLobby();
    uint16_t port = 0;
    bool limitReached = false;
    const int fd = listenOnLobbyPort(d.config.port, port, limitReached);
    if (fd < 0) {
        const int32_t result = limitReached ? kResultLimitExceeded : kResultNoConnection;
        d.postLobby([result](ILobbyEvents& e) { e.onLobbyCreated(result, 0); });
        return;
    }
    d.listenFd = fd;
    d.ownedLobby = makeLobbyId(d.config.address, port);
    d.ownedType = type;
    d.ownedSecret = newLobbySecret();
    d.secrets[d.ownedLobby] = d.ownedSecret;
    d.lobbyOwners[d.ownedLobby] = d.config.userId;
    if (type == kLobbyPublic && !changeRegistry(d.config.registry, d.ownedLobby, d.ownedSecret, true)) {
        // Nobody could find a public lobby that is not listed: it is not created.
        d.closeOwnedLobby();
        d.postLobby([](ILobbyEvents& e) { e.onLobbyCreated(kResultFail, 0); });
        return;
    }
    const uint64_t lobby = d.ownedLobby;
    d.postLobby([lobby](ILobbyEvents& e) {
        e.onLobbyCreated(kResultOK, lobby);
        e.onLobbyEnter(lobby, kEnterSuccess);
    });
    d.wake();
}

void LocalNetwork::joinLobby(uint64_t lobby) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    if (lobby == d.ownedLobby && lobby != 0) {
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterSuccess); });
        return;
    }
    if (!lobbyEndpoint(lobby, ipv4, port)) {
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterDoesntExist); });
        return;
    }
    const auto known = d.secrets.find(lobby);
    if (known == d.secrets.end()) {
        // Without the secret the owner would only refuse: nothing is sent.
        Sim68k::logMessage("cannot join lobby %llu: its secret is not known (it comes with the invitation)",
                           static_cast<unsigned long long>(lobby));
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterNotAllowed); });
        return;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in to = endpoint(ipv4, port);
    if (fd < 0 || (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        if (fd >= 0) ::close(fd);
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterError); });
        return;
    }
    setSocketOptions(fd);
    auto link = std::make_shared<Link>(fd);
    link->phase = Link::Phase::Connecting;
    link->lobby = lobby;
    link->secret = known->second;
    link->deadline = Clock::now() + std::chrono::milliseconds(d.config.joinTimeoutMilliseconds);
    d.links.push_back(std::move(link));
    d.wake();
}

void LocalNetwork::leaveLobby(uint64_t lobby) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    if (lobby == 0) return;
    const bool owned = lobby == d.ownedLobby;
    for (size_t i = d.links.size(); i-- > 0;) {
        if (i >= d.links.size()) continue;
        const std::shared_ptr<Link> link = d.links[i];
        if (link->lobby != lobby) continue;
        if (link->phase != Link::Phase::Joined) {
            d.removeLink(link);  // a join under way, or a caller that never said who it is
            continue;
        }
        if (link->inLobby) {
            link->inLobby = false;
            d.writeFrame(*link, {kLeave});
        }
        d.dropIfUnused(link);
    }
    if (owned) d.closeOwnedLobby();
    d.lobbyOwners.erase(lobby);
    d.wake();
}

void LocalNetwork::removeLobbyMember(uint64_t lobby, uint64_t user) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    if (lobby == 0 || lobby != d.ownedLobby) return;
    for (size_t i = d.links.size(); i-- > 0;) {
        if (i >= d.links.size()) continue;
        const std::shared_ptr<Link> link = d.links[i];
        if (!link->ownerSide || link->lobby != lobby || link->remote != user) continue;
        d.dropIncomingFrom(user);
        d.removeLink(link);
        if (d.ownedType == kLobbyPublic) changeRegistry(d.config.registry, lobby, d.ownedSecret, true);  // open again
    }
    d.wake();
}

uint64_t LocalNetwork::getLobbyOwner(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    auto it = impl_->lobbyOwners.find(lobby);
    return it == impl_->lobbyOwners.end() ? 0 : it->second;
}

std::string LocalNetwork::personaName(uint64_t user) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    if (user == impl_->config.userId) return impl_->config.userName;
    for (const auto& l : impl_->links) {
        if (l->remote == user && l->phase == Link::Phase::Joined) return l->remoteName;
    }
    return {};
}

std::string LocalNetwork::invitationText(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto known = impl_->secrets.find(lobby);
    return known == impl_->secrets.end() ? std::string() : online::invitationText(lobby, known->second);
}

void LocalNetwork::rememberInvitation(uint64_t lobby, const LobbySecret& secret) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->secrets[lobby] = secret;
}

void LocalNetwork::activateInviteDialog(uint64_t lobby) {
    const std::string invitation = invitationText(lobby);
    const std::string line = "+connect_lobby " + invitation;
    std::printf("To invite a friend, start the game on their machine with: %s\n", line.c_str());
    std::fflush(stdout);
    InviteDialog dialog;
    {
        std::lock_guard<std::mutex> guard(inviteLock);
        dialog = inviteDialog;
    }
    if (dialog) dialog(lobby, invitation, line);
}

void LocalNetwork::raiseJoinRequest(uint64_t lobby, uint64_t friendId) {
    impl_->postLobby([lobby, friendId](ILobbyEvents& e) { e.onJoinRequested(lobby, friendId); });
}

bool LocalNetwork::sendP2PPacket(uint64_t remote, const void* data, size_t size) {
    Impl& d = *impl_;
    if (data == nullptr || size == 0 || size > kMaxPeerPacket) return false;
    std::shared_ptr<Link> link;
    {
        std::lock_guard<std::mutex> guard(d.lock);
        link = d.joinedLink(remote);
        if (!link || link->broken.load()) return false;
        link->sessionOpen = true;
        link->remoteClosed = false;
        if (!link->held.empty()) {
            for (auto& packet : link->held) {
                d.incomingBytes += packet.size();
                d.incoming.push_back({remote, std::move(packet)});
            }
            link->held.clear();
        }
    }
    std::vector<uint8_t> body(1 + size);
    body[0] = kData;
    std::memcpy(body.data() + 1, data, size);
    return d.writeFrame(*link, std::move(body));
}

bool LocalNetwork::isP2PPacketAvailable(uint32_t& size) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    if (impl_->incoming.empty()) return false;
    size = static_cast<uint32_t>(impl_->incoming.front().bytes.size());
    return true;
}

bool LocalNetwork::readP2PPacket(void* buffer, size_t capacity, uint32_t& size, uint64_t& remote) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    if (d.incoming.empty()) return false;
    Incoming packet = std::move(d.incoming.front());
    d.incoming.pop_front();
    const bool wasFull = d.incomingBytes >= kMaxQueuedBytes;
    d.incomingBytes -= packet.bytes.size();
    if (wasFull && d.incomingBytes < kMaxQueuedBytes) d.wake();
    if (buffer == nullptr || packet.bytes.size() > capacity) return false;
    std::memcpy(buffer, packet.bytes.data(), packet.bytes.size());
    size = static_cast<uint32_t>(packet.bytes.size());
    remote = packet.remote;
    return true;
}

bool LocalNetwork::acceptP2PSessionWithUser(uint64_t remote) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    const auto link = d.joinedLink(remote);
    if (!link) return false;
    link->sessionOpen = true;
    for (auto& packet : link->held) {
        d.incomingBytes += packet.size();
        d.incoming.push_back({remote, std::move(packet)});
    }
    link->held.clear();
    return true;
}

bool LocalNetwork::closeP2PSessionWithUser(uint64_t remote) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    const auto link = d.joinedLink(remote);
    if (!link) return false;
    if (link->sessionOpen && !link->remoteClosed) d.writeFrame(*link, {kClose});
    link->sessionOpen = false;
    link->sessionRequested = false;
    link->remoteClosed = true;  // this side is done with it too
    link->held.clear();
    d.dropIncomingFrom(remote);
    d.dropIfUnused(link);
    d.wake();
    return true;
}

bool LocalNetwork::sessionRequestPending(uint64_t remote) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto link = impl_->joinedLink(remote);
    return link && link->sessionRequested && !link->sessionOpen;
}

bool LocalNetwork::takeSessionLoss(uint64_t remote) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->lostSessions.erase(remote) > 0;
}

bool LocalNetwork::getP2PSessionState(uint64_t remote, bool& active) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto link = impl_->joinedLink(remote);
    if (!link) return false;
    active = !link->broken.load() && !link->remoteClosed;
    return true;
}

}  // namespace online
