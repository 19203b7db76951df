/*
 * Checks that SharedLibrary loads a library by file name and resolves functions with their
 * declared types through ZEFO_RESOLVE. A missing library or function is reported as
 * std::runtime_error whose message names the library and the purpose given to the constructor.
 */
#include "SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using zefo::SharedLibrary;

// Returns the runtime_error message that action throws, or an empty string if nothing is thrown,
// so a missing error fails on the find below.
std::string ErrorOf(auto&& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(SharedLibrary, ResolvesAFunctionWithTheTypeOfItsDeclaration)
{
    const SharedLibrary library("libc.so.6", "for the test");
    // The macro yields strlen's own signature, so the call needs no cast.
    const auto length = ZEFO_RESOLVE(library, strlen);
    EXPECT_EQ(length("twelve chars"), 12u);
}

TEST(SharedLibrary, AMissingLibraryIsAnErrorThatNamesItAndWhatItIsFor)
{
    const std::string error = ErrorOf([] { SharedLibrary("libzefo-absent.so.7", "to play sounds"); });
    EXPECT_NE(error.find("The library libzefo-absent.so.7, needed to play sounds, cannot be loaded: "),
              std::string::npos)
        << error;
    // The loader's own reason follows.
    EXPECT_NE(error.find("cannot open shared object file"), std::string::npos) << error;
}

TEST(SharedLibrary, AMissingFunctionIsAnErrorThatNamesIt)
{
    const SharedLibrary library("libc.so.6", "for the test");
    const std::string error = ErrorOf([&] { library.Symbol("zefo_no_such_function"); });
    EXPECT_NE(error.find("The library libc.so.6, needed for the test, has no function zefo_no_such_function"),
              std::string::npos)
        << error;
}

} // namespace
