// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line editor over an item's row in the outline view: Enter keeps the text, Escape cancels,
// and the focus leaving keeps it. At most 255 characters, as an item holds.
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class OutlineView;

class InPlaceEditor : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;

    explicit InPlaceEditor(OutlineView& view);

    // Opens over item n's row with text; done hears the text kept, or nothing on a cancel.
    // An editor already open is finished first (its text kept).
    void open(std::int32_t n, const std::string& text,
              std::function<void(std::optional<std::string>)> done);
    bool editing() const { return done_ != nullptr; }
    std::int32_t item() const { return item_; }
    // Ends the editing: keep (Enter, focus leaving) or cancel (Escape).
    void finish(bool keep);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    OutlineView& view_;
    std::int32_t item_ = 0;
    std::function<void(std::optional<std::string>)> done_;
};
