#include "service/service_link.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "paths/root_directory.h"
#include "service/requests.h"
#include "service/session.h"
#include "service/socket_frames.h"

namespace platform::service {
namespace {

std::atomic<bool> hostsEngine = false;

// The connections of this process to the service of one root. Idle ones wait for the next
// call; `all` also counts those in use, so that a forked child can close every one: the child
// must not speak for its parent, whose user it may no longer be.
struct Connections {
    std::mutex mutex;
    std::filesystem::path socketPath;
    std::vector<Descriptor> idle;
    std::set<int> all;
};

Connections& TheConnections() {
    static Connections* connections = [] {
        pthread_atfork([] { TheConnections().mutex.lock(); },
                       [] { TheConnections().mutex.unlock(); },
                       [] {
                           Connections& inherited = TheConnections();
                           for (Descriptor& idle : inherited.idle)
                               (void)idle.Release();
                           inherited.idle.clear();
                           for (const int fd : inherited.all)
                               close(fd);
                           inherited.all.clear();
                           inherited.mutex.unlock();
                       });
        return new Connections;
    }();
    return *connections;
}

// The root as this process watches it: a descriptor of its folder, whose owner and mode one
// fstat shows, kept while the same root is set and its folder is not removed.
struct WatchedRoot {
    std::mutex mutex;
    unsigned version = 0;
    Descriptor folder;
};

WatchedRoot& TheWatchedRoot() {
    static WatchedRoot* watched = [] {
        pthread_atfork([] { TheWatchedRoot().mutex.lock(); },
                       [] { TheWatchedRoot().mutex.unlock(); },
                       [] { TheWatchedRoot().mutex.unlock(); });
        return new WatchedRoot;
    }();
    return *watched;
}

// The root folder's status; false with errno when it cannot be read.
bool RootStatus(struct stat& status) {
    WatchedRoot& root = TheWatchedRoot();
    std::lock_guard lock(root.mutex);
    if (root.folder && root.version == RootDirectoryVersion() &&
        fstat(root.folder.get(), &status) == 0 && status.st_nlink > 0) {
        return true;
    }
    root.version = RootDirectoryVersion();
    root.folder.Reset();
    root.folder = Descriptor(open(RootDirectory().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return root.folder && fstat(root.folder.get(), &status) == 0;
}

std::string RootDescription(const std::filesystem::path& root) {
    struct stat status {};
    if (stat(root.c_str(), &status) != 0)
        return "the root " + root.string();
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", status.st_mode & 07777);
    return "the root " + root.string() + " (owner uid " + std::to_string(status.st_uid) +
           ", mode " + mode + ") is not private to this user, so only its spooler service";
}

void ReportUnavailable(const std::string& why) {
    const std::string line = "spooler: " + RootDescription(RootDirectory()) +
                             " may run the engine, and none answers at " +
                             ServiceSocketPath().string() + ": " + why +
                             " (start spoolsvc for this root)\n";
    OutputDebugStringW(Utf8ToUtf16(line).c_str());
}

// A connection to the service's socket; none, with the reason, when it cannot be made.
Descriptor ConnectTo(const std::filesystem::path& socketPath, std::string& failure) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.native().size() >= sizeof address.sun_path) {
        failure = "the root's path is too long for a socket";
        return Descriptor();
    }
    std::strcpy(address.sun_path, socketPath.c_str());
    Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd || connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        failure = std::strerror(errno);
        return Descriptor();
    }
    return fd;
}

Descriptor Connect(const std::filesystem::path& socketPath) {
    std::string failure;
    Descriptor fd = ConnectTo(socketPath, failure);
    if (!fd)
        ReportUnavailable(failure);
    return fd;
}

// An idle connection to the root's service, or a new one; none when the service cannot be
// reached.
Descriptor TakeConnection(bool fresh) {
    Connections& connections = TheConnections();
    const std::filesystem::path socketPath = ServiceSocketPath();
    {
        std::lock_guard lock(connections.mutex);
        if (connections.socketPath != socketPath) {
            for (Descriptor& idle : connections.idle)
                connections.all.erase(idle.get());
            connections.idle.clear();
            connections.socketPath = socketPath;
        }
        if (!fresh && !connections.idle.empty()) {
            Descriptor connection = std::move(connections.idle.back());
            connections.idle.pop_back();
            return connection;
        }
    }
    Descriptor connection = Connect(socketPath);
    if (connection) {
        std::lock_guard lock(connections.mutex);
        connections.all.insert(connection.get());
    }
    return connection;
}

void GiveBack(Descriptor connection, bool usable) {
    Connections& connections = TheConnections();
    std::lock_guard lock(connections.mutex);
    if (usable && connections.socketPath == ServiceSocketPath()) {
        connections.idle.push_back(std::move(connection));
        return;
    }
    connections.all.erase(connection.get());
}

Reply StatusOnly(DWORD status) {
    MessageWriter reply;
    reply.Put(status);
    return Reply(reply.Bytes(), {});
}

// Sends the request to the service and waits for the reply. A pooled connection that the
// service has closed in between (it restarted) fails at sending: the request goes once more on
// a fresh connection. A failure after sending is the call's failure, never repeated.
Reply CallService(MessageWriter& message) {
    for (const bool fresh : {false, true}) {
        Descriptor connection = TakeConnection(fresh);
        if (!connection)
            return StatusOnly(RPC_S_SERVER_UNAVAILABLE);
        if (!SendMessage(connection.get(), message.Bytes(), message.Descriptors())) {
            GiveBack(std::move(connection), false);
            continue;
        }
        std::vector<BYTE> bytes;
        std::vector<Descriptor> descriptors;
        const bool received = ReceiveMessage(connection.get(), bytes, descriptors);
        GiveBack(std::move(connection), received);
        if (!received)
            return StatusOnly(RPC_S_CALL_FAILED);
        return Reply(std::move(bytes), std::move(descriptors));
    }
    return StatusOnly(RPC_S_SERVER_UNAVAILABLE);
}

}  // namespace

std::filesystem::path ServiceSocketPath() {
    return RootDirectory() / "spoolsvc.socket";
}

bool ServiceAnswers() {
    std::string failure;
    return static_cast<bool>(ConnectTo(ServiceSocketPath(), failure));
}

void HostEngineInThisProcess() {
    hostsEngine = true;
}

bool HostsEngine() {
    return hostsEngine;
}

bool EngineRunsInThisProcess() {
    if (hostsEngine)
        return true;
    struct stat root {};
    if (!RootStatus(root))
        return errno == ENOENT;
    return root.st_uid == EffectiveUserOfThisProcess() && (root.st_mode & 077) == 0;
}

Reply Call(uint32_t request, MessageWriter arguments) {
    MessageWriter message;
    message.Put(request);
    message.Append(std::move(arguments));
    if (!EngineRunsInThisProcess())
        return CallService(message);
    MessageWriter reply =
        Serve(Session::OfThisProcess(), message.Bytes(), std::move(message.Descriptors()));
    return Reply(reply.Bytes(), std::move(reply.Descriptors()));
}

}  // namespace platform::service
