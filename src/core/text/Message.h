// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text shown to the user, kept apart from what is put into it, so that the GUI can show it
// in the user's language: the English source text with %1, %2 ... where its arguments go, the
// context it is translated in, and the arguments (names, numbers, the system's words, or
// messages of their own). The core makes them; the GUI translates the text, then puts in the
// arguments, each translated the same way (gui/common/Translation.h). text() is the English.
#include <string>
#include <string_view>
#include <vector>

// A translatable text and its context, as written in the code.
struct MessageText {
    const char* context;
    const char* source;
};

// Marks a text for translation; lupdate reads it as QT_TRANSLATE_NOOP (-tr-function-alias).
#define PARVELIN_TR_NOOP(context, text) (MessageText{context, text})

class Message {
public:
    Message() = default;
    // A text shown as it is, never translated: a name, a number, a library's own words.
    Message(std::string verbatim) : source_(std::move(verbatim)) {}  // NOLINT: implicit
    Message(const char* verbatim) : source_(verbatim) {}             // NOLINT: implicit
    // A translatable text and the arguments put in at its %1, %2 ...
    Message(MessageText text, std::vector<Message> args = {})  // NOLINT: implicit
        : context_(text.context), source_(text.source), args_(std::move(args)) {}

    bool translatable() const { return context_ != nullptr; }
    // No text: what a function that reports a problem returns when there is none.
    bool empty() const { return source_.empty() && args_.empty() && next_.empty(); }
    void clear() { *this = Message(); }
    // Another message shown after this one (a further line, a sentence), translated apart.
    Message& operator+=(Message next) {
        if (empty())
            *this = std::move(next);
        else
            next_.push_back(std::move(next));
        return *this;
    }
    const std::vector<Message>& following() const { return next_; }
    const char* context() const { return context_; }
    const std::string& source() const { return source_; }
    const std::vector<Message>& args() const { return args_; }

    // The English text: the source with the arguments' English put in.
    std::string text() const;

private:
    const char* context_ = nullptr;
    std::string source_;
    std::vector<Message> args_;
    std::vector<Message> next_;
};

// Puts args into text at %1 ... %99 in one pass: an argument's own % signs stay as they are,
// a % without an argument for its number stays too. With no arguments, text is unchanged.
template <typename String>
String substituteArgs(const String& text, const std::vector<String>& args) {
    if (args.empty()) return text;
    const std::size_t size = std::size_t(text.size());
    // A code unit as a number, for std::string and for QString alike.
    const auto unit = [&](std::size_t at) -> unsigned {
        if constexpr (requires { text[0].unicode(); })
            return text[at].unicode();
        else
            return static_cast<unsigned char>(text[at]);
    };
    const auto digit = [&](std::size_t at) {
        return at < size && unit(at) >= '0' && unit(at) <= '9';
    };
    String out;
    for (std::size_t i = 0; i < size; ++i) {
        if (unit(i) == '%' && digit(i + 1)) {
            std::size_t n = unit(i + 1) - '0';
            std::size_t end = i + 2;
            if (digit(end) && n * 10 + (unit(end) - '0') <= args.size()) {
                n = n * 10 + (unit(end) - '0');
                ++end;
            }
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1];
                i = end - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
