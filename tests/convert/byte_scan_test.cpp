// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace veltrano {
namespace {

// The scans read sixteen bytes at a time: texts of every length around
// those steps, breaks anywhere (or nowhere), every starting place.
TEST(ByteScan, LineBreaksFoundAsAByteLoopFindsThem) {
    std::mt19937 rng(26);
    for (int round = 0; round < 400; ++round) {
        std::string text(rng() % 70, 'x');
        const int breaks = static_cast<int>(rng() % 4);
        for (int k = 0; k < breaks && !text.empty(); ++k)
            text[rng() % text.size()] = "\r\n"[rng() % 2];
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const std::size_t first = text.find_first_of("\r\n", from);
            const std::size_t last = text.find_last_of("\r\n");
            const std::size_t lastFrom = last != std::string::npos && last >= from ? last : std::string::npos;
            ASSERT_EQ(FindLineBreak(text, from), first) << testing::PrintToString(text) << " from " << from;
            ASSERT_EQ(FindLastLineBreak(text, from), lastFrom) << testing::PrintToString(text) << " from " << from;
        }
    }
}

}  // namespace
}  // namespace veltrano
