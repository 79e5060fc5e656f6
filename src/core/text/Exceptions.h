// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors raised by the core. Each carries the exact message the user sees; a command that
// meets one ends there, and the GUI reports it once where the command started.
#include <cstring>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    // error: the system's error number (errno) behind the failure, 0 when there is none.
    explicit Exception(const std::string& message, int error = 0)
        : std::runtime_error(message), error_(error) {}
    int error() const { return error_; }

private:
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
        : Exception("Cannot save " + fileName + ": " + std::strerror(error), error) {}
};
