// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors raised by the core. Each carries the message the user sees (what() is its English);
// a command that meets one ends there, and the GUI reports it once where the command started,
// in the user's language.
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/text/Message.h"

class Exception : public std::runtime_error {
public:
    // error: the system's error number (errno) behind the failure, 0 when there is none.
    explicit Exception(Message message, int error = 0)
        : std::runtime_error(message.text()), message_(std::move(message)), error_(error) {}
    int error() const { return error_; }
    const Message& message() const { return message_; }

private:
    Message message_;
    int error_;
};

// Outline index, selection, depth and load errors.
class EOutlineError : public Exception {
    using Exception::Exception;
};

// A file that cannot be opened for reading.
class EFOpenError : public Exception {
    using Exception::Exception;
};

// A file that cannot be created.
class EFCreateError : public Exception {
    using Exception::Exception;
};

// A write that stored fewer bytes than given, or a read that failed part way.
class EStreamError : public Exception {
    using Exception::Exception;
};

// A text that does not read as a number.
class EConvertError : public Exception {
    using Exception::Exception;
};

// A number outside the range of its storage.
class EOverflow : public Exception {
    using Exception::Exception;
};

// The settings file could not be written.
class EIniFileError : public Exception {
    using Exception::Exception;
};

// A document that could not be saved: "Cannot save NAME: REASON", the reason in the system's
// words for the error number.
class ESaveError : public Exception {
public:
    ESaveError(const std::string& fileName, int error)
        : Exception({PARVELIN_TR_NOOP("Files", "Cannot save %1: %2"),
                     {fileName, std::string(std::strerror(error))}},
                    error) {}
};
