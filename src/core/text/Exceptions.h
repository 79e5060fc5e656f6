#pragma once
// Errors raised by the core. Each carries the exact message the user sees; a command that
// meets one ends there, and the GUI reports it once where the command started.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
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
