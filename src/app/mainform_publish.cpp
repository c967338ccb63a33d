// SPDX-License-Identifier: GPL-3.0-or-later
// Options > Page Style, Colouring Rules and Number Lines From 1: how the
// pages that Convert to HTML, View as webpage and Copy as HTML make look.
#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/mainform.h"
#include "app/settings_keys.h"
#include "app/source_highlighter.h"
#include "support/settings_store.h"

namespace veltrano {

using SettingsKeys::NumberFrom;
using SettingsKeys::Settings;

namespace {

// As the other actions' hints: the tool-tip, and the status bar's text.
void SetTips(QAction* action, const QString& tip, const QString& status) {
    // Sets both hints in one call, so each page-option item gets a tool-tip and a status-bar text.
    action->setToolTip(tip);
    action->setStatusTip(status);
}

}  // namespace

// Builds the Number Lines From 1 item, then the Page Style submenu, and hands the Colouring Rules
// submenu to createColouringRules, so the Options menu holds them in that order.
void TMainForm::createPageOptions() {
    ActionOptionsNumberFromOne = new QAction(tr("Number Lines From &1"), this);
    ActionOptionsNumberFromOne->setObjectName(QStringLiteral("ActionOptionsNumberFromOne"));
    ActionOptionsNumberFromOne->setCheckable(true);
    SetTips(ActionOptionsNumberFromOne, tr("Number Lines From 1"),
            tr("Number the first line 1, as Delphi, Lazarus and the compiler do"));
    MenuOptions->addAction(ActionOptionsNumberFromOne);

    MenuPageStyle = MenuOptions->addMenu(tr("Page &Style"));
    MenuPageStyle->setObjectName(QStringLiteral("MenuPageStyle"));
    // A QActionGroup is exclusive by default, so checking one style unchecks the other and exactly
    // one stays checked.
    auto* styles = new QActionGroup(this);
    ActionOptionsPageStyleClassic = MenuPageStyle->addAction(tr("&Classic"));
    ActionOptionsPageStyleClassic->setObjectName(QStringLiteral("ActionOptionsPageStyleClassic"));
    SetTips(ActionOptionsPageStyleClassic, tr("Classic"), tr("HTML 3.2 pages, as Veltrano always made them"));
    ActionOptionsPageStyleModern = MenuPageStyle->addAction(tr("&Modern"));
    ActionOptionsPageStyleModern->setObjectName(QStringLiteral("ActionOptionsPageStyleModern"));
    SetTips(ActionOptionsPageStyleModern, tr("Modern"),
            tr("HTML5 pages with a style sheet, a link to every line and a dark scheme"));
    for (QAction* style : {ActionOptionsPageStyleClassic, ActionOptionsPageStyleModern}) {
        style->setCheckable(true);
        styles->addAction(style);
    }
    // Classic holds only until ReadPageOptions applies the stored choice.
    ActionOptionsPageStyleClassic->setChecked(true);
    createColouringRules();
}

void TMainForm::createColouringRules() {
    MenuColouringRules = MenuOptions->addMenu(tr("Colouring &Rules"));
    MenuColouringRules->setObjectName(QStringLiteral("MenuColouringRules"));
    // A second exclusive group, apart from the styles', so the rule choice and the style choice
    // are held independently.
    auto* rules = new QActionGroup(this);
    ActionOptionsRulesByStyle = MenuColouringRules->addAction(tr("As the Page &Style"));
    ActionOptionsRulesByStyle->setObjectName(QStringLiteral("ActionOptionsRulesByStyle"));
    SetTips(ActionOptionsRulesByStyle, tr("As the Page Style"),
            tr("Classic pages by the classic rules, modern pages by Pascal's"));
    ActionOptionsRulesClassic = MenuColouringRules->addAction(tr("&Classic"));
    ActionOptionsRulesClassic->setObjectName(QStringLiteral("ActionOptionsRulesClassic"));
    SetTips(ActionOptionsRulesClassic, tr("Classic"), tr("Colour by the classic page's rules"));
    ActionOptionsRulesPascal = MenuColouringRules->addAction(tr("&Pascal"));
    ActionOptionsRulesPascal->setObjectName(QStringLiteral("ActionOptionsRulesPascal"));
    SetTips(ActionOptionsRulesPascal, tr("Pascal"),
            tr("Colour Pascal as Free Pascal's compiler reads it: comments, directives, strings, numbers"));
    for (QAction* rule : {ActionOptionsRulesByStyle, ActionOptionsRulesClassic, ActionOptionsRulesPascal}) {
        rule->setCheckable(true);
        rules->addAction(rule);
    }
    // Following the page style is the default until ReadPageOptions runs.
    ActionOptionsRulesByStyle->setChecked(true);
    // The style actions are connected too: while the rules follow the style, switching from
    // Classic to Modern changes the rules the editor colours by.
    for (QAction* action : {ActionOptionsRulesByStyle, ActionOptionsRulesClassic, ActionOptionsRulesPascal,
                            ActionOptionsPageStyleClassic, ActionOptionsPageStyleModern})
        connect(action, &QAction::triggered, this, &TMainForm::applyColouringRules);
}

void TMainForm::applyColouringRules() {
    // The highlighter may not exist yet when this runs, and then nothing is applied.
    if (EditorHighlighter)
        EditorHighlighter->setRules(ChosenPageOptions().rules);
}

void TMainForm::ReadPageOptions() {
    // Any stored style other than "Modern", in any letter case, falls back to Classic.
    const QString style = FSettings->ReadString(Settings, SettingsKeys::PageStyle, QStringLiteral("Classic"));
    const bool modern = style.compare(QStringLiteral("Modern"), Qt::CaseInsensitive) == 0;
    (modern ? ActionOptionsPageStyleModern : ActionOptionsPageStyleClassic)->setChecked(true);
    // Only a stored 1 checks the item, while 0, a missing key or any other number such as 2 leaves
    // the first line numbered 0.
    ActionOptionsNumberFromOne->setChecked(FSettings->ReadInteger(Settings, NumberFrom, 0) == 1);
    // setChecked emits no triggered signal, so the margin is brought in line here by hand.
    ActionOptionsNumberFromOneExecute();
    const QString rules = FSettings->ReadString(Settings, SettingsKeys::ColouringRules, QStringLiteral("Default"));
    // A missing or unknown value, "Default" included, means rules that follow the page style.
    if (rules.compare(QStringLiteral("Classic"), Qt::CaseInsensitive) == 0)
        ActionOptionsRulesClassic->setChecked(true);
    else if (rules.compare(QStringLiteral("Pascal"), Qt::CaseInsensitive) == 0)
        ActionOptionsRulesPascal->setChecked(true);
    else
        ActionOptionsRulesByStyle->setChecked(true);
    // Called directly for the same reason, since none of the checks above raised triggered.
    applyColouringRules();
}

void TMainForm::ActionOptionsNumberFromOneExecute() {
    // The margin numbers the lines as the page will.
    Editor->SetFirstLineNumber(ActionOptionsNumberFromOne->isChecked() ? 1 : 0);
    ShowCaretPosition();
}

void TMainForm::WritePageOptions() {
    // Writes the very words ReadPageOptions recognises, so a write followed by a read restores the
    // same checks, and rules that follow the style are stored as "Default".
    FSettings->WriteString(
        Settings, SettingsKeys::PageStyle,
        ActionOptionsPageStyleModern->isChecked() ? QStringLiteral("Modern") : QStringLiteral("Classic"));
    // Stores only 1 or 0, matching the read's test for exactly 1.
    FSettings->WriteInteger(Settings, NumberFrom, ActionOptionsNumberFromOne->isChecked() ? 1 : 0);
    FSettings->WriteString(Settings, SettingsKeys::ColouringRules,
                           ActionOptionsRulesClassic->isChecked()  ? QStringLiteral("Classic")
                           : ActionOptionsRulesPascal->isChecked() ? QStringLiteral("Pascal")
                                                                   : QStringLiteral("Default"));
}

PageOptions TMainForm::ChosenPageOptions() const {
    PageOptions options;
    // Whether lines are numbered at all is kept apart from the number the first one gets.
    options.numbering = ActionOptionsLineNumbering->isChecked();
    options.firstNumber = ActionOptionsNumberFromOne->isChecked() ? 1 : 0;
    options.style = ActionOptionsPageStyleModern->isChecked() ? PageStyle::Modern : PageStyle::Classic;
    // An explicit rules choice wins, while with As the Page Style checked the rules come from
    // DefaultRules for the checked style, so a Modern page gives DefaultRules(PageStyle::Modern).
    options.rules = ActionOptionsRulesClassic->isChecked()  ? ColouringRules::Classic
                    : ActionOptionsRulesPascal->isChecked() ? ColouringRules::Pascal
                                                            : DefaultRules(options.style);
    return options;
}

}  // namespace veltrano
