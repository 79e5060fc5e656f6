// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's hints switch: while it is off no tooltip of the program shows (it filters
// the application's events only then). Hints are on at first.
#include <QObject>

class HintSwitch : public QObject {
public:
    HintSwitch();
    ~HintSwitch() override;

    bool on() const { return on_; }
    void setOn(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool on_ = true;
};
