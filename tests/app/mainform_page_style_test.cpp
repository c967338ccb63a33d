// SPDX-License-Identifier: GPL-3.0-or-later
// Options > Page Style and Number Lines From 1: read from and stored in the
// settings, and followed by Convert to HTML (so View as webpage) and Copy as
// HTML, which puts a modern page on the clipboard with its styles inline.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <optional>

#include "convert/converter.h"
#include "convert/document_text.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

constexpr const char* kSource = "unit Main; { a comment\r\nthat goes on } begin\r\n  x := 1;\r\nend.\r\n";

// The converter's page; its rules, unless given, the style's own, as the
// window's As the Page Style takes them.
std::string CorePage(PageStyle style, std::int32_t firstNumber, std::optional<ColouringRules> rules = {}) {
    ConversionOptions options;
    options.rules = rules.value_or(DefaultRules(style));
    options.fileName = "main.pas";
    options.numbering = true;
    options.firstNumber = firstNumber;
    options.style = style;
    CommentState state;
    return ConvertDocument(kSource, options, state);
}

TEST_F(DocumentsTest, PageOptionsAreInTheOptionsMenuClassicFromZeroWhenNoneStored) {
    auto form = Start();
    const QList<QAction*> options = Menu(*form, "MenuOptions")->actions();
    EXPECT_TRUE(options.contains(Action(*form, "ActionOptionsNumberFromOne")));
    EXPECT_TRUE(options.contains(Menu(*form, "MenuPageStyle")->menuAction()));
    EXPECT_EQ(Menu(*form, "MenuPageStyle")->actions(),
              (QList<QAction*>{Action(*form, "ActionOptionsPageStyleClassic"),
                               Action(*form, "ActionOptionsPageStyleModern")}));
    EXPECT_TRUE(Action(*form, "ActionOptionsPageStyleClassic")->isChecked());
    EXPECT_FALSE(Action(*form, "ActionOptionsPageStyleModern")->isChecked());
    EXPECT_FALSE(Action(*form, "ActionOptionsNumberFromOne")->isChecked());
    // One style at a time.
    Action(*form, "ActionOptionsPageStyleModern")->trigger();
    EXPECT_FALSE(Action(*form, "ActionOptionsPageStyleClassic")->isChecked());
}

TEST_F(DocumentsTest, ConvertMakesThePageInTheStoredStyleFromTheStoredNumber) {
    SettingsSandbox::Store(QStringLiteral("settings/PageStyle"), QStringLiteral("modern"));
    SettingsSandbox::Store(QStringLiteral("settings/NumberFrom"), QStringLiteral("1"));
    auto form = Start();
    EXPECT_TRUE(Action(*form, "ActionOptionsPageStyleModern")->isChecked());
    EXPECT_TRUE(Action(*form, "ActionOptionsNumberFromOne")->isChecked());
    Open(*form, WriteFile(QStringLiteral("main.pas"), kSource));
    Action(*form, "ActionOptionsLineNumbering")->setChecked(true);

    Convert(*form);

    ASSERT_TRUE(ShowsPage(*form));
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()).toStdString(), CorePage(PageStyle::Modern, 1));
    EXPECT_TRUE(EditorText(*form).startsWith(QStringLiteral("<!DOCTYPE html>")));
}

TEST_F(DocumentsTest, CopyAsHtmlOfAModernPageHasItsStylesInline) {
    auto form = Start();
    Open(*form, WriteFile(QStringLiteral("main.pas"), kSource));
    Action(*form, "ActionOptionsLineNumbering")->setChecked(true);
    Action(*form, "ActionOptionsPageStyleModern")->trigger();
    Action(*form, "ActionOptionsNumberFromOne")->trigger();

    Action(*form, "ActionEditCopyAsHtml")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html().toStdString() + "\n", CorePage(PageStyle::Inline, 1));

    // The selected lines keep their numbers, and the comment open before them.
    const QString text = EditorText(*form);
    Select(*form, int(text.indexOf(QStringLiteral("goes on"))), int(text.indexOf(QStringLiteral("x := 1"))));
    Action(*form, "ActionEditCopyAsHtml")->trigger();
    const QString part = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_FALSE(part.contains(QStringLiteral("<style")));
    EXPECT_FALSE(part.contains(QStringLiteral("id=\"L1\"")));
    EXPECT_TRUE(
        part.contains(QStringLiteral("<span id=\"L2\"><a href=\"#L2\" style=\"display: inline-block; min-width: 6ch; "
                                     "margin: 0 1ch 0 -7ch; color: gray; text-decoration: none; user-select: none; "
                                     "-webkit-user-select: none;\">2</a><span style=\"font-style: italic; "
                                     "color: navy;\">that goes on }</span> <span style=\"font-weight: "
                                     "bold;\">begin</span></span>")))
        << part.toStdString();
    EXPECT_TRUE(part.contains(QStringLiteral("id=\"L3\"")));
    EXPECT_FALSE(part.contains(QStringLiteral("id=\"L4\"")));
}

// Options > Colouring Rules: stored, offered beside the page style, and followed by the page.
TEST_F(DocumentsTest, ColouringRulesAreStoredAndFollowedByThePage) {
    SettingsSandbox::Store(QStringLiteral("settings/PageStyle"), QStringLiteral("Modern"));
    SettingsSandbox::Store(QStringLiteral("settings/ColouringRules"), QStringLiteral("Classic"));
    auto form = Start();
    EXPECT_EQ(Menu(*form, "MenuColouringRules")->actions(),
              (QList<QAction*>{Action(*form, "ActionOptionsRulesByStyle"), Action(*form, "ActionOptionsRulesClassic"),
                               Action(*form, "ActionOptionsRulesPascal")}));
    EXPECT_TRUE(Action(*form, "ActionOptionsRulesClassic")->isChecked());
    Open(*form, WriteFile(QStringLiteral("main.pas"), kSource));
    Action(*form, "ActionOptionsLineNumbering")->setChecked(true);

    Convert(*form);

    ASSERT_TRUE(ShowsPage(*form));
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()).toStdString(),
              CorePage(PageStyle::Modern, 0, ColouringRules::Classic));
}

// After a conversion Copy as HTML copies the page the editor holds; a modern
// one goes with its styles inline, as mail programs need it.
TEST_F(DocumentsTest, CopyAsHtmlOfAConvertedModernPageHasItsStylesInline) {
    auto form = Start();
    Open(*form, WriteFile(QStringLiteral("main.pas"), kSource));
    Action(*form, "ActionOptionsLineNumbering")->setChecked(true);
    Action(*form, "ActionOptionsPageStyleModern")->trigger();
    Action(*form, "ActionOptionsNumberFromOne")->trigger();
    Convert(*form);
    ASSERT_TRUE(ShowsPage(*form));

    Action(*form, "ActionEditCopyAsHtml")->trigger();

    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->html().toStdString() + "\n", CorePage(PageStyle::Inline, 1));
    EXPECT_EQ(copied->text(), EditorText(*form));
}

// The editor's margin numbers the lines as the page will: at 100 lines, from
// 1 the last is 100 and the margin makes room for a third digit.
TEST_F(DocumentsTest, TheLineNumberMarginFollowsNumberLinesFromOne) {
    auto form = StartWith(QString::fromLatin1(WriteLnLines(100).chopped(2)));
    EXPECT_EQ(EditorOf(*form)->FirstLineNumber(), 0);
    const int fromZero = EditorOf(*form)->marginWidth(0);

    Action(*form, "ActionOptionsNumberFromOne")->trigger();

    EXPECT_EQ(EditorOf(*form)->FirstLineNumber(), 1);
    EXPECT_GT(EditorOf(*form)->marginWidth(0), fromZero);

    Action(*form, "ActionOptionsNumberFromOne")->trigger();
    EXPECT_EQ(EditorOf(*form)->FirstLineNumber(), 0);
    EXPECT_EQ(EditorOf(*form)->marginWidth(0), fromZero);

    // As stored.
    SettingsSandbox::Store(QStringLiteral("settings/NumberFrom"), QStringLiteral("1"));
    EXPECT_EQ(EditorOf(*Start())->FirstLineNumber(), 1);
}

}  // namespace
}  // namespace veltrano
