// The parts of the server's HTTP side that need no socket: whose request it is behind trusted
// proxies, what the rate limit counts, the bodies held at once and by one address, a request's
// target taken apart, the listening address on the command line, and the replay workers' count
// and order.

#include <gtest/gtest.h>
#include <sched.h>

#include <future>
#include <numeric>

#include "server/body_budget.h"
#include "server/client_address.h"
#include "server/rate_limit.h"
#include "server/request_target.h"
#include "server/server_options.h"
#include "server/worker_pool.h"

namespace plim::server {
namespace {

// Calls the server's address, rate limit, body budget, request target and option functions
// directly, with plain values where a connection would supply them. The tests of RateLimit and
// BodyBudget walk one object through a sequence of calls, so a later expectation rests on what the
// earlier calls left behind. The WorkerPool tests act on the running process: one narrows its CPU
// affinity and then restores it, the other waits for jobs posted to a pool.
TEST(ClientAddress, ForwardedForIsTakenFromTrustedProxiesOnly) {
    const std::vector<std::string> trusted = {"10.0.0.1", "10.0.0.2", "fd00::1"};
    struct Case {
        const char* peer;
        const char* forwarded_for;
        const char* client;
    };
    const Case cases[] = {
        {"192.0.2.7", "198.51.100.1", "192.0.2.7"},  // anyone may send the header
        {"10.0.0.1", "", "10.0.0.1"},
        {"10.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"10.0.0.1", "6.6.6.6, 198.51.100.1", "198.51.100.1"},  // the client wrote the first
        {"10.0.0.1", "198.51.100.1, 10.0.0.2", "198.51.100.1"},
        {"10.0.0.1", "198.51.100.1,10.0.0.2 ,", "198.51.100.1"},
        {"10.0.0.1", "10.0.0.2", "10.0.0.2"},
        {"::ffff:10.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"fd00::1", "2001:DB8::0:5", "2001:db8::5"},
        {"10.0.0.1", "not an address", "not an address"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client_address(c.peer, c.forwarded_for, trusted), c.client)
            << c.peer << " " << c.forwarded_for;
    }
    EXPECT_EQ(canonical_address("::ffff:192.0.2.1"), "192.0.2.1");
    EXPECT_EQ(canonical_address("localhost"), std::nullopt);
}

TEST(RateLimit, CountsAnIpv6Slash64AsOneAddress) {
    // An IPv6 key keeps the upper 64 bits, the first four groups; IPv4 addresses and unreadable
    // text are their own keys.
    const std::pair<const char*, const char*> counted[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8::1", "2001:db8::/64"},
        {"unknown", "unknown"},
    };
    for (const auto& [address, key] : counted) {
        EXPECT_EQ(counted_address(address), key);
    }
    // Two requests a key. The third address below is new, yet it is refused because it shares
    // 2001:db8:1:2::/64 with the first two.
    RateLimit limit(2);
    // One fixed instant for all the calls, so passing time cannot restore any allowance.
    const RateLimit::Clock::time_point t0{};
    EXPECT_TRUE(limit.allow("2001:db8:1:2::1", t0));
    EXPECT_TRUE(limit.allow("2001:db8:1:2:ffff::9", t0));
    EXPECT_FALSE(limit.allow("2001:db8:1:2::77", t0));
    EXPECT_TRUE(limit.allow("2001:db8:1:3::1", t0));
    EXPECT_TRUE(limit.allow("192.0.2.1", t0));
    EXPECT_TRUE(limit.allow("192.0.2.1", t0));
    EXPECT_TRUE(limit.allow("192.0.2.2", t0));
}

TEST(BodyBudget, HoldsTheWholeAndEachAddressesShareAndTakesBackWhatIsGiven) {
    using Taken = BodyBudget::Taken;
    BodyBudget budget(10, 4);
    EXPECT_EQ(budget.take(3, "a"), Taken::Yes);
    EXPECT_EQ(budget.take(2, "a"), Taken::AddressFull);  // 5 over a's 4
    EXPECT_EQ(budget.take(4, "b"), Taken::Yes);
    // c is within its own share, so the refusal comes from the total: 3 + 4 are held already. A
    // refused take books nothing, which the next line shows by filling the budget to exactly 10.
    EXPECT_EQ(budget.take(4, "c"), Taken::NoneLeft);  // 11 over the 10
    EXPECT_EQ(budget.take(3, "c"), Taken::Yes);
    budget.give(3, "a");
    EXPECT_EQ(budget.take(4, "a"), Taken::NoneLeft);  // 3 left
    EXPECT_EQ(budget.take(3, "a"), Taken::Yes);       // a's share back whole
    budget.give(3, "a");
    budget.give(4, "b");
    budget.give(3, "c");
    EXPECT_EQ(budget.take(4, "d"), Taken::Yes);
    EXPECT_EQ(budget.take(4, "e"), Taken::Yes);
    EXPECT_EQ(budget.take(2, "f"), Taken::Yes);  // all given back: 10 again
    EXPECT_EQ(budget.take(1, "g"), Taken::NoneLeft);
}

TEST(RequestTarget, DecodesThePathAndTheQuery) {
    const RequestTarget plain = parse_target("/api/days/2027-01-05?limit=5");
    EXPECT_EQ(plain.path, "/api/days/2027-01-05");
    EXPECT_EQ(plain.query, (std::multimap<std::string, std::string>{{"limit", "5"}}));
    // Both a plus and %20 become a space in the query, the empty piece between two ampersands is
    // dropped, and a repeated name keeps both values.
    const RequestTarget name = parse_target("/api/games?name=Zo%C3%AB+B%20C&&flag&a=1&a=2");
    EXPECT_EQ(name.path, "/api/games");
    EXPECT_EQ(name.query, (std::multimap<std::string, std::string>{
                              {"name", "Zoë B C"}, {"flag", ""}, {"a", "1"}, {"a", "2"}}));
    // In the path a plus stays a plus, escaped slashes are decoded without folding the "..", and
    // malformed escapes stay as written.
    EXPECT_EQ(parse_target("/a+b%2F..%2fc%zz%4").path, "/a+b/../c%zz%4");
    EXPECT_EQ(target_path("/api/games?name=Ann"), "/api/games");
}

TEST(ServerOptions, ListensOnIpv4AndIpv6AddressesAndTrustsTheProxiesGiven) {
    struct Case {
        std::vector<std::string> given;
        const char* host;  // nothing: refused
        int port;
    };
    // An IPv6 address needs both brackets, since its own colons would hide where the port begins.
    // Port 0 is accepted, a missing port is not.
    const Case cases[] = {
        {{"--listen", "127.0.0.1:8080"}, "127.0.0.1", 8080},
        {{"--listen", "[::1]:8080"}, "::1", 8080},
        {{"--listen", "[::]:0"}, "::", 0},
        {{"--listen", "localhost:80"}, "localhost", 80},
        {{"--listen", "::1:8080"}, nullptr, 0},
        {{"--listen", "[::1:8080"}, nullptr, 0},
        {{"--listen", "::1]:8080"}, nullptr, 0},
        {{"--listen", "[::1]"}, nullptr, 0},
    };
    for (const auto& c : cases) {
        auto arguments = c.given;
        // These options are valid in every case, so only the --listen value can cause a refusal.
        arguments.insert(arguments.end(),
                         {"--site", "site", "--database", "sqlite:games.db", "--trusted-proxy",
                          "::ffff:10.0.0.1", "--trusted-proxy", "fd00::1"});
        const auto parsed = parse_server_options(arguments);
        if (!c.host) {
            EXPECT_TRUE(std::holds_alternative<ServerUsageError>(parsed)) << c.given[1];
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ServerOptions>(parsed)) << c.given[1];
        const auto& options = std::get<ServerOptions>(parsed);
        EXPECT_EQ(options.host, c.host);
        EXPECT_EQ(options.port, c.port);
        EXPECT_EQ(listen_text(options.host, options.port), c.given[1]);
        EXPECT_EQ(options.trusted_proxies, (std::vector<std::string>{"10.0.0.1", "fd00::1"}));
    }
    const auto refused = parse_server_options(
        {"--listen", "127.0.0.1:0", "--site", "s", "--database", "d", "--trusted-proxy", "proxy"});
    ASSERT_TRUE(std::holds_alternative<ServerUsageError>(refused));
    EXPECT_EQ(std::get<ServerUsageError>(refused).message,
              "--trusted-proxy takes an IP address, not 'proxy'");
}

// What `taskset` gives the process, not the machine's count.
TEST(WorkerPool, HasOneReplayWorkerACoreOfTheAffinity) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the lowest core already allowed, as core 0 may lie outside the starting mask.
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &before)) {
            CPU_SET(core, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(usable_cores(), 1u);
    // Without this, later tests in the process would stay on one core.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(usable_cores(), static_cast<std::size_t>(CPU_COUNT(&before)));
}

TEST(WorkerPool, StartsTheJobsInTheOrderTheyCame) {
    // Needs no lock: a single worker fills it, and it is read only after the pool's block has
    // ended.
    std::vector<int> started;
    std::promise<void> all;
    {
        WorkerPool pool(1);
        for (int job = 0; job < 50; ++job) {
            pool.post([&, job] {
                started.push_back(job);
                if (job == 49) {
                    all.set_value();
                }
            });
        }
        all.get_future().wait();
    }
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(started, expected);
}

}  // namespace
}  // namespace plim::server
