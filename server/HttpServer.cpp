#include "server/HttpServer.h"

#include <sched.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace levelshare {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Header blocks past this size are refused: no request the game makes comes near it.
constexpr std::uint32_t kHeaderBytes = 16 * 1024;
constexpr std::size_t kFirstReadBytes = 4096;
// A listen queue deep enough for a burst of new connections, which the kernel caps at its own bound.
constexpr int kListenBacklog = 4096;
// Accepting stops for a moment when the process runs out of file descriptors, instead of spinning.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// How long a closing connection's unread bytes are dropped before it is cut.
constexpr auto kLingerTime = std::chrono::seconds(2);

std::string AddressText(const tcp::endpoint& endpoint) {
    net::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

std::string_view View(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

bool Bodiless(const HttpRequest& request, int status) {
    return request.method == "HEAD" || status == 204 || status == 304 || status < 200;
}

}  // namespace

class HttpServer::Impl {
public:
    Impl(HttpHandlers handlers, HttpLimits limits)
        : handlers_(std::move(handlers)),
          limits_(limits),
          contexts_(MakeContexts()),
          acceptor_(*contexts_.front()),
          pause_(*contexts_.front()),
          workers_(std::max<std::size_t>(limits.workers, 1)) {}

    // One event loop per core the process may run on (taskset and container limits included), each on a thread
    // of its own: connections are dealt out to them in turn and never share a loop's locks.
    static std::vector<std::unique_ptr<net::io_context>> MakeContexts() {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
        std::vector<std::unique_ptr<net::io_context>> contexts;
        for (int i = 0; i < std::max(count, 2); ++i) contexts.push_back(std::make_unique<net::io_context>(1));
        return contexts;
    }

    int Bind(const std::string& address, int port, std::string* why) {
        boost::system::error_code ec;
        const auto ip = net::ip::make_address(address, ec);
        const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
        if (!ec) acceptor_.open(endpoint.protocol(), ec);
        // SO_REUSEADDR only lets a restart bind past connections in TIME_WAIT; a port another socket listens on
        // stays refused.
        if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acceptor_.bind(endpoint, ec);
        if (!ec) acceptor_.listen(kListenBacklog, ec);
        if (ec) {
            if (why) *why = ec == net::error::address_in_use ? "address in use" : ec.message();
            boost::system::error_code ignored;
            acceptor_.close(ignored);
            return -1;
        }
        return acceptor_.local_endpoint().port();
    }

    bool Serve() {
        if (!acceptor_.is_open()) return false;
        Accept();
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < contexts_.size(); ++i) {
            threads.emplace_back([this, i] {
                // Kept running while it has no connection yet.
                auto busy = net::make_work_guard(*contexts_[i]);
                contexts_[i]->run();
            });
        }
        contexts_.front()->run();
        for (std::thread& thread : threads) thread.join();
        return true;
    }

    void Stop() {
        workers_.stop();
        workers_.join();
        for (const auto& context : contexts_) context->stop();
    }

private:
    class Connection;

    void Accept();

    // Counts a connection of address; whether it is within the limit.
    bool Open(const std::string& address) {
        std::lock_guard lock(countsMutex_);
        return ++counts_[address] <= limits_.connectionsPerAddress;
    }

    void Close(const std::string& address) {
        std::lock_guard lock(countsMutex_);
        if (auto it = counts_.find(address); it != counts_.end() && --it->second == 0) counts_.erase(it);
    }

    // Declared first so they outlive the connections that the context and the workers destroy.
    std::mutex countsMutex_;
    std::map<std::string, std::size_t> counts_;
    HttpHandlers handlers_;
    HttpLimits limits_;
    std::vector<std::unique_ptr<net::io_context>> contexts_;
    std::size_t nextContext_ = 0;
    tcp::acceptor acceptor_;
    net::steady_timer pause_;
    net::thread_pool workers_;
};

// One client's connection: requests are read and answered in turn, each read waiting without a thread.
class HttpServer::Impl::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Impl& server, tcp::socket socket, std::string address)
        : server_(server), stream_(std::move(socket)), address_(std::move(address)) {
        withinLimit_ = server_.Open(address_);
    }
    ~Connection() { server_.Close(address_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start() {
        if (!withinLimit_) {
            request_.remoteAddress = address_;
            Refuse(429, "too many connections from this address");
            response_.SetHeader("Retry-After", "10");
            return Send();
        }
        WaitForRequest();
    }

private:
    // Between requests a connection may stay silent for the idle time; a request's deadline starts at its first
    // byte, so a client that trickles its headers is cut off however steadily it sends.
    void WaitForRequest() {
        if (buffer_.size() > 0) return ReadHeader();
        stream_.expires_after(server_.limits_.idleTimeout);
        stream_.async_read_some(buffer_.prepare(kFirstReadBytes),
                                [self = shared_from_this()](boost::system::error_code ec, std::size_t read) {
                                    if (ec) return self->Shut();
                                    self->buffer_.commit(read);
                                    self->ReadHeader();
                                });
    }

    void ReadHeader() {
        parser_.emplace();
        parser_->header_limit(kHeaderBytes);
        parser_->body_limit(server_.limits_.bodyBytes);
        request_ = HttpRequest();
        request_.remoteAddress = address_;
        stream_.expires_after(server_.limits_.requestDeadline);
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](boost::system::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(boost::system::error_code ec) {
        if (ec) return Failed(ec);
        const auto& message = parser_->get();
        const std::string_view encoding = View(message[http::field::content_encoding]);
        if (!encoding.empty() && !SameHeaderName(encoding, "identity")) {
            CopyHead();
            Refuse(415, "compressed request bodies are not accepted; send the body as it is");
            return Send();
        }
        if (SameHeaderName(View(message[http::field::expect]), "100-continue")) {
            continue_ = "HTTP/1.1 100 Continue\r\n\r\n";
            return net::async_write(stream_, net::buffer(continue_),
                                    [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                                        if (ec) return self->Shut();
                                        self->ReadBody();
                                    });
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                             if (ec) return self->Failed(ec);
                             self->OnRequest();
                         });
    }

    // A request that could not be read: a refusal when the client may still be listening, else the end.
    void Failed(boost::system::error_code ec) {
        if (ec == http::error::end_of_stream || ec == net::error::eof || ec == net::error::connection_reset ||
            ec == net::error::operation_aborted) {
            return Shut();
        }
        if (parser_->is_header_done()) CopyHead();
        if (ec == boost::beast::error::timeout) {
            Refuse(408, "the request did not arrive in time");
        } else if (ec == http::error::body_limit) {
            Refuse(413, "the request body is too large");
        } else if (ec == http::error::header_limit) {
            Refuse(431, "the request's header fields are too large");
        } else {
            Refuse(400, "malformed request: " + ec.message());
        }
        Send();
    }

    void CopyHead() {
        const auto& message = parser_->get();
        request_.method = std::string(View(message.method_string()));
        request_.target = std::string(View(message.target()));
        request_.path = PercentDecoded(std::string_view(request_.target).substr(0, request_.target.find('?')), false);
        for (const auto& field : message) request_.headers.emplace_back(View(field.name_string()), View(field.value()));
    }

    void OnRequest() {
        CopyHead();
        auto& message = parser_->get();
        request_.body = std::move(message.body());
        keepAlive_ = message.keep_alive();
        version_ = message.version();
        started_ = Clock::now();
        if (server_.handlers_.quick && server_.handlers_.quick(request_, response_)) return Send();
        net::post(server_.workers_, [self = shared_from_this()] {
            self->server_.handlers_.answer(self->request_, self->response_);
            net::post(self->stream_.get_executor(), [self] { self->Send(); });
        });
    }

    void Refuse(int status, const std::string& why) {
        keepAlive_ = false;
        started_ = Clock::now();
        response_ = HttpResponse();
        server_.handlers_.refused(request_, status, why, response_);
    }

    void Send() {
        const bool bodiless = Bodiless(request_, response_.status);
        head_ = "HTTP/1.1 " + std::to_string(response_.status) + " " +
                std::string(http::obsolete_reason(static_cast<http::status>(response_.status))) + "\r\n";
        for (const auto& [name, value] : response_.headers) {
            if (SameHeaderName(name, "Content-Length") || SameHeaderName(name, "Connection")) continue;
            head_ += name + ": " + value + "\r\n";
        }
        // A HEAD answer announces the length of the body it leaves out; a 204 and a 304 announce none.
        if (response_.status != 204 && response_.status != 304) {
            head_ += "Content-Length: " + std::to_string(response_.Body().size()) + "\r\n";
        }
        if (!keepAlive_) {
            head_ += "Connection: close\r\n";
        } else if (version_ == 10) {
            head_ += "Connection: keep-alive\r\n";
        }
        head_ += "\r\n";
        const std::string_view body = bodiless ? std::string_view() : response_.Body();
        const std::vector<net::const_buffer> buffers{net::buffer(head_), net::buffer(body.data(), body.size())};
        stream_.expires_after(server_.limits_.requestDeadline);
        net::async_write(
            stream_, buffers, [self = shared_from_this(), body](boost::system::error_code ec, std::size_t) {
                if (self->server_.handlers_.sent) {
                    const auto micros =
                        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - self->started_).count();
                    self->server_.handlers_.sent(self->request_, self->response_, ec ? 0 : body.size(), micros);
                }
                if (ec) return self->Shut();
                if (!self->keepAlive_) return self->Linger();
                self->response_ = HttpResponse();
                self->WaitForRequest();
            });
    }

    // Ends a connection whose client may still be sending (a body refused unread): the answer is followed by the
    // end of the stream, and what comes in meanwhile is read and dropped for a moment, so that the client reads the
    // answer instead of a reset.
    void Linger() {
        boost::system::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(kLingerTime);
        Drain();
    }

    void Drain() {
        stream_.async_read_some(net::buffer(drain_),
                                [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                                    if (ec) return self->stream_.close();
                                    self->Drain();
                                });
    }

    void Shut() {
        boost::system::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    Impl& server_;
    boost::beast::tcp_stream stream_;
    std::string address_;
    bool withinLimit_ = false;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpRequest request_;
    HttpResponse response_;
    std::string head_;
    std::string continue_;
    std::array<char, 4096> drain_{};
    bool keepAlive_ = false;
    unsigned version_ = 11;
    Clock::time_point started_ = Clock::now();
};

void HttpServer::Impl::Accept() {
    // Accepting runs on the first loop alone, so nextContext_ needs no lock.
    net::io_context& context = *contexts_[nextContext_++ % contexts_.size()];
    acceptor_.async_accept(context, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
        if (ec) {
            pause_.expires_after(kAcceptPause);
            pause_.async_wait([this](boost::system::error_code) { Accept(); });
            return;
        }
        socket.set_option(tcp::no_delay(true), ec);
        const auto peer = socket.remote_endpoint(ec);
        if (!ec) std::make_shared<Connection>(*this, std::move(socket), AddressText(peer))->Start();
        Accept();
    });
}

HttpServer::HttpServer(HttpHandlers handlers, HttpLimits limits)
    : impl_(std::make_unique<Impl>(std::move(handlers), limits)) {}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Bind(const std::string& address, int port, std::string* why) {
    return impl_->Bind(address, port, why);
}

bool HttpServer::Serve() {
    return impl_->Serve();
}

void HttpServer::Stop() {
    impl_->Stop();
}

}  // namespace levelshare
