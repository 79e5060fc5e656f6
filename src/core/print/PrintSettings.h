// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print settings: margins, line spacing and the header and footer templates. They belong
// to the program's settings, not to a document.
#include <cstdint>
#include <string>

struct PrintSettings {
    double leftMargin = 0.5, topMargin = 0.5, rightMargin = 0.5, bottomMargin = 0.5;  // inches
    std::uint8_t lineSpacing = 1;
    std::string headerText = "Page: &p";
    std::string footerText;

    bool operator==(const PrintSettings&) const = default;
};
