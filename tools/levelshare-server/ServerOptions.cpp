/*
 * Turns the command line into a ServerOptions value and masks passwords in store names before they
 * are printed. Parsing starts from the struct's defaults, walks the arguments once and stops at
 * the first bad one, leaving the reason in error for main to print above the usage text. The
 * functions share no mutable state.
 */
#include "tools/levelshare-server/ServerOptions.h"

#include <charconv>
#include <set>

#include "tools/levelshare-server/CorsPolicy.h"

namespace levelshare {

namespace {

// The end check refuses trailing characters, so "80x" fails although from_chars reads 80. A number
// outside low..high has already been stored in out when false is returned, so callers must drop
// the result, as ParseServerOptions does.
bool ParseNumber(const std::string& text, int low, int high, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

// The defaults quoted here are typed by hand, not read from ServerOptions, so change both
// together.
std::string ServerUsage() {
    return "usage: levelshare-server [--port N] [--store FILE|URL] [--bind ADDR] [--connections N] [--web DIR]\n"
           "                         [--allow-origin ORIGIN]... [--port-file FILE]\n"
           "  --port N              port to serve on (default 8080; 0 picks a free one)\n"
           "  --store FILE|URL      a SQLite file (default levelshare.sqlite) or postgresql://user@host/db\n"
           "                        (put a password in PGPASSWORD or ~/.pgpass rather than in the URL)\n"
           "  --bind ADDR           address to listen on (default 127.0.0.1, loopback only; 0.0.0.0 serves all)\n"
           "  --connections N       PostgreSQL connections of this process (default 4)\n"
           "  --web DIR             also serve the browser build in DIR (e.g. build/web) on the same origin:\n"
           "                        targets ending in .json are the API, any other path a file of DIR (/ is\n"
           "                        index.html), sent br- or gzip-compressed when NAME.br or NAME.gz lies beside\n"
           "                        it. DIR (at most 256 MB) is read at start-up: after rebuilding it, restart\n"
           "                        the server or send it SIGHUP to read it again\n"
           "  --allow-origin ORIGIN let pages of ORIGIN (exactly scheme://host[:port], e.g.\n"
           "                        https://play.example) call the API from a browser (CORS); repeatable.\n"
           "                        Pages served by --web need none\n"
           "  --port-file FILE      once listening, write the port taken (a number and a newline) to FILE\n"
           "  --help                this text\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
    // An option listed here also needs a branch in the loop below; without one its value is
    // accepted and ignored.
    static const std::set<std::string, std::less<>> kValued = {
        "--port", "--store", "--bind", "--connections", "--web", "--allow-origin", "--port-file"};
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later still yields an error instead of
            // the help.
            options.help = true;
            continue;
        }
        if (!kValued.contains(arg)) {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        // Refusing empty values keeps an empty web or portFile meaning "not given".
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--port" && !ParseNumber(value, 0, 65535, options.port)) {
            error = "--port needs a number from 0 to 65535, not '" + value + "'";
            return std::nullopt;
        }
        if (arg == "--connections" && !ParseNumber(value, 1, 64, options.connections)) {
            error = "--connections needs a number from 1 to 64, not '" + value + "'";
            return std::nullopt;
        }
        if (arg == "--allow-origin") {
            if (auto problem = CorsPolicy::Problem(value)) {
                error = "--allow-origin '" + value + "': " + *problem;
                return std::nullopt;
            }
            options.allowOrigins.push_back(value);
        }
        // A repeated option overwrites its earlier value; only --allow-origin accumulates.
        if (arg == "--store") options.store = value;
        if (arg == "--bind") options.bind = value;
        if (arg == "--web") options.web = value;
        if (arg == "--port-file") options.portFile = value;
    }
    return options;
}

std::string RedactStore(const std::string& store) {
    std::string shown = store;
    const std::size_t scheme = shown.find("://");
    if (scheme != std::string::npos) {
        const std::size_t authorityEnd = std::min(shown.find_first_of("/?", scheme + 3), shown.size());
        // The last '@' up to the end of the authority is taken, so a password that itself contains
        // '@' is masked whole.
        const std::size_t at = shown.rfind('@', authorityEnd);
        if (at != std::string::npos && at > scheme) {
            const std::size_t colon = shown.find(':', scheme + 3);
            if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // Runs on plain file names too. Searching from at + 1 moves past each match, so the loop ends.
    for (std::size_t at = shown.find("password="); at != std::string::npos; at = shown.find("password=", at + 1)) {
        const std::size_t end = std::min(shown.find_first_of("& ", at), shown.size());
        shown.replace(at + 9, end - at - 9, "***");
    }
    return shown;
}

}  // namespace levelshare
