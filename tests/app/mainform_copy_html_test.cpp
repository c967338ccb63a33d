// SPDX-License-Identifier: GPL-3.0-or-later
// Copy as HTML: the clipboard gets the page Convert to HTML would make, of the
// whole document or of the selected lines, and the editor's text; nothing in
// the document changes.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include "convert_fixture.h"

namespace veltrano {
namespace {

struct Copied {
    QString html;
    QString text;
};

Copied Clipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    return {data->html(), data->text()};
}

// The markup lines of a page: what stands between "<pre>" and the empty line
// before "</pre>".
QStringList PageBody(const QString& page) {
    const qsizetype begin = page.indexOf(QStringLiteral("<pre>\r\n")) + 7;
    const qsizetype end = page.indexOf(QStringLiteral("\r\n\r\n</pre>"));
    if (end < begin)
        return {};
    return page.mid(begin, end - begin).split(QStringLiteral("\r\n"));
}

// Everything of the document that a command could change.
struct DocumentLook {
    explicit DocumentLook(const TMainForm& form)
        : text(EditorText(form)),
          modified(EditorOf(form)->isModified()),
          undo(EditorOf(form)->isUndoAvailable()),
          marks(DocumentOf(form).marks()),
          converted(ShowsPage(form)),
          caption(form.windowTitle()),
          status(StatusBarOf(form)->currentMessage()) {}
    bool operator==(const DocumentLook&) const = default;

    QString text;
    bool modified;
    bool undo;
    std::vector<std::string> marks;
    bool converted;
    QString caption;
    QString status;
};

constexpr const char* kSource =
    "unit Main; { a comment\r\n"
    "that goes on } begin\r\n"
    "  x := 1; (* open\r\n"
    "  end *) y := 2;\r\n"
    "  z := 3;\r\n"
    "end.\r\n";

class CopyAsHtmlTest : public ConvertTest {
protected:
    // A loaded source, longer than a conversion shows in the status bar,
    // with two marks and numbering on.
    std::unique_ptr<TMainForm> StartMarked() {
        QByteArray source = kSource;
        for (int i = 0; i < 300; ++i)
            source += "  Step(" + QByteArray::number(i) + "); // more\r\n";
        auto form = Start();
        Open(*form, WriteFile(QStringLiteral("main.pas"), source));
        Action(*form, "ActionOptionsLineNumbering")->setChecked(true);
        MarkText(*form, QStringLiteral("x := 1;"));
        MarkText(*form, QStringLiteral("Step(12)"));
        MoveCaretTo(*form, 0);
        return form;
    }
};

TEST_F(CopyAsHtmlTest, WithoutASelectionItIsThePageConvertToHtmlMakesAndChangesNothing) {
    auto form = StartMarked();
    const DocumentLook before(*form);
    int progressShown = 0;
    QObject::connect(ProgressFormOf(*form)->ProgressBar1, &QProgressBar::valueChanged, [&] { ++progressShown; });

    Action(*form, "ActionEditCopyAsHtml")->trigger();

    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(DocumentLook(*form), before);
    EXPECT_EQ(progressShown, 0);
    const Copied copied = Clipboard();
    EXPECT_EQ(copied.text, before.text);
    EXPECT_TRUE(copied.html.contains(QStringLiteral("<font color=\"red\">Step(12)</font>")));

    Action(*form, "ActionEditConvertToHtml")->trigger();
    ASSERT_TRUE(ShowsPage(*form));
    // The preview file holds the page and a line break after it.
    EXPECT_EQ(copied.html + QStringLiteral("\r\n"), QString::fromUtf8(ReadFile(DocumentOf(*form).codeHtmPath())));
}

TEST_F(CopyAsHtmlTest, ASelectionCopiesItsLinesAsTheWholePageShowsThem) {
    auto form = StartMarked();
    Action(*form, "ActionEditCopyAsHtml")->trigger();
    const QString whole = Clipboard().html;
    const QStringList wholeBody = PageBody(whole);
    ASSERT_GT(wholeBody.size(), 20);
    const QString text = EditorText(*form);
    const auto at = [&](const char* found) { return int(text.indexOf(QString::fromLatin1(found))); };
    const QString navy = QStringLiteral("<font color=\"navy\"><i>");

    const struct {
        const char* name;
        int anchor;
        int position;
        QStringList body;
    } cases[] = {
        // In an open comment: its font is opened again; the numbers are the
        // lines' own; the mark in them kept.
        {"three lines from inside a comment",
         at("goes"),
         at("y :="),
         {navy + wholeBody[1], wholeBody[2], wholeBody[3]}},
        {"the same selected backwards", at("y :=") + 1, at("goes"), {navy + wholeBody[1], wholeBody[2], wholeBody[3]}},
        // A selection that ends at a line's start leaves that line out.
        {"up to the start of a line", at("  x :="), at("  z :="), {wholeBody[2], wholeBody[3]}},
        {"a mark far down", at("Step(12)") + 2, at("Step(12)") + 3, {wholeBody[18]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(*form, c.anchor, c.position);
        const DocumentLook before(*form);
        Action(*form, "ActionEditCopyAsHtml")->trigger();
        EXPECT_EQ(DocumentLook(*form), before);
        const Copied copied = Clipboard();
        EXPECT_EQ(PageBody(copied.html), c.body);
        // Head and foot as the whole page's.
        EXPECT_TRUE(copied.html.startsWith(whole.left(whole.indexOf(QStringLiteral("<pre>\r\n")) + 7)));
        EXPECT_TRUE(copied.html.endsWith(whole.mid(whole.indexOf(QStringLiteral("\r\n\r\n</pre>")))));
        EXPECT_EQ(copied.text, SelectedText(*form));
    }
    // The page as it reads, for one case.
    Select(*form, at("goes"), at("y :="));
    Action(*form, "ActionEditCopyAsHtml")->trigger();
    EXPECT_EQ(PageBody(Clipboard().html),
              (QStringList{navy + "1     that goes on }</i></font> begin",
                           "2       <font color=\"red\">x := 1;</font> <font color=\"navy\"><i>(* open",
                           "3       end *)</i></font> y := 2;"}));
    EXPECT_TRUE(Clipboard().html.contains(QStringLiteral("<title>main.pas</title>")));
}

TEST_F(CopyAsHtmlTest, AConvertedDocumentCopiesThePageTheEditorHolds) {
    auto form = StartConverted();
    EditorOf(*form)->selectAll();
    const DocumentLook before(*form);

    Action(*form, "ActionEditCopyAsHtml")->trigger();

    EXPECT_EQ(DocumentLook(*form), before);
    const Copied copied = Clipboard();
    EXPECT_EQ(copied.html, QString::fromUtf8(ReadFile(DocumentOf(*form).codeHtmPath())));
    EXPECT_EQ(copied.text, EditorText(*form));
}

TEST_F(CopyAsHtmlTest, IsOnTheEditMenuAndTheContextMenuAndNeedsText) {
    auto form = StartWithText(QString());
    EXPECT_FALSE(Action(*form, "ActionEditCopyAsHtml")->isEnabled());
    EXPECT_TRUE(Menu(*form, "MenuEdit")->actions().contains(Action(*form, "ActionEditCopyAsHtml")));
    EXPECT_TRUE(Menu(*form, "EditorPopupMenu")->actions().contains(Action(*form, "ActionEditCopyAsHtml")));
    EXPECT_EQ(Action(*form, "ActionEditCopyAsHtml")->text(), QStringLiteral("Copy as &HTML"));
    EXPECT_FALSE(Action(*form, "ActionEditCopyAsHtml")->icon().pixmap(16, 16).isNull());
    EXPECT_FALSE(Action(*form, "ActionEditCopyAsHtml")->statusTip().isEmpty());

    SetEditorText(*form, QStringLiteral("begin end"));
    EXPECT_TRUE(Action(*form, "ActionEditCopyAsHtml")->isEnabled());
    QGuiApplication::clipboard()->clear();
    // Ctrl+Shift+C in the editor: the command, not the editor's own keys.
    QTest::keyClick(EditorOf(*form), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(PageBody(Clipboard().html), QStringList{"<b>begin</b> <b>end</b>"});
    EXPECT_EQ(EditorText(*form), QStringLiteral("begin end"));
    EXPECT_FALSE(HiddenLookArmed(*form));

    Action(*form, "ActionFileNew")->trigger();
    EXPECT_FALSE(Action(*form, "ActionEditCopyAsHtml")->isEnabled());
}

}  // namespace
}  // namespace veltrano
