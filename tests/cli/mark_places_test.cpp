// Placing all marks in one pass gives exactly what placing them one by one
// gives: overlapping, repeated, nested and adjacent marks, marks that an
// earlier mark's markers cut, short and long ones, and marks or texts that
// hold « or » themselves.
#include <gtest/gtest.h>

#include <random>

#include "cli/mark_places.h"
#include "convert/markers.h"

namespace veltrano::cli {
namespace {

void Expect(const std::string& text, const std::vector<std::string>& marks) {
    EXPECT_EQ(PlaceMarks(text, marks), InsertMarkers(text, marks))
        << testing::PrintToString(text) << " marks " << testing::PrintToString(marks);
}

TEST(PlaceMarks, AsOneByOne) {
    const std::string text = "procedure TForm1.Button1Click(Sender: TObject);\r\nbegin\r\n  Button1Click;\r\nend;\r\n";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"", "begin"},
        {"Button1Click", "Button1Click", "Button1Click"}, // the same passage, nested
        {"Button1", "1Click(Sender"},                    // the second is cut by the first's markers
        {"1Click(Sender", "Button1"},
        {"TForm1.", "Button1Click"},                     // adjacent
        {"end;\r\n", "\r\nbegin\r\n  Butt"},             // over line breaks, at the very end
        {"not in the text at all", "x", "Sender: TObject);\r\nbegin"},
        {"\xC2\xAB" "begin", "begin"},                   // a mark holding «
        {"begin", "\xAB" "begin", "begin\xC2"},          // marks holding a part of « or »
        {"procedure TForm1.Button1Click(Sender: TObject);\r\nbegin\r\n  Button1Click;\r\nend;\r\n!"},
    };
    for (const auto& marks : cases) Expect(text, marks);
    Expect("x \xC2\xBB y", {"x"}); // the text's own markers count instead
}

TEST(PlaceMarks, RandomTextsAndMarks) {
    std::mt19937 random(5);
    const std::string alphabet = "ab \r\n";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int i = static_cast<int>(random() % 60); i > 0; --i) text += alphabet[random() % alphabet.size()];
        std::vector<std::string> marks;
        for (int m = static_cast<int>(random() % 8); m > 0; --m) {
            // Mostly pieces of the text, so that they are found, overlap and collide.
            const std::size_t length = random() % 12;
            if (!text.empty() && random() % 4) {
                const std::size_t at = random() % text.size();
                marks.push_back(text.substr(at, length));
            } else {
                std::string mark;
                for (std::size_t i = 0; i < length; ++i) mark += alphabet[random() % alphabet.size()];
                marks.push_back(mark);
            }
        }
        Expect(text, marks);
    }
}

}  // namespace
}  // namespace veltrano::cli
