// A GoogleTest program for gtest-batch's own test: cases that pass, fail, skip, and one that ends the
// whole process when GTEST_BATCH_FIXTURE_CRASH is set. Each start of the program appends a line to
// the file GTEST_BATCH_FIXTURE_STARTS names, so the test can count the starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

const bool startCounted = [] {
    if (const char* path = std::getenv("GTEST_BATCH_FIXTURE_STARTS"))
        std::ofstream(path, std::ios::app) << "start\n";
    return true;
}();

TEST(Batch, Passes) {
    EXPECT_TRUE(startCounted);
}

TEST(Batch, Fails) {
    ADD_FAILURE() << "the expected failure";
}

TEST(Batch, Skips) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(Batch, EndsTheProcessWhenAsked) {
    if (std::getenv("GTEST_BATCH_FIXTURE_CRASH"))
        std::abort();
}

class Rows : public ::testing::TestWithParam<int> {};

TEST_P(Rows, ArePositive) {
    EXPECT_GT(GetParam(), 0);
}

INSTANTIATE_TEST_SUITE_P(Some, Rows, ::testing::Values(1, 2));

}  // namespace
