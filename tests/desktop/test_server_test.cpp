// The loopback test server: who may call it, what it serves and how it answers commands.

#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "host/app/loopback_guard.h"
#include "host/app/test_bridge.h"
#include "host/app/loopback_server.h"
#include "host/app/test_server.h"
#include "tests/desktop/temp_dir.h"

namespace ferno {
namespace {

// Checks the loopback server from its single guards up to whole HTTP exchanges. The first tests
// call the Host, Origin and token checks and the script tag insertion directly. The fixture then
// runs a LoopbackServer on its own thread and talks to it through an HTTP client: pages need an
// accepted Host, and commands also need the token that the bridge script hands to the page. A
// command that fails is still answered with status 200, while an unreadable call gets 400 and a
// refused caller 403.
TEST(LoopbackGuard, HostMustNameThisServer) {
  const struct {
    const char* host;
    bool allowed;
  } cases[] = {
      {"127.0.0.1:4100", true},  {"localhost:4100", true},    {"127.0.0.1:4101", false},
      {"127.0.0.1", false},      {"evil.example:4100", false}, {"localhost.evil:4100", false},
      {"", false},               {"0.0.0.0:4100", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host_allowed(c.host, 4100), c.allowed) << c.host;
}

TEST(LoopbackGuard, OriginWhenPresentMustBeThePageOrigin) {
  const struct {
    const char* origin;
    const char* host;
    bool allowed;
  } cases[] = {
      {"", "127.0.0.1:4100", true},
      {"http://127.0.0.1:4100", "127.0.0.1:4100", true},
      {"http://localhost:4100", "localhost:4100", true},
      {"http://localhost:4100", "127.0.0.1:4100", false},
      {"https://127.0.0.1:4100", "127.0.0.1:4100", false},
      {"http://evil.example", "127.0.0.1:4100", false},
      {"null", "127.0.0.1:4100", false},
  };
  for (const auto& c : cases) EXPECT_EQ(origin_allowed(c.origin, c.host), c.allowed) << c.origin << " " << c.host;
}

TEST(LoopbackGuard, TokenMustMatchExactly) {
  const std::string token = random_token();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(token, random_token());
  EXPECT_TRUE(token_matches(token, token));
  EXPECT_FALSE(token_matches(token, ""));
  EXPECT_FALSE(token_matches(token, token.substr(1)));
  EXPECT_FALSE(token_matches(token, token + "0"));
  // An empty expected token matches nothing, not even an empty one, so a call without a token
  // could not pass by equality.
  EXPECT_FALSE(token_matches("", ""));
  std::string changed = token;
  // Changes the last character only, and picks a or b so that it differs from the old one; a
  // comparison that stopped early would miss it.
  changed.back() = changed.back() == 'a' ? 'b' : 'a';
  EXPECT_FALSE(token_matches(token, changed));
}

TEST(TestBridge, ScriptTagGoesAtTheEndOfTheHead) {
  EXPECT_EQ(with_bridge_script_tag("<html><head><title>x</title></head><body></body></html>"),
            "<html><head><title>x</title><script src=\"/__ferno/bridge.js\"></script></head><body></body></html>");
  // Without a closing head tag there is no place to insert before, so the script goes in front of
  // everything.
  EXPECT_EQ(with_bridge_script_tag("<p>no head</p>"), "<script src=\"/__ferno/bridge.js\"></script><p>no head</p>");
}

// A running server on a fresh data directory, reached through a plain HTTP client.
class TestServerTest : public ::testing::Test {
 protected:
  // listen() holds its thread until the server stops, so it gets one of its own and the test stays
  // free to send requests.
  void SetUp() override { listener_ = std::thread([this] { server_.listen(); }); }
  void TearDown() override {
    // Must come before the join, which would otherwise wait forever for listen() to return.
    server_.stop();
    listener_.join();
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }
  httplib::Headers page_headers() const { return {{"Host", host()}, {"Origin", "http://" + host()}}; }
  // The headers of a genuine call: those of the page plus the server's token. The refusal test
  // starts from these and spoils one part at a time.
  httplib::Headers call_headers() const {
    httplib::Headers headers = page_headers();
    headers.emplace(kTokenHeader, server_.token());
    return headers;
  }
  httplib::Result invoke(const httplib::Headers& headers, const std::string& body) {
    return client_.Post(kInvokePath, headers, body, "application/json");
  }

  // The order of these members matters: the server is built on the directory, and the client takes
  // its port from the server, so the port is known before listen() runs.
  TempDir data_dir_;
  LoopbackServer server_{test_server_application(data_dir_.path())};
  httplib::Client client_{"127.0.0.1", server_.port()};
  std::thread listener_;
};

TEST_F(TestServerTest, PagesCarryThePolicyAndLoadTheBridgeScript) {
  // The last path matches no file and gets the entry page, which must carry the policy and the
  // script as well.
  for (const char* path : {"/", "/index.html", "/no/such/page"}) {
    const auto response = client_.Get(path, page_headers());
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->status, 200) << path;
    EXPECT_EQ(response->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(response->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
    EXPECT_NE(response->body.find("<script src=\"/__ferno/bridge.js\"></script></head>"), std::string::npos) << path;
  }
  const auto icon = client_.Get("/brand/ferno-mark.png", page_headers());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
  // A PNG file starts with one non-text byte followed by the letters PNG, so the check skips the
  // first byte.
  EXPECT_EQ(icon->body.substr(1, 3), "PNG");

  const auto script = client_.Get(kBridgeScriptPath, page_headers());
  ASSERT_TRUE(script);
  EXPECT_EQ(script->status, 200);
  // The token appears as a quoted string in the script; this is how the page comes to know what
  // its calls must send.
  EXPECT_NE(script->body.find('"' + server_.token() + '"'), std::string::npos);
}

// Compressing on loopback costs seconds (Brotli at its slowest) and saves nothing.
TEST_F(TestServerTest, RepliesGoOutUncompressedWhateverTheClientAccepts) {
  httplib::Headers headers = call_headers();
  headers.emplace("Accept-Encoding", "gzip, deflate, br");
  const auto page = client_.Get("/", headers);
  const auto reply = invoke(headers, R"({"command":"desktop_bootstrap","args":{}})");
  // Goes over pointers because an httplib::Result can be moved but not copied into a list.
  for (const httplib::Result* response : {&page, &reply}) {
    ASSERT_TRUE(*response);
    EXPECT_EQ((*response)->status, 200);
    EXPECT_FALSE((*response)->has_header("Content-Encoding"));
    // The header must be present and equal the body as received, so the length is that of the
    // plain, uncompressed text.
    EXPECT_EQ((*response)->get_header_value("Content-Length"), std::to_string((*response)->body.size()));
  }
}

TEST_F(TestServerTest, CommandsRunAgainstTheDataDirectory) {
  const auto reply = invoke(call_headers(), R"({"command":"desktop_bootstrap","args":{}})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const auto envelope = nlohmann::json::parse(reply->body);
  EXPECT_EQ(envelope.at("ok"), true);
  const auto& state = envelope.at("reply");
  EXPECT_TRUE(state.at("installId").is_string());
  // The data directory is fresh, so no workspace is registered yet.
  EXPECT_EQ(state.at("workspaces"), nlohmann::json::array());
  EXPECT_TRUE(std::filesystem::exists(data_dir_.path() / "tz.jaleko.ferno" / "ferno-global.sqlite3"));

  const auto logout = invoke(call_headers(), R"({"command":"desktop_logout"})");
  ASSERT_TRUE(logout);
  EXPECT_EQ(logout->status, 200);
  // Compared as exact text: a command without a result still sends a reply key, with null. The
  // call also shows that args may be left out.
  EXPECT_EQ(logout->body, R"({"ok":true,"reply":null})");
}

// A failing command is an ordinary answer carrying the host's text; only a call the server
// cannot read is refused.
TEST_F(TestServerTest, CommandFailuresCarryThePlainErrorText) {
  const auto signed_out = invoke(call_headers(), R"({"command":"desktop_snapshot","args":{}})");
  ASSERT_TRUE(signed_out);
  EXPECT_EQ(signed_out->status, 200);
  EXPECT_EQ(nlohmann::json::parse(signed_out->body),
            (nlohmann::json{{"ok", false}, {"error", "Kikao chako kimeisha. Ingia tena."}}));

  // A repeated key inside the arguments gets the command's own refusal, naming the argument.
  const auto repeated = invoke(call_headers(), R"({"command":"desktop_mutate","args":{"request":)"
                                               R"({"table":"members","table":"fines","action":"query","payload":null,)"
                                               R"("filters":[],"select":false,"single":false}}})");
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->status, 200);
  EXPECT_EQ(nlohmann::json::parse(repeated->body),
            (nlohmann::json{{"ok", false},
                            {"error", "invalid args `request` for command `desktop_mutate`: duplicate field `table`"}}));

  // This text never becomes a command, so there is no envelope: the status is 400 and the body a
  // bare JSON string.
  const auto malformed = invoke(call_headers(), "not json");
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, 400);
  EXPECT_TRUE(nlohmann::json::parse(malformed->body).is_string());
}

TEST_F(TestServerTest, CallsWithoutTokenOrFromElsewhereAreRefused) {
  const std::string bootstrap = R"({"command":"desktop_bootstrap","args":{}})";
  httplib::Headers no_token = page_headers();
  httplib::Headers wrong_token = page_headers();
  wrong_token.emplace(kTokenHeader, random_token());
  httplib::Headers foreign_origin = call_headers();
  // Headers is a multimap, so emplace alone would add a second Origin beside the good one; the old
  // value has to go first.
  foreign_origin.erase("Origin");
  foreign_origin.emplace("Origin", "http://evil.example");
  httplib::Headers rebound_host = call_headers();
  rebound_host.erase("Host");
  // With no Origin and a correct token, the foreign Host is the only thing left to refuse, even
  // though its port is right.
  rebound_host.erase("Origin");
  rebound_host.emplace("Host", "evil.example:" + std::to_string(server_.port()));

  for (const auto& headers : {no_token, wrong_token, foreign_origin, rebound_host}) {
    const auto response = invoke(headers, bootstrap);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 403);
    EXPECT_TRUE(nlohmann::json::parse(response->body).is_string());
  }
  // Pages are held to the same Host rule as commands, and the valid token among these headers does
  // not help.
  const auto page = client_.Get("/", rebound_host);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 403);
  // Bootstrap would have created this directory, so its absence shows that the refusals came
  // before any command ran.
  EXPECT_FALSE(std::filesystem::exists(data_dir_.path() / "tz.jaleko.ferno"));
}

}  // namespace
}  // namespace ferno
