#pragma once
// The print settings: margins, line spacing and the header and footer templates. They belong
// to the program's settings, not to a document.
#include <cstdint>
#include <string>

struct PrintSettings {
    double LeftMargin = 0.5, TopMargin = 0.5, RightMargin = 0.5, BottomMargin = 0.5;  // inches
    std::uint8_t LineSpacing = 1;
    std::string HeaderText = "Page: &p";
    std::string FooterText;

    bool operator==(const PrintSettings&) const = default;
};
