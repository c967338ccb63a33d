// SPDX-License-Identifier: GPL-3.0-or-later
// Undo of a conversion brings back the source modified exactly as it was
// before the conversion: every command that throws the document away asks
// then as it asks for any edited source.
#include <QAction>
#include <QMenu>

#include "documents_fixture.h"

namespace veltrano {
namespace {

class UndoModifiedTest : public DocumentsTest {};

TEST_F(UndoModifiedTest, CommandsThatThrowTheSourceAwayAskAfterUndoAsBeforeTheConversion) {
    enum class Edit { Typed, Marked, TypedAndMarked, Nothing };
    const struct {
        const char* name;
        Edit edit;
        bool asks;
    } edits[] = {
        {"typed", Edit::Typed, true},
        // Marks are not saved with the text: a mark alone is no change to save.
        {"marked", Edit::Marked, false},
        {"typed and marked", Edit::TypedAndMarked, true},
        {"nothing", Edit::Nothing, false},
    };
    const struct {
        const char* name;
        bool convertAndUndo;
    } moments[] = {{"before", false}, {"after Undo of a conversion", true}};
    const QString other = WriteFile(QStringLiteral("other.pas"), "begin\r\nend.\r\n");
    const struct {
        const char* name;
        std::function<void(TMainForm&)> run;
    } commands[] = {
        {"close", [](TMainForm& form) { form.close(); }},
        {"New", [](TMainForm& form) { Action(form, "ActionFileNew")->trigger(); }},
        {"Open",
         [&](TMainForm& form) {
             ui.fileChoices = {Chosen(other)};
             Action(form, "ActionFileOpen")->trigger();
         }},
        {"recent file",
         [](TMainForm& form) {
             // other.pas, opened before main.pas, is the second recent file.
             Menu(form, "MenuFile")->actions().at(8)->trigger();
         }},
    };
    for (const auto& e : edits) {
        for (const auto& m : moments) {
            for (const auto& c : commands) {
                SCOPED_TRACE(std::string(e.name) + ", " + m.name + ", " + c.name);
                ui.messages.clear();
                auto form = Start();
                form->show();
                Open(*form, other);
                Open(*form, WriteFile(QStringLiteral("main.pas"), "program Main;\r\nbegin\r\nend.\r\n"));
                if (e.edit == Edit::Marked || e.edit == Edit::TypedAndMarked)
                    MarkText(*form, QStringLiteral("program Main;"));
                if (e.edit == Edit::Typed || e.edit == Edit::TypedAndMarked) {
                    SelectText(*form, QStringLiteral("Main"));
                    TypeText(*form, QStringLiteral("Typed"));
                }
                if (m.convertAndUndo) {
                    Convert(*form);
                    ASSERT_TRUE(ShowsPage(*form));
                    // Yes to "Undo conversion to HTML?", No to saving the page.
                    ui.answers = {Answer::Yes, Answer::No};
                    Action(*form, "ActionEditUndo")->trigger();
                    ASSERT_FALSE(ShowsPage(*form));
                    ASSERT_TRUE(ui.answers.empty());
                }
                ui.messages.clear();
                // Cancel keeps the document where the question comes.
                ui.answers = {Answer::Cancel};

                c.run(*form);

                if (e.asks) {
                    ASSERT_EQ(ui.messages.size(), 1u);
                    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Save changes to main.pas?"));
                    EXPECT_TRUE(form->isVisible());
                    EXPECT_EQ(DocumentOf(*form).fileName(), PathOf(QStringLiteral("main.pas")));
                } else {
                    EXPECT_TRUE(ui.messages.empty());
                }
                ui.fileChoices.clear();
                ui.answers.clear();
            }
        }
    }
}

}  // namespace
}  // namespace veltrano
