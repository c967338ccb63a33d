// SPDX-License-Identifier: GPL-3.0-or-later
// Colour Source: the editor shows the source as the page will, follows the
// edits and the marks, and stays off for a page.
#include <QAction>
#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include "../support/send_keys.h"
#include "app/source_highlighter.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

using Lines = std::vector<std::string>;

TEST_F(DocumentsTest, ColourSourceShowsReservedWordsBoldCommentsNavyItalicAndMarksRed) {
    auto form =
        StartWith(QStringLiteral("begin x := 1;\n"
                                 "{ open\n"
                                 "end\n"
                                 "} y\n"
                                 "end. if x { c }"));
    // Inside the comment a reserved word stays plain; on a line with a
    // comment, and in "end.", the words look as the page's rules make them.
    EXPECT_EQ(Looks(*form), (Lines{"bbbbb........", "cccccc", "ccc", "c..", "..........ccccc"}));

    MarkText(*form, QStringLiteral("begin x := 1;"));
    EXPECT_EQ(Looks(*form), (Lines{"RRRRRrrrrrrrr", "cccccc", "ccc", "c..", "..........ccccc"}));

    // Mark and Unmark read the marks: bold or a comment's colour is no mark.
    const struct {
        const char* selected;
        const char* caption;
    } cases[] = {
        {"{ open", "&Mark Selection"},
        {"end.", "&Mark Selection"},
        {"end", "&Mark Selection"},
        {"x := 1;", "Un&mark Selection"},
    };
    for (const auto& c : cases) {
        SelectText(*form, QString::fromLatin1(c.selected));
        EXPECT_EQ(Action(*form, "ActionEditMark")->text(), QString::fromLatin1(c.caption)) << c.selected;
    }
}

// The marks go into the lines as the page puts them in, and the page's rules
// decide the look: a comment inside a mark stays navy, a mark that starts
// inside a reserved word leaves it unbolded.
TEST_F(DocumentsTest, MarksLookAsThePageShowsThem) {
    const struct {
        const char* text;
        std::size_t from, to;  // the marked bytes
        Lines looks;
    } cases[] = {
        {"x { c } y", 0, 9, {"rrcccccrr"}},
        {"begin end", 1, 5, {".rrrr.bbb"}},
        {"a\nb", 0, 3, {"r", "r"}},
        // The page gives a mark that holds a line break only no markers.
        {"a\n\nb", 1, 3, {".", "", "."}},
    };
    for (const auto& c : cases) {
        auto form = StartWith(QString::fromUtf8(c.text));
        SelectRange(*form, c.from, c.to);
        EditorOf(*form)->SetMarked(c.from, c.to, true);
        EXPECT_EQ(Looks(*form), c.looks) << c.text;
    }
}

TEST_F(DocumentsTest, AKeyThatOpensACommentColoursTheLinesAfterIt) {
    QStringList lines;
    for (int i = 0; i < 4000; ++i)
        lines << QStringLiteral("begin x%1 := %1; end").arg(i);
    auto form = StartWithText(lines.join(u'\n'));
    const std::string bold = "bbbbb" + std::string(std::size_t(lines.last().size()) - 8, '.') + "bbb";
    ASSERT_EQ(Looks(*form).back(), bold);

    MoveCaretTo(*form, std::size_t(lines[0].size() + lines[1].size()) + 2);
    PressKey(EditorOf(*form), Qt::Key_BraceLeft, Qt::NoModifier, QStringLiteral("{"));
    EXPECT_EQ(Looks(*form)[3], std::string(std::size_t(lines[3].size()), 'c'));
    EXPECT_EQ(Looks(*form).back(), std::string(std::size_t(lines.last().size()), 'c'));

    PressKey(EditorOf(*form), Qt::Key_Backspace);
    EXPECT_EQ(Looks(*form)[3], "bbbbb" + std::string(std::size_t(lines[3].size()) - 8, '.') + "bbb");
    EXPECT_EQ(Looks(*form).back(), bold);
}

TEST_F(DocumentsTest, ColourSourceOffShowsOnlyTheMarksAndIsNoEdit) {
    SettingsSandbox::Store(QStringLiteral("settings/ColourSource"), QStringLiteral("0"));
    auto form = StartWith(QStringLiteral("begin\n{ a }"));
    EXPECT_FALSE(Action(*form, "ActionOptionsColourSource")->isChecked());
    EXPECT_EQ(Looks(*form), (Lines{".....", "....."}));
    MarkText(*form, QStringLiteral("a"));
    EXPECT_EQ(Looks(*form), (Lines{".....", "..r.."}));
    EditorOf(*form)->setModified(false);
    const bool undo = EditorOf(*form)->isUndoAvailable();

    Action(*form, "ActionOptionsColourSource")->trigger();
    // A mark inside a comment: red italic, as on the page.
    EXPECT_EQ(Looks(*form), (Lines{"bbbbb", "ccicc"}));

    Action(*form, "ActionOptionsColourSource")->trigger();
    EXPECT_EQ(Looks(*form), (Lines{".....", "..r.."}));
    // Colouring is no edit.
    EXPECT_FALSE(EditorOf(*form)->isModified());
    EXPECT_EQ(EditorOf(*form)->isUndoAvailable(), undo);
}

TEST_F(DocumentsTest, APageIsNeverColouredAndTheSourceIsAgainAfterUndo) {
    auto form = StartConverted(QStringLiteral("main.pas"), "unit Main;\r\n{ note }\r\nbegin\r\nend.\r\n");
    const auto uncoloured = [&] {
        for (const std::string& line : Looks(*form))
            if (line.find_first_not_of('.') != std::string::npos)
                return false;
        return true;
    };
    EXPECT_TRUE(uncoloured());
    // The option switched while the page is shown leaves it as it is.
    Action(*form, "ActionOptionsColourSource")->trigger();
    Action(*form, "ActionOptionsColourSource")->trigger();
    EXPECT_TRUE(Action(*form, "ActionOptionsColourSource")->isChecked());
    EXPECT_TRUE(uncoloured());

    ui.answers = {Answer::Yes, Answer::No};
    Action(*form, "ActionEditUndo")->trigger();
    ASSERT_FALSE(ShowsPage(*form));
    EXPECT_EQ(Looks(*form), (Lines{"bbbb......", "cccccccc", "bbbbb", "bbbb", ""}));
}

// Every colour the editor shows reads against its background: on a dark
// theme navy, red and the page's blue are lightened, the page file keeps its
// colours.
TEST_F(DocumentsTest, EveryColourReadsOnADarkTheme) {
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const auto contrast = [&](const QColor& a, const QColor& b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    auto form = StartConverted(QStringLiteral("main.pas"), "unit Main;\r\n");
    const auto fore = [&](int style) {
        return QColor::fromRgb(QRgb(EditorOf(*form)->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style)));
    };
    const auto back = [&](int style) {
        return QColor::fromRgb(QRgb(EditorOf(*form)->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style)));
    };
    // Scintilla keeps colours as 0xBBGGRR.
    const auto swapped = [](const QColor& c) { return QColor(c.blue(), c.green(), c.red()); };
    EXPECT_GE(contrast(swapped(fore(0)), swapped(back(0))), 4.5) << "the page's blue";
    ui.answers = {Answer::Yes, Answer::No};
    Action(*form, "ActionEditUndo")->trigger();
    for (int style = 0; style < 12; ++style)
        EXPECT_GE(contrast(swapped(fore(style)), swapped(back(style))), 4.5) << style;
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace veltrano
