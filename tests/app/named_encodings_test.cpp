// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings Reopen with Encoding offers: the common ones, and the
// locale's own once, whatever its spelling, when the system knows it.
#include "app/named_encodings.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

TEST(NamedEncodings, TheLocalesEncodingIsAddedOnlyWhenItIsNoneOfTheCommonOnes) {
    const std::size_t common = ReopenEncodings("UTF-8").size();
    for (const char* among : {"utf8", "CP1251", "iso-8859-15", "KOI8-R", "ANSI_X3.4-1968", "US-ASCII"})
        EXPECT_EQ(ReopenEncodings(among).size(), common) << among;
    EXPECT_EQ(ReopenEncodings("NO-SUCH-CODE").size(), common);

    const std::vector<EncodingChoice> withLocale = ReopenEncodings("EUC-JP");
    ASSERT_EQ(withLocale.size(), common + 1);
    EXPECT_EQ(withLocale.back().label, QStringLiteral("EUC-JP"));
    EXPECT_EQ(withLocale.back().systemName, "EUC-JP");
}

TEST(NamedEncodings, TheStatusBarShowsTheMenusNameOfAnEncoding) {
    TextFormat named;
    named.encoding = TextEncoding::Named;
    for (const auto& [systemName, label] :
         {std::pair{"UTF-16LE", "UTF-16 LE"}, std::pair{"cp1251", "Windows-1251"}, std::pair{"EUC-JP", "EUC-JP"}}) {
        named.encodingName = systemName;
        EXPECT_EQ(EncodingLabel(named), QLatin1String(label)) << systemName;
    }
    EXPECT_EQ(EncodingLabel(TextFormat{TextEncoding::Utf8WithBom}), QStringLiteral("UTF-8 with BOM"));
}

}  // namespace
}  // namespace veltrano
