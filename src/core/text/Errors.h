// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors raised by the core. Each carries the message the user sees (what() is its English);
// a command that meets one ends there, and the GUI reports it once where the command started,
// in the user's language. This is the one way an error reaches the user.
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/text/Message.h"

// How the user sees an error: the default error report (the message followed by "."), or a
// box of its own holding the message as it stands, titled as an error or plain.
enum class ErrorBox { Report, Error, Plain };

class Exception : public std::runtime_error {
public:
    // error: the system's error number (errno) behind the failure, 0 when there is none.
    explicit Exception(Message message, int error = 0, ErrorBox box = ErrorBox::Report)
        : std::runtime_error(message.text()),
          message_(std::move(message)),
          error_(error),
          box_(box) {}
    int error() const { return error_; }
    const Message& message() const { return message_; }
    ErrorBox box() const { return box_; }

private:
    Message message_;
    int error_;
    ErrorBox box_;
};

// Outline index, selection, depth and load errors.
class OutlineError : public Exception {
    using Exception::Exception;
};

// A file that cannot be opened for reading.
class FileOpenError : public Exception {
    using Exception::Exception;
};

// A file that cannot be created.
class FileCreateError : public Exception {
    using Exception::Exception;
};

// A write that stored fewer bytes than given, or a read that failed part way.
class StreamError : public Exception {
    using Exception::Exception;
};

// A text that does not read as a number.
class ConvertError : public Exception {
    using Exception::Exception;
};

// A number outside the range of its storage.
class OverflowError : public Exception {
    using Exception::Exception;
};

// The settings file could not be written.
class IniFileError : public Exception {
    using Exception::Exception;
};

// A save refused because the file's backup could not be made; nothing was written. Shown in a
// plain box.
class BackupError : public Exception {
public:
    BackupError()
        : Exception(
              PARVELIN_TR_NOOP("FileCommands", "Error making backup file!\r\nUnable to save file."),
              0, ErrorBox::Plain) {}
};

// A print that cannot start (margins that leave no room on the paper). Shown in an error box.
class PrintError : public Exception {
public:
    explicit PrintError(Message message) : Exception(std::move(message), 0, ErrorBox::Error) {}
};

// A document that could not be saved: "Cannot save NAME: REASON", the reason in the system's
// words for the error number.
class SaveError : public Exception {
public:
    SaveError(const std::string& fileName, int error)
        : Exception({PARVELIN_TR_NOOP("Files", "Cannot save %1: %2"),
                     {fileName, std::string(std::strerror(error))}},
                    error) {}
};
