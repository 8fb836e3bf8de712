// The end-to-end tests' main: each test's runs keep their pictures and logs in a folder named after
// the test, so that no two tests that run at once share one, whatever their runs are called.
#include "Session.h"

#include <gtest/gtest.h>

namespace {

class NameEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        e2e::SetTestName(std::string(test.test_suite_name()) + "." + test.name());
    }
    void OnTestEnd(const testing::TestInfo&) override { e2e::SetTestName(""); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NameEachTest);
    return RUN_ALL_TESTS();
}
