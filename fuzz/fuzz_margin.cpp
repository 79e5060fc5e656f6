// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as a margin. A text that reads as a number, held as the margin is held
// and written in the general format, must read back to the same margin.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/text/Errors.h"
#include "core/text/Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char separator : {'.', ','}) {
        double margin;
        try {
            margin = toReal48(strToFloat(text, separator));
        } catch (const ConvertError&) {
            continue;
        } catch (const OverflowError&) {
            continue;
        }
        const std::string written = floatToStr(margin);
        FUZZ_CHECK(toReal48(strToFloat(written)) == margin);
        FUZZ_CHECK(written.find(',') == std::string::npos);
    }
    return 0;
}
