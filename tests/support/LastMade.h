#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

/// The object a fake handed out last. When the code under test never asked for one, the test fails
/// and goes on with a blank stand-in, so its later checks fail too instead of the run crashing.
template <class T>
T& LastMade(const std::vector<std::shared_ptr<T>>& made, const char* what) {
    if (!made.empty() && made.back()) return *made.back();
    ADD_FAILURE() << "no " << what << " was asked for";
    static std::vector<std::unique_ptr<T>> blanks;  // kept to the end of the run: callers hold references
    blanks.push_back(std::make_unique<T>());
    return *blanks.back();
}

}  // namespace test
