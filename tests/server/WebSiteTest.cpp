// The browser build served beside the API (levelshare-server --web): types, compressed copies, revalidation, and
// requests an attacker would send, all over real sockets.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <optional>
#include <set>

#include "server/WebSite.h"
#include "tests/server/TestServers.h"

namespace {

namespace fs = std::filesystem;
using test::RawAnswer;

// Looked for in answers that must not contain it; finding it means that a file outside the build
// was served, whatever the status says.
constexpr const char* kSecret = "TOP-SECRET-OUTSIDE";

// Creates missing parent folders and replaces an existing file, which is how a rebuild is played
// later. The temporary stream is closed at the end of its statement, so the bytes are on disk when
// this returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A browser build in folder/web, with a secret beside it that must never be served.
fs::path MakeBuild(const fs::path& folder) {
    const fs::path web = folder / "web";
    // Every copy has bytes of its own, so a body tells which file was sent. The script has a gzip
    // and a brotli copy, the wasm only a gzip one and the data file none, which covers each choice
    // the server can face.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"index.html", "<!doctype html><title>Upbounce</title>"},
        {"upbounce.js", "JS-PLAIN"},
        {"upbounce.js.gz", "JS-GZIP-COPY"},
        {"upbounce.js.br", "JS-BR"},
        {"upbounce.wasm", "WASM-PLAIN-BYTES"},
        {"upbounce.wasm.gz", "WASM-GZIP"},
        {"upbounce.data", "DATA"},
        {"manifest.webmanifest", R"({"name":"Upbounce"})"},
        {"icon-192.png", "PNG"},
        {"logo.svg", "<svg/>"},
        {"favicon.ico", "ICO"},
        {"style.css", "body{}"},
        {"notes.txt", "notes"},
        {"blob.bin", "BIN"},
        {"empty.txt", ""},
        {"sub/index.html", "SUB-INDEX"},
        {".hidden", "HIDDEN"},
    };
    for (const auto& [name, bytes] : files) WriteFile(web / name, bytes);
    WriteFile(folder / "secret.txt", kSecret);
    // The target of a relative link counts from the folder of the link, so this one points at the
    // secret beside web. The next links the whole outer folder, and the last stays within the
    // build and must keep working.
    fs::create_symlink("../secret.txt", web / "leak.txt");
    fs::create_symlink(folder, web / "outside");
    fs::create_symlink("icon-192.png", web / "favicon.png");
    return web;
}

// Each line in headers has to end with \r\n itself. Without "Connection: close" the server could
// hold the connection open, and RawExchange would sit out its timeout.
std::string Get(const std::string& target, const std::string& headers = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n";
}

class WebSiteTest : public testing::Test {
protected:
    // Members are set up in the order they are declared, and each needs the one before: the
    // folder, the build in it, the site loaded from that build, then the server that gets the
    // site. The store file lies beside web, not in it.
    WebSiteTest()
        : web_(MakeBuild(folder_.Path())),
          site_(LoadedSite(web_)),
          server_(test::FreshStore(test::StoreKind::Sqlite, folder_), site_) {}

    // Static because it runs while the fixture is still being constructed. It uses EXPECT since
    // gtest's ASSERT needs a function returning void.
    static std::shared_ptr<levelshare::WebSite> LoadedSite(const fs::path& web) {
        auto site = std::make_shared<levelshare::WebSite>(web);
        std::string error;
        EXPECT_TRUE(site->Load(error)) << error;
        return site;
    }

    RawAnswer Send(const std::string& request) { return test::RawExchange(server_.Port(), request); }

    test::TempFolder folder_;
    fs::path web_;
    // Shared with the running server, so calling Load on it changes what that server sends.
    std::shared_ptr<levelshare::WebSite> site_;
    test::RunningServer server_;
};

TEST_F(WebSiteTest, ServesEachFileWithItsTypeAndCacheHeaders) {
    struct Case {
        std::string target;
        std::string type;
        std::string body;
    };
    // A query after the path is ignored, a path ending in a slash means the index.html of that
    // folder, and an unknown extension falls back to application/octet-stream.
    const Case cases[] = {
        {"/", "text/html; charset=utf-8", "<!doctype html><title>Upbounce</title>"},
        {"/index.html?ads=offline", "text/html; charset=utf-8", "<!doctype html><title>Upbounce</title>"},
        {"/sub/", "text/html; charset=utf-8", "SUB-INDEX"},
        {"/upbounce.js", "text/javascript", "JS-PLAIN"},
        {"/upbounce.wasm", "application/wasm", "WASM-PLAIN-BYTES"},
        {"/upbounce.data", "application/octet-stream", "DATA"},
        {"/manifest.webmanifest", "application/manifest+json", R"({"name":"Upbounce"})"},
        {"/icon-192.png", "image/png", "PNG"},
        {"/favicon.png", "image/png", "PNG"},  // a link to a file inside the folder
        {"/logo.svg", "image/svg+xml", "<svg/>"},
        {"/favicon.ico", "image/x-icon", "ICO"},
        {"/style.css", "text/css; charset=utf-8", "body{}"},
        {"/notes.txt", "text/plain; charset=utf-8", "notes"},
        {"/empty.txt", "text/plain; charset=utf-8", ""},
        {"/blob.bin", "application/octet-stream", "BIN"},
        {"/upbounce.js.gz", "application/gzip", "JS-GZIP-COPY"},  // asked for by name: just a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Asks for no compression, so the script and the wasm come as they are although compressed
        // copies lie beside them.
        const RawAnswer answer = Send(Get(c.target, "Accept-Encoding: identity\r\n"));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(answer.Header("content-type"), c.type);
        EXPECT_EQ(answer.Header("content-length"), std::to_string(c.body.size()));
        EXPECT_EQ(answer.Header("x-content-type-options"), "nosniff");
        EXPECT_EQ(answer.Header("cache-control"), "no-cache");
        // Header() gives "" for a missing field, so this stands for no content-encoding.
        EXPECT_EQ(answer.Header("content-encoding"), "");
        // An opening quote means a strong tag; a weak one would start with W/.
        EXPECT_TRUE(answer.Header("etag").starts_with("\"")) << answer.Header("etag");
    }
}

TEST_F(WebSiteTest, SendsTheCompressedCopyTheRequestAccepts) {
    struct Case {
        std::string target;
        std::optional<std::string> acceptEncoding;
        std::string encoding;  // "" for the file itself
        std::string body;
    };
    // The highest weight wins, and a coding without one weighs 1: "br;q=0.5, gzip" gives gzip.
    // Equal weights go to brotli, as in "gzip, deflate, br". A coding named outright goes by its
    // own weight and not by that of "*", so "*;q=0, gzip" still gives gzip. Plain wins when
    // identity weighs more than gzip, as in "gzip;q=0.5, identity".
    const Case cases[] = {
        {"/upbounce.js", std::nullopt, "", "JS-PLAIN"},
        {"/upbounce.js", "", "", "JS-PLAIN"},
        {"/upbounce.js", "gzip", "gzip", "JS-GZIP-COPY"},
        {"/upbounce.js", "gzip, deflate, br", "br", "JS-BR"},
        {"/upbounce.js", "br;q=0.5, gzip", "gzip", "JS-GZIP-COPY"},
        {"/upbounce.js", "GZIP;Q=0.8, BR;q=0.9", "br", "JS-BR"},
        {"/upbounce.js", "br;q=0, gzip;q=0", "", "JS-PLAIN"},
        {"/upbounce.js", "br;q=0.000, gzip;q=0.001", "gzip", "JS-GZIP-COPY"},
        {"/upbounce.js", "identity", "", "JS-PLAIN"},
        {"/upbounce.js", "gzip;q=0.5, identity", "", "JS-PLAIN"},
        {"/upbounce.js", "*", "br", "JS-BR"},
        {"/upbounce.js", "*;q=0, gzip", "gzip", "JS-GZIP-COPY"},
        {"/upbounce.js", "br;q=1.5, gzip;q=0.9", "gzip", "JS-GZIP-COPY"},  // a weight that is not one refuses
        {"/upbounce.js", "br;q=x, gzip", "gzip", "JS-GZIP-COPY"},
        {"/upbounce.js", "identity;q=0, deflate", "", "JS-PLAIN"},  // nothing acceptable: the file itself
        {"/upbounce.js", "  gzip ;  q=0.7  ", "gzip", "JS-GZIP-COPY"},
        {"/upbounce.js", "x-gzip", "gzip", "JS-GZIP-COPY"},
        {"/upbounce.js", "brotli, gzipped", "", "JS-PLAIN"},
        {"/upbounce.wasm", "br, gzip", "gzip", "WASM-GZIP"},  // no .br beside it
        {"/upbounce.wasm", "br", "", "WASM-PLAIN-BYTES"},
        {"/upbounce.data", "br, gzip", "", "DATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " with " + c.acceptEncoding.value_or("no Accept-Encoding"));
        // Tells a request without the header from one whose header is empty; both get the plain
        // file.
        const std::string header = c.acceptEncoding ? "Accept-Encoding: " + *c.acceptEncoding + "\r\n" : "";
        const RawAnswer answer = Send(Get(c.target, header));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(answer.Header("content-encoding"), c.encoding);
        EXPECT_EQ(answer.Header("content-length"), std::to_string(c.body.size()));
        // The type is that of the file asked for, not of the copy sent: the gzip copy of the
        // script is still text/javascript. Asked for by its own name, the same copy is
        // application/gzip.
        EXPECT_EQ(answer.Header("content-type"), levelshare::WebSite::ContentType(c.target));
        // Sent even with the plain file when a compressed copy exists, because a cache must not
        // give one client's copy to another. The data file has no copies, so its answer does not
        // depend on the header.
        EXPECT_EQ(answer.Header("vary"), c.target == "/upbounce.data" ? "" : "Accept-Encoding");
    }
}

TEST_F(WebSiteTest, EachCopyHasItsOwnETagAndAMatchGets304) {
    const std::vector<std::string> encodings = {"identity", "gzip", "br"};
    std::set<std::string> tags;
    for (const std::string& encoding : encodings) {
        SCOPED_TRACE(encoding);
        const std::string accept = "Accept-Encoding: " + encoding + "\r\n";
        const RawAnswer first = Send(Get("/upbounce.js", accept));
        const std::string etag = first.Header("etag");
        ASSERT_FALSE(etag.empty());
        tags.insert(etag);
        // Repeated by a browser after the load: the copy is the same, so only headers come back.
        for (const std::string& ifNoneMatch : {etag, "\"other\", " + etag, "W/" + etag, std::string("*")}) {
            const RawAnswer again = Send(Get("/upbounce.js", accept + "If-None-Match: " + ifNoneMatch + "\r\n"));
            EXPECT_EQ(again.status, 304) << ifNoneMatch;
            EXPECT_EQ(again.body, "");
            EXPECT_EQ(again.Header("etag"), etag);
            EXPECT_EQ(again.Header("cache-control"), "no-cache");
            EXPECT_EQ(again.Header("vary"), "Accept-Encoding");
            // There is no body to measure, and a length of 0 could be taken for that of the file.
            EXPECT_EQ(again.headers.count("content-length"), 0u);
        }
        // Near misses: another tag, the right one short of its last character inside the quotes,
        // and the right one with a character after the closing quote. Comparing only a prefix
        // would let some of them through.
        for (const std::string& stale :
             {std::string("\"other\""), etag.substr(0, etag.size() - 2) + "\"", etag + "x"}) {
            const RawAnswer changed = Send(Get("/upbounce.js", accept + "If-None-Match: " + stale + "\r\n"));
            EXPECT_EQ(changed.status, 200) << stale;
            EXPECT_FALSE(changed.body.empty());
        }
    }
    // The set drops duplicates, so fewer than three entries would mean that two copies have the
    // same tag.
    EXPECT_EQ(tags.size(), encodings.size()) << "two copies share an ETag";
    // The ETag of the compressed copy does not stand for the file itself.
    const std::string gzipTag = Send(Get("/upbounce.js", "Accept-Encoding: gzip\r\n")).Header("etag");
    // This request accepts no compression, so the plain file is chosen. A 304 here would tell the
    // browser that its gzip bytes are the plain file.
    EXPECT_EQ(Send(Get("/upbounce.js", "If-None-Match: " + gzipTag + "\r\n")).status, 200);
}

TEST_F(WebSiteTest, HeadSendsTheHeadersOfTheChosenCopyWithoutTheBody) {
    const RawAnswer head =
        Send("HEAD /upbounce.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    // The length is that of the gzip copy, 12 bytes, although none of them follow.
    EXPECT_EQ(head.Header("content-length"), std::to_string(std::string("JS-GZIP-COPY").size()));
    EXPECT_EQ(head.Header("content-encoding"), "gzip");
    EXPECT_EQ(head.Header("content-type"), "text/javascript");
    // A HEAD and a GET choosing the same copy must agree on its tag, or a browser could not use
    // one to check the other.
    EXPECT_EQ(head.Header("etag"), Send(Get("/upbounce.js", "Accept-Encoding: gzip\r\n")).Header("etag"));
    EXPECT_EQ(head.Header("accept-ranges"), "none");
}

TEST_F(WebSiteTest, FilesGoOutWholeWhateverRangeIsAsked) {
    // The start, an open end, a suffix, two ranges at once, and one starting far past the 16 bytes
    // of the file. Each is ignored, the last one too, which a server honouring ranges would
    // refuse.
    for (const std::string range : {"bytes=0-3", "bytes=4-", "bytes=-2", "bytes=0-1,3-4", "bytes=99999-"}) {
        const RawAnswer answer = Send(Get("/upbounce.wasm", "Range: " + range + "\r\n"));
        EXPECT_EQ(answer.status, 200) << range;
        EXPECT_EQ(answer.body, "WASM-PLAIN-BYTES") << range;
        EXPECT_EQ(answer.headers.count("content-range"), 0u) << range;
    }
}

TEST_F(WebSiteTest, MissingFilesAre404AndOtherMethods405) {
    // A dot file, links that lead out of the build, a folder without its final slash and a
    // compressed copy that does not exist are answered just like a name that was never there, so
    // the answer gives nothing away.
    for (const std::string target : {"/nothing.html", "/.hidden", "/leak.txt", "/outside/secret.txt", "/sub",
                                     "/secret.txt", "/etc/passwd", "/upbounce.data.gz"}) {
        const RawAnswer answer = Send(Get(target));
        EXPECT_EQ(answer.status, 404) << target;
        EXPECT_EQ(answer.body.find(kSecret), std::string::npos) << target;
    }
    // The two bytes of body match the Content-Length, so the request is complete and is refused
    // for its method alone.
    for (const std::string method : {"PUT", "POST", "PATCH", "DELETE", "OPTIONS"}) {
        const RawAnswer answer =
            Send(method + " /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n" + "Connection: close\r\n\r\n{}");
        EXPECT_EQ(answer.status, 405) << method;
        EXPECT_EQ(answer.Header("allow"), "GET, HEAD") << method;
    }
    const std::string index = Send(Get("/")).body;
    EXPECT_EQ(index, "<!doctype html><title>Upbounce</title>") << "a refused write changed the file";
}

// The targets climb with plain, encoded and half-encoded dots, with slashes and backslashes, by
// absolute path and through links. "/%252e%252e/" decodes once to "/%2e%2e/" and must not be
// decoded again. Others carry a NUL, a line break or a broken escape such as "/%2".
TEST_F(WebSiteTest, NoTargetReachesOutsideTheFolder) {
    // As an attacker sends them: straight onto the socket, nothing normalised on the way.
    const std::vector<std::string> targets = {
        "/../secret.txt",
        "/sub/../../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E%2Fsecret.txt",
        "/..%2fsecret.txt",
        "/sub%2f..%2f..%2fsecret.txt",
        "/%252e%252e/secret.txt",
        "/..\\secret.txt",
        "/%5c..%5csecret.txt",
        "/.%2e/secret.txt",
        "/./index.html",
        "//etc/passwd",
        "/%2fetc/passwd",
        "/index.html%00.png",
        "/index.html%0a",
        "/%",
        "/%2",
        "/%zz",
        "http://127.0.0.1/../secret.txt",
        "/outside/secret.txt",
        "/leak.txt",
        "*",
    };
    for (const std::string& target : targets) {
        const RawAnswer answer = Send(Get(target));
        // Either status will do: 400 for a target that is malformed, 404 for one that names
        // nothing served.
        EXPECT_TRUE(answer.status == 400 || answer.status == 404) << target << ": " << answer.status;
        EXPECT_EQ(answer.body.find(kSecret), std::string::npos) << target << " leaked the secret";
    }
    // A last plain request shows that none of the odd targets brought the server down.
    EXPECT_EQ(Send(Get("/")).status, 200) << "the server stopped serving";
}

TEST_F(WebSiteTest, TheApiAnswersBesideTheFiles) {
    httplib::Client client(server_.Url());
    client.set_default_headers({{"Authorization", test::Bearer(1)}});
    const std::string level = test::LevelJson("Beside the game", 5, 7);
    const auto put = client.Put("/custom-levels/a.json", level, "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200) << put->body;
    // The %22 are the double quotes that orderBy needs around the field name.
    const auto query = client.Get("/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->status, 200);
    // The PUT was answered with the level as stored, so the query must return the same text under
    // the key "a".
    EXPECT_EQ(query->body, R"({"a":)" + put->body + "}");
    const auto root = client.Get("/custom-levels/a.json");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // The API's checks stand: a path escaping the tree is refused with its JSON error.
    const RawAnswer escaping = Send(Get("/custom-levels/%2E%2E/x.json"));
    EXPECT_EQ(escaping.status, 400);
    EXPECT_TRUE(escaping.body.starts_with(R"({"error":)")) << escaping.body;
    const auto removed = client.Delete("/custom-levels/a.json");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 405);
    // The refused DELETE has changed nothing: the level still has its name.
    EXPECT_EQ(client.Get("/custom-levels/a/name.json")->body, R"("Beside the game")");
}

// The site holds the build in memory. Load swaps in a new one only when it succeeds, so a
// half-copied folder does not take the running site down.
TEST_F(WebSiteTest, LoadingAgainServesTheNewBuildAndKeepsTheOldOneWhenItFails) {
    const std::string oldTag = Send(Get("/")).Header("etag");
    WriteFile(web_ / "index.html", "REBUILT");
    EXPECT_EQ(Send(Get("/")).body, "<!doctype html><title>Upbounce</title>") << "a request read the folder";
    std::string error;
    ASSERT_TRUE(site_->Load(error)) << error;
    // Sends the tag of the old page: the content has changed, so the answer is the whole new page
    // and not a 304.
    const RawAnswer rebuilt = Send(Get("/", "If-None-Match: " + oldTag + "\r\n"));
    EXPECT_EQ(rebuilt.status, 200);
    EXPECT_EQ(rebuilt.body, "REBUILT");
    EXPECT_NE(rebuilt.Header("etag"), oldTag);

    fs::remove(web_ / "index.html");
    EXPECT_FALSE(site_->Load(error));
    EXPECT_NE(error.find("index.html"), std::string::npos) << error;
    // The failed load left the last good build in place, although its index.html is gone from the
    // disk.
    EXPECT_EQ(Send(Get("/")).body, "REBUILT");
}

TEST(WebFiles, RefusesAFolderThatIsNotABrowserBuild) {
    test::TempFolder folder;
    WriteFile(folder.Path() / "file.txt", "x");
    WriteFile(folder.Path() / "no-index" / "upbounce.js", "x");
    WriteFile(folder.Path() / "big" / "index.html", "x");
    // With the one byte of index.html this makes 2001 bytes, one more than the limit of 2000 used
    // below.
    WriteFile(folder.Path() / "big" / "upbounce.wasm", std::string(2000, 'w'));
    struct Case {
        fs::path dir;
        std::size_t maxBytes;
        std::string reason;
    };
    const Case cases[] = {
        {folder.Path() / "missing", levelshare::WebFiles::kMaxBytes, "does not exist"},
        {folder.Path() / "file.txt", levelshare::WebFiles::kMaxBytes, "is not a folder"},
        {folder.Path() / "no-index", levelshare::WebFiles::kMaxBytes, "has no index.html"},
        {folder.Path() / "big", 2000, "holds more than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(levelshare::WebFiles::Load(c.dir, error, c.maxBytes)) << c.dir;
        // The reason has to fit the case; a refusal for some other cause would not do.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.dir << ": " << error;
    }
    std::string error;
    // A limit equal to the total is still accepted, so the bound is inclusive: 2000 fails and 2001
    // loads.
    const auto big = levelshare::WebFiles::Load(folder.Path() / "big", error, 2001);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->TotalBytes(), 2001u);
}

}  // namespace
