#pragma once
// Copying the selected item's text to the clipboard and pasting the clipboard's text into it.
class Document;

class ClipboardCommands {
public:
    explicit ClipboardCommands(Document& document) : document_(document) {}

    void copyItemText();
    void pasteItemText();

private:
    Document& document_;
};
