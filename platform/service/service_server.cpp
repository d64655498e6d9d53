#include "service/service_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "base/descriptor.h"
#include "base/process_thread.h"
#include "service/requests.h"
#include "service/service_link.h"
#include "service/socket_frames.h"

namespace platform::service {
namespace {

// Enough for any program; more from one user would only tie the service's threads up.
constexpr int kMaxConnectionsPerUser = 64;

using ClientKey = std::tuple<pid_t, uid_t, gid_t>;

struct ClientSession {
    std::shared_ptr<Session> session;
    int connections = 0;
};

struct Connection {
    Descriptor socket;
    ProcessThread thread;
    bool ended = false;
};

struct Server {
    Descriptor listener;
    int stopEvent = eventfd(0, EFD_CLOEXEC);
    std::mutex mutex;  // guards what follows
    std::map<ClientKey, ClientSession> sessions;
    std::map<uid_t, int> connectionsOfUser;
    std::list<Connection> connections;
    bool stopping = false;
};

Server& TheServer() {
    static Server* server = new Server;
    return *server;
}

std::shared_ptr<Session> JoinSession(const Caller& client) {
    Server& server = TheServer();
    std::lock_guard lock(server.mutex);
    ClientSession& kept = server.sessions[{client.pid, client.uid, client.gid}];
    if (!kept.session)
        kept.session = std::make_shared<Session>(client);
    ++kept.connections;
    ++server.connectionsOfUser[client.uid];
    return kept.session;
}

// The last connection of a client process ends its session: what it left open is closed.
void LeaveSession(const Caller& client) {
    std::shared_ptr<Session> ended;
    {
        Server& server = TheServer();
        std::lock_guard lock(server.mutex);
        --server.connectionsOfUser[client.uid];
        const auto kept = server.sessions.find({client.pid, client.uid, client.gid});
        if (--kept->second.connections == 0) {
            ended = std::move(kept->second.session);
            server.sessions.erase(kept);
        }
    }
}

void ServeConnection(Connection& connection, Caller client) {
    const std::shared_ptr<Session> session = JoinSession(client);
    std::vector<BYTE> request;
    std::vector<Descriptor> descriptors;
    while (ReceiveMessage(connection.socket.get(), request, descriptors)) {
        MessageWriter reply = Serve(*session, request, std::move(descriptors));
        if (!SendMessage(connection.socket.get(), reply.Bytes(), reply.Descriptors()))
            break;
    }
    LeaveSession(client);
    std::lock_guard lock(TheServer().mutex);
    connection.ended = true;
}

// Joins the threads of connections that have ended.
void ForgetEndedConnections() {
    std::list<Connection> ended;
    {
        Server& server = TheServer();
        std::lock_guard lock(server.mutex);
        for (auto it = server.connections.begin(); it != server.connections.end();) {
            const auto next = std::next(it);
            if (it->ended)
                ended.splice(ended.end(), server.connections, it);
            it = next;
        }
    }
}

void Accept() {
    Server& server = TheServer();
    Descriptor socket(accept4(server.listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (!socket || getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return;
    }
    const Caller client{credentials.uid, credentials.gid, credentials.pid};
    std::lock_guard lock(server.mutex);
    if (server.stopping || server.connectionsOfUser[client.uid] >= kMaxConnectionsPerUser)
        return;
    Connection& connection = server.connections.emplace_back();
    connection.socket = std::move(socket);
    connection.thread = ProcessThread(ServeConnection, std::ref(connection), client);
}

}  // namespace

bool ListenOnRoot(std::string& failure) {
    const std::filesystem::path path = ServiceSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) {
        failure = "the socket's path " + path.string() + " is too long";
        return false;
    }
    std::strcpy(address.sun_path, path.c_str());
    unlink(path.c_str());
    Descriptor listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener ||
        bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.c_str(), 0666) != 0 || listen(listener.get(), SOMAXCONN) != 0) {
        failure = "cannot listen on " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    TheServer().listener = std::move(listener);
    return true;
}

void ServeClients(void (*stopEngine)()) {
    Server& server = TheServer();
    for (;;) {
        pollfd events[2] = {{server.listener.get(), POLLIN, 0}, {server.stopEvent, POLLIN, 0}};
        if (poll(events, 2, -1) < 0 && errno != EINTR)
            break;
        if (events[1].revents & POLLIN)
            break;
        if (events[0].revents & POLLIN)
            Accept();
        ForgetEndedConnections();
    }
    std::list<Connection> open;
    {
        std::lock_guard lock(server.mutex);
        server.stopping = true;
        for (Connection& connection : server.connections)
            shutdown(connection.socket.get(), SHUT_RDWR);
        open.swap(server.connections);
    }
    stopEngine();
    open.clear();
    server.listener.Reset();
    unlink(ServiceSocketPath().c_str());
}

void StopServing() {
    const uint64_t stop = 1;
    (void)!write(TheServer().stopEvent, &stop, sizeof stop);
}

}  // namespace platform::service
