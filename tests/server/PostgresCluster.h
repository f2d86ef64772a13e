#pragma once

#include <sys/types.h>

#include <string>

namespace test {

/// A throwaway PostgreSQL server for tests: a cluster made with initdb in a temporary folder and served on a
/// Unix socket there (no TCP port), run as the unprivileged user "nobody" when the tests run as root. Started
/// once per test process on first use and stopped when the process ends (or dies: it gets SIGQUIT then).
class PostgresCluster {
public:
    /// The process's cluster, started on first call; nullptr when it cannot run (SkipReason says why).
    [[nodiscard]] static PostgresCluster* Shared();
    /// Why there is no cluster.
    [[nodiscard]] static const std::string& SkipReason();

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    /// Creates a new empty database and returns its postgresql:// URL.
    [[nodiscard]] std::string NewDatabase();

private:
    PostgresCluster() = default;
    [[nodiscard]] bool Start(std::string& error);
    [[nodiscard]] std::string Url(const std::string& database) const;

    std::string folder_;
    pid_t server_ = -1;
    int databases_ = 0;
};

}  // namespace test

/// Skips the test when there is no PostgreSQL cluster, except in CI (CI set), where a missing server fails it.
#define REQUIRE_POSTGRES_OR_SKIP()                                                                 \
    do {                                                                                           \
        if (::test::PostgresCluster::Shared() == nullptr) {                                        \
            if (std::getenv("CI") != nullptr) FAIL() << ::test::PostgresCluster::SkipReason();     \
            GTEST_SKIP() << "PostgreSQL tests skipped: " << ::test::PostgresCluster::SkipReason(); \
        }                                                                                          \
    } while (false)
