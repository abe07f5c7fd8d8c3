#pragma once

#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace e2e {

// A test suite whose tests share one virtual X screen of the given size,
// started once for the suite where Xvfb and the X tools are installed;
// `server` stays empty otherwise, and the tests skip.
template <int Width, int Height, typename Base = ::testing::Test>
class XServerSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        if (XServer::available()) {
            server = std::make_unique<XServer>(Width, Height);
        }
    }
    static void TearDownTestSuite() { server.reset(); }

    static inline std::unique_ptr<XServer> server;
};

} // namespace e2e
