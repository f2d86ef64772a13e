/*
 * Sends database calls as HTTP requests through the page's fetch, one at a time from a queue. Each
 * call becomes a request with three callbacks that share its task source. The request goes to the
 * page under a number, and the page hands the answer back under the same number, first asking for
 * a buffer and then reporting the end. A map from numbers to clients routes these calls, and a
 * number no longer in it is ignored, so an answer cannot reach a client that has closed. When a
 * request ends, the next one is sent before the finished call's task is completed.
 */
#include "db/FetchDatabase.h"

#include <emscripten.h>

#include <unordered_map>
#include <utility>

// Sends one request with the page's fetch, bounded by an AbortController: the answer must come whole within
// timeoutMs and hold at most maxBytes. Redirects are not followed (the tree lives at the address given), no
// cookies go along; a write carries the device's signature (auth, empty for none) in its Authorization header. The end
// calls upbounce_fetch_buffer for room for the answer's bytes (or the failure's text), then upbounce_fetch_done with
// the status and how it ended (0 answered, 1 failed, 2 too large, 3 timed out). A request aborted by the client ends
// without a call.
EM_JS(void, UpbounceFetchStart,
      (int id, const char* method, const char* url, const char* body, const char* auth, double timeoutMs,
       double maxBytes),
      {
          const requests = Module.upbounceFetches || (Module.upbounceFetches = new Map());
          const controller = new AbortController();
          const entry = {controller : controller, ended : false, timedOut : false};
          requests.set(id, entry);
          const timer = setTimeout(
              function() {
                  // Set before the abort, so that the rejection the abort causes is reported as a
                  // timeout (3) and not as a plain failure (1).
                  entry.timedOut = true;
                  controller.abort();
              },
              timeoutMs);
          const end = function(status, how, bytes) {
              // The first outcome counts; whatever a request still reports after it is dropped.
              if (entry.ended) return;
              entry.ended = true;
              clearTimeout(timer);
              // UpbounceFetchAbort removes the entry of a closing client, and then nothing is
              // reported. Comparing the entry, not just the number, also covers a number that has
              // been given out again.
              if (requests.get(id) != entry) return;
              requests.delete(id);
              const at = Module._upbounce_fetch_buffer(id, bytes.length);
              // A null address means no client waits for this number. HEAPU8 is looked up after
              // the buffer call because an allocation there may grow the memory and replace the
              // view.
              if (at) HEAPU8.set(bytes, at);
              Module._upbounce_fetch_done(id, status, how);
          };
          const fail = function(how, text) {
              if (how == 1 && entry.timedOut) how = 3;
              end(0, how, new TextEncoder().encode(text));
          };
          const init = {
              method : UTF8ToString(method),
              signal : controller.signal,
              redirect : "manual",
              credentials : "omit",
              cache : "no-store"
          };
          const text = UTF8ToString(body);
          const headers = {};
          if (text.length > 0) {
              // An empty body is left out altogether, since fetch rejects a GET that carries one.
              init.body = text;
              headers["Content-Type"] = "application/json";
          }
          const signature = UTF8ToString(auth);
          if (signature.length > 0) headers["Authorization"] = signature;
          init.headers = headers;
          fetch(UTF8ToString(url), init)
              .then(function(response) {
                  // With redirect set to "manual", a redirect shows only as this response type,
                  // its status and target hidden from the page.
                  if (response.type == "opaqueredirect") {
                      return fail(1, "the server answered with a redirect, which is not followed");
                  }
                  // Refuses an answer by its announced length before any of it is read. A missing
                  // header counts as 0 and one that is not a number compares false, so for both
                  // the running total below decides.
                  const length = Number(response.headers.get("Content-Length") || "0");
                  if (length > maxBytes) {
                      controller.abort();
                      return fail(2, "");
                  }
                  if (!response.body) return end(response.status, 0, new Uint8Array(0));
                  const reader = response.body.getReader();
                  const chunks = [];
                  let total = 0;
                  const pump = function() {
                      return reader.read().then(function(part) {
                          if (part.done) {
                              const bytes = new Uint8Array(total);
                              let offset = 0;
                              for (const chunk of chunks) {
                                  bytes.set(chunk, offset);
                                  offset += chunk.length;
                              }
                              return end(response.status, 0, bytes);
                          }
                          total += part.value.length;
                          // An answer of exactly maxBytes passes. The chunk that crosses the limit
                          // is not kept, so the chunks held never exceed it.
                          if (total > maxBytes) {
                              controller.abort();
                              return fail(2, "");
                          }
                          chunks.push(part.value);
                          return pump();
                      });
                  };
                  return pump();
              })
              .catch(function(error) { fail(1, String(error && error.message ? error.message : error)); });
      });

// Ends a request without a call back (the client is closing).
EM_JS(void, UpbounceFetchAbort, (int id), {
    const requests = Module.upbounceFetches;
    const entry = requests && requests.get(id);
    if (!entry) return;
    requests.delete(id);
    entry.controller.abort();
});

namespace engine::db {

namespace {

// The clients with a request in flight, by the page's number of it; the page has one thread, this one.
std::unordered_map<int, FetchDatabase*>& InFlight() {
    static std::unordered_map<int, FetchDatabase*> clients;
    return clients;
}

int NextRequestId() {
    static int last = 0;
    // Starts again at 1 after the largest int, which avoids signed overflow and leaves 0 unused.
    last = last == 2147483647 ? 1 : last + 1;
    return last;
}

}  // namespace

FetchDatabase::FetchDatabase(std::string_view baseUrl, FetchOptions options)
    : urlError_(), url_(DbUrl::Parse(baseUrl, urlError_)), options_(options) {}

FetchDatabase::~FetchDatabase() {
    CloseGate();
    // Both are emptied into locals first, so a handler run by a cancellation finds nothing in
    // flight or queued here.
    std::optional<Call> inFlight = std::exchange(inFlight_, std::nullopt);
    std::deque<Call> queued = std::exchange(queue_, {});
    if (inFlight) {
        // Unregistered before the abort, so no callback from the page can find this object any
        // more.
        InFlight().erase(inFlightId_);
        UpbounceFetchAbort(inFlightId_);
        inFlight->cancelled();
    }
    for (Call& call : queued) call.cancelled();
}

DbTask<DbAvailability> FetchDatabase::CheckAvailability() {
    DbTaskSource<DbAvailability> source;
    source.Succeed(url_ ? DbAvailability{DbStatus::Available, {}}
                        : DbAvailability{DbStatus::UnavailableInvalid, "invalid database address: " + urlError_});
    return source.Task();
}

template <class T, class Read>
DbTask<T> FetchDatabase::Enqueue(RestRequest request, Read read) {
    // Shared because std::function needs copyable callbacks and three of them complete the same
    // task; only one of the three is called for a given call.
    auto source = std::make_shared<DbTaskSource<T>>();
    Call call;
    call.request = std::move(request);
    call.answered = [source, read = std::move(read)](const RestAnswer& answer) {
        try {
            // read runs inside the try, so an answer it rejects by throwing becomes a failed task.
            source->Succeed(read(answer));
        } catch (const std::exception& error) {
            source->Fail(error.what());
        }
    };
    call.failed = [source](std::string why) { source->Fail(std::move(why)); };
    call.cancelled = [source] { source->Cancel(); };
    queue_.push_back(std::move(call));
    SendNext();
    return source->Task();
}

void FetchDatabase::SendNext() {
    // Called after each enqueue and after each end, so it must do nothing while a request is out.
    // That is what keeps requests in the order of the calls.
    if (inFlight_ || queue_.empty()) return;
    inFlight_ = std::move(queue_.front());
    queue_.pop_front();
    inFlightId_ = NextRequestId();
    InFlight()[inFlightId_] = this;
    answer_.clear();
    const RestRequest& request = inFlight_->request;
    const std::string url = url_->Origin() + request.target;
    const std::string signature = RestProtocol::Authorization(request, options_.deviceSecret).value_or("");
    // The pointers need to last only for this call, as the script copies each string before it
    // returns. An empty signature sends no Authorization header.
    UpbounceFetchStart(inFlightId_, request.method.c_str(), url.c_str(), request.body.c_str(), signature.c_str(),
                       static_cast<double>(options_.timeout.count()), static_cast<double>(options_.maxAnswerBytes));
}

char* FetchDatabase::AnswerBuffer(int id, std::size_t size) {
    const auto it = InFlight().find(id);
    if (it == InFlight().end()) return nullptr;
    std::string& buffer = it->second->answer_;
    // The page fills this buffer right after the call. The address holds until answer_ changes
    // again, which End does when it takes the text.
    buffer.assign(size, '\0');
    return buffer.data();
}

void FetchDatabase::Finish(int id, int status, Outcome outcome) {
    const auto it = InFlight().find(id);
    if (it == InFlight().end()) return;
    FetchDatabase* client = it->second;
    // Erased before End runs, because End may register this client's next request and its handlers
    // may destroy the client.
    InFlight().erase(it);
    client->End(status, outcome);
}

void FetchDatabase::End(int status, Outcome outcome) {
    // The call, its slot and the answer text are taken out before SendNext, which does nothing
    // while inFlight_ is set and clears answer_ for the next request.
    Call call = std::move(*inFlight_);
    inFlight_.reset();
    RestAnswer answer{status, std::exchange(answer_, {})};
    // The next request goes out first: a task's handlers may close this client.
    SendNext();
    // call is a local, so its callback outlives a client that a handler destroys. Members are read
    // only to build an argument, before the callback starts.
    switch (outcome) {
        case Outcome::Answered:
            return call.answered(answer);
        case Outcome::TooLarge:
            return call.failed(RestProtocol::TooLargeText(call.request, options_.maxAnswerBytes));
        case Outcome::TimedOut:
            return call.failed(call.request.where + " failed: no whole answer within " +
                               std::to_string(options_.timeout.count()) + " ms");
        case Outcome::Failed:
            // After a failure on the way, the body holds the page's error text instead of an
            // answer.
            return call.failed(call.request.where + " failed: " + RestProtocol::Excerpt(answer.body));
    }
}

DbTask<DbUnit> FetchDatabase::DoSet(const DbPath& path, DbJson value) {
    if (!url_) return DbTaskSource<DbUnit>::Failed("invalid database address: " + urlError_);
    RestRequest request = RestProtocol::Set(*url_, path, value);
    // The lambda keeps its own copy of the request, since the answer is read in a later callback
    // when this function has long returned.
    return Enqueue<DbUnit>(request, [request](const RestAnswer& answer) {
        RestProtocol::ReadWritten(request, answer);
        return DbUnit{};
    });
}

DbTask<std::string> FetchDatabase::DoPush(const DbPath& path, DbJson value) {
    if (!url_) return DbTaskSource<std::string>::Failed("invalid database address: " + urlError_);
    RestRequest request = RestProtocol::Push(*url_, path, value);
    return Enqueue<std::string>(
        request, [request](const RestAnswer& answer) { return RestProtocol::ReadPushKey(request, answer); });
}

DbTask<DbUnit> FetchDatabase::DoUpdate(const DbPath& base, std::vector<PathValue> values) {
    if (!url_) return DbTaskSource<DbUnit>::Failed("invalid database address: " + urlError_);
    std::optional<RestRequest> request = RestProtocol::Update(*url_, base, values);
    // With no request to send, the update has succeeded at once and never enters the queue.
    if (!request) {
        DbTaskSource<DbUnit> nothing;
        nothing.Succeed(DbUnit{});
        return nothing.Task();
    }
    return Enqueue<DbUnit>(*request, [request = *request](const RestAnswer& answer) {
        RestProtocol::ReadWritten(request, answer);
        return DbUnit{};
    });
}

DbTask<DataSnapshot> FetchDatabase::DoGet(const DbPath& path, std::optional<DbQuerySpec> query) {
    if (!url_) return DbTaskSource<DataSnapshot>::Failed("invalid database address: " + urlError_);
    RestRequest request = RestProtocol::Get(*url_, path, query);
    return Enqueue<DataSnapshot>(request, [request, path, query](const RestAnswer& answer) {
        return RestProtocol::ReadSnapshot(request, answer, path, query);
    });
}

}  // namespace engine::db

extern "C" {

// EMSCRIPTEN_KEEPALIVE keeps the function in the build under the name the script calls. A negative
// size is taken as 0.
EMSCRIPTEN_KEEPALIVE char* upbounce_fetch_buffer(int id, int size) {
    return engine::db::FetchDatabase::AnswerBuffer(id, size > 0 ? static_cast<std::size_t>(size) : 0);
}

EMSCRIPTEN_KEEPALIVE void upbounce_fetch_done(int id, int status, int how) {
    using Outcome = engine::db::FetchDatabase::Outcome;
    // Any number other than 0, 2 and 3 counts as a failure.
    const Outcome outcome = how == 0   ? Outcome::Answered
                            : how == 2 ? Outcome::TooLarge
                            : how == 3 ? Outcome::TimedOut
                                       : Outcome::Failed;
    engine::db::FetchDatabase::Finish(id, status, outcome);
}

}  // extern "C"
