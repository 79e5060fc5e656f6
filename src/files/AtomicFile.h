#pragma once
// Replacing a file so that its name holds either its old or its new contents at every
// moment: the new contents go to a temporary file in the same directory, which is flushed to
// disk and then renamed over the target. A temporary file that is not committed is removed.
#include <string>
#include <string_view>

class TempFileBeside {
public:
    // Creates an empty temporary file beside target; "Cannot create file <target>" when the
    // directory does not allow it.
    explicit TempFileBeside(std::string target);
    ~TempFileBeside();
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    const std::string& Path() const { return temp_; }
    const std::string& Target() const { return target_; }
    // Flushes the temporary file to disk and renames it over the target ("Stream write
    // error" when either fails; the target is then untouched).
    void Commit();

private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

// Writes bytes to path through a TempFileBeside.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
