// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/options/OptionsCommands.h"

#include <QFontInfo>

#include "core/settings/Settings.h"
#include "gui/common/HintSwitch.h"
#include "gui/common/Prompter.h"
#include "gui/outline/OutlineView.h"

void OptionsCommands::toggleConfirmDeletions() {
    settings_.confirmDeletions = !settings_.confirmDeletions;
}

void OptionsCommands::toggleHints() {
    hints_.setOn(!hints_.on());
}

void OptionsCommands::selectFont() {
    const QFont current = view_.font();
    // The dialog lists the families and styles that exist: it is offered the font actually
    // shown (a name such as "System" may only be a request) with its style's own name, since
    // without one it picks a style by itself (for a family whose upright style is called
    // "Book", its first: "Oblique"). Sizes go in points, the unit it works in.
    const QFontInfo shown(current);
    QFont offered(shown.family());
    const double points = current.pointSizeF() > 0 ? current.pointSizeF() : shown.pointSizeF();
    offered.setPointSizeF(points);
    offered.setBold(current.bold());
    offered.setItalic(current.italic());
    offered.setStyleName(shown.styleName());
    offered.setUnderline(current.underline());
    offered.setStrikeOut(current.strikeOut());

    const auto chosen = prompter_.askFont(offered);
    if (!chosen) return;
    QFont f = current;
    f.setPointSizeF(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : points);
    f.setFamily(chosen->family());
    f.setBold(chosen->bold());
    f.setItalic(chosen->italic());
    f.setUnderline(chosen->underline());
    f.setStrikeOut(chosen->strikeOut());
    // Only the font changes: the outline's text colour stays as it is (black).
    view_.setFont(f);
}
