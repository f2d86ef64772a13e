#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/HttpMessage.h"

namespace levelshare {

/// How an HttpServer bounds what clients may cost it.
struct HttpLimits {
    /// A whole request (its headers and its body) must arrive within this time from its first byte.
    std::chrono::milliseconds requestDeadline{10'000};
    /// A kept-alive connection that sends nothing for this long is closed.
    std::chrono::milliseconds idleTimeout{60'000};
    /// Connections one address may hold open at once; more are answered 429 and closed.
    std::size_t connectionsPerAddress = 256;
    /// Bodies larger than this are not read: the connection gets 400 and is closed.
    std::size_t bodyBytes = 4u << 20;
    /// Threads that run answers which may block (the store's reads and writes).
    std::size_t workers = 8;
};

/// What an HttpServer asks of the program it serves. quick answers what needs no waiting (a cached answer, a
/// file) on the network thread and returns false for anything else, which answer then handles on a worker.
/// refused shapes the server's own refusals (a malformed request, a body too large) from a status and a reason.
struct HttpHandlers {
    std::function<bool(const HttpRequest&, HttpResponse&)> quick;
    std::function<void(const HttpRequest&, HttpResponse&)> answer;
    std::function<void(const HttpRequest&, int status, const std::string& why, HttpResponse&)> refused;
    /// Told about every answer sent: the request, the answer, and microseconds from its headers to its answer.
    std::function<void(const HttpRequest&, const HttpResponse&, std::size_t bytesSent, long long micros)> sent;
};

/// An event-driven HTTP/1.1 server: connections wait on the network threads without holding one, so idle and slow
/// clients cost memory, not threads. Each request must arrive whole before its deadline; compressed request bodies
/// are refused, never inflated. The listening port is exclusive (no SO_REUSEPORT).
class HttpServer {
public:
    HttpServer(HttpHandlers handlers, HttpLimits limits);
    /// Stops serving first.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds to address and port (0: a free one) and listens; the port, or -1 with the reason in why.
    [[nodiscard]] int Bind(const std::string& address, int port, std::string* why = nullptr);
    /// Serves on the calling thread (and threads of its own) until Stop; false when not bound.
    bool Serve();
    /// Stops serving, from any thread; answers being made on workers finish, connections close.
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace levelshare
