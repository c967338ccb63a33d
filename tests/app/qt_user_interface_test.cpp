#include "app/qt_user_interface.h"

#include <gtest/gtest.h>

#include "../support/qt_print.h"

namespace veltrano {
namespace {

TEST(QtUserInterfaceTest, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(NameFiltersOf(QStringLiteral(
                  "Delphi file (*.pas;*.bpg;*.dpr;*.dpk)|*.pas;*.bpg;*.dpr;*.dpk|Text file (*.txt)|*.txt|Any file "
                  "(*.*)|*.*")),
              (QStringList{"Delphi file (*.pas *.bpg *.dpr *.dpk)", "Text file (*.txt)", "Any file (*)"}));
    // The description's own list may be wrong; the patterns count.
    EXPECT_EQ(NameFiltersOf(QStringLiteral("html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt")),
              (QStringList{"html file (*.html *.htm)", "text file (*.txt)"}));
    EXPECT_EQ(NameFiltersOf(QStringLiteral("HTML file (*.htm; *.html)|*.htm;*.html")),
              QStringList{"HTML file (*.htm *.html)"});
}

}  // namespace
}  // namespace veltrano
