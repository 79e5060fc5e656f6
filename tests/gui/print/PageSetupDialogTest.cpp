// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "core/text/Numbers.h"
#include "gui/common/MessageBox.h"
#include "gui/print/PageSetupDialog.h"
#include "support/GuiTest.h"

namespace {

class PageSetupTest : public GuiTest {
protected:
    // Opens the dialog through the Page setup command and hands it to fn.
    void withDialog(const std::function<ModalResult(PageSetupDialog&)>& fn) {
        // modal::answer catches the dialog when it runs modally. fn returns its result, and shown
        // catches a command that opened no dialog.
        bool shown = false;
        modal::answer([&](QDialog& d) {
            shown = true;
            auto* dlg = qobject_cast<PageSetupDialog*>(&d);
            EXPECT_NE(dlg, nullptr);
            // If the dialog is of another type, Cancel is returned so nothing is stored.
            return dlg ? fn(*dlg) : ModalResult::Cancel;
        });
        app->commands().print.pageSetup();
        EXPECT_TRUE(shown);
    }

    // Snapshot of the print settings; the defaulted == compares every field. Footer comes before
    // header, as in now().
    struct Settings {
        double l, t, r, b;
        std::string footer, header;
        int spacing;
        bool operator==(const Settings&) const = default;
    };
    Settings now() const {
        return {app->settings().print.leftMargin,  app->settings().print.topMargin,
                app->settings().print.rightMargin, app->settings().print.bottomMargin,
                app->settings().print.footerText,  app->settings().print.headerText,
                app->settings().print.lineSpacing};
    }
    // Line edits get their text directly. A spin box gets typed keys over a full selection, so its
    // validator filters them as it does for a user. Any widget that is not a QLineEdit is taken to
    // be a QSpinBox.
    static void type(QWidget* w, const QString& text) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(text);
        } else {
            auto* s = static_cast<QSpinBox*>(w);
            s->setFocus();
            s->selectAll();
            QTest::keyClicks(s, text);
        }
    }
};

}  // namespace

TEST_F(PageSetupTest, FillsTheControlsFromTheSettings) {
    app->settings().print.leftMargin = 0.5;
    app->settings().print.topMargin = 1;
    app->settings().print.rightMargin = 0.75;
    // Given already rounded by toReal48, so it equals what the dialog stores back.
    app->settings().print.bottomMargin = toReal48(0.1);
    app->settings().print.headerText = "Head &p";
    app->settings().print.footerText = "Foot &f";
    app->settings().print.lineSpacing = 7;  // only a settings file can hold this
    withDialog([](PageSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup"));
        EXPECT_EQ(d.leftMarginEdit->text(), QStringLiteral("0.5"));
        EXPECT_EQ(d.topMarginEdit->text(), QStringLiteral("1"));
        EXPECT_EQ(d.rightMarginEdit->text(), QStringLiteral("0.75"));
        // The rounded six-byte value shows its error at 15 significant digits.
        EXPECT_EQ(d.bottomMarginEdit->text(), QStringLiteral("0.100000000000023"));
        EXPECT_EQ(d.headerEdit->text(), QStringLiteral("Head &p"));
        EXPECT_EQ(d.footerEdit->text(), QStringLiteral("Foot &f"));
        // 7 is above the box's range and shows as its maximum, 3.
        EXPECT_EQ(d.lineSpacingBox->value(), 3);
        EXPECT_EQ(d.bottomMarginEdit->geometry(), QRect(248, 68, 64, 24));
        // Controls in tab order.
        QWidget* w = d.leftMarginEdit;
        // Tab order goes left, right, top, bottom, not screen order.
        const QWidget* order[] = {d.rightMarginEdit, d.topMarginEdit, d.bottomMarginEdit,
                                  d.lineSpacingBox,  d.headerEdit,    d.footerEdit,
                                  d.okButton,        d.cancelButton};
        for (const QWidget* next : order) {
            w = w->nextInFocusChain();
            while (w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
            EXPECT_EQ(w, next) << w->objectName().toStdString();
        }
        return dialogResult(d);
    });
    // OK without changes keeps every setting; the line spacing comes into its range.
    withDialog([](PageSetupDialog& d) {
        d.okButton->click();
        return dialogResult(d);
    });
    // OK stores the clamped spacing 3; the other values come back unchanged.
    EXPECT_EQ(now(), (Settings{0.5, 1, 0.75, toReal48(0.1), "Foot &f", "Head &p", 3}));
}

// A bad margin is reported and the dialog stays open; Cancel then leaves every setting as it
// was, also the margins read before the bad one.
TEST_F(PageSetupTest, ABadMarginIsReportedAndNothingIsStored) {
    struct Case {
        // Pointer to the edit that gets the bad text in each case.
        QLineEdit* PageSetupDialog::*field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {&PageSetupDialog::leftMarginEdit, "abc", "'abc' is not a valid floating point value."},
        {&PageSetupDialog::topMarginEdit, "abc", "'abc' is not a valid floating point value."},
        {&PageSetupDialog::rightMarginEdit, "0.5 in",
         "'0.5 in' is not a valid floating point value."},
        {&PageSetupDialog::bottomMarginEdit, "1e39", "Floating point overflow."},
        {&PageSetupDialog::leftMarginEdit, "", "'' is not a valid floating point value."},
    };
    for (const Case& c : cases) {
        // Settings back to defaults and the modal log cleared, so entry 0 is the dialog and entry
        // 1 its error report.
        app->settings() = {};
        modal::reset();
        const Settings before = now();
        withDialog([&](PageSetupDialog& d) {
            // Every field gets a valid new value first. Any value stored before the bad margin,
            // such as left and top when right fails, would show in the checks below.
            for (QLineEdit* e :
                 {d.leftMarginEdit, d.topMarginEdit, d.rightMarginEdit, d.bottomMarginEdit})
                e->setText(QStringLiteral("2"));
            d.headerEdit->setText(QStringLiteral("new header"));
            d.footerEdit->setText(QStringLiteral("new footer"));
            type(d.lineSpacingBox, QStringLiteral("2"));
            (d.*c.field)->setText(QString::fromUtf8(c.text));
            modal::answerWith(ModalResult::Ok);  // the error report
            d.okButton->click();
            // OK with a bad margin reports it and leaves the dialog open; the Cancel returned next
            // closes it.
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            return ModalResult::Cancel;
        });
        ASSERT_EQ(modal::shownWindows().size(), 2u);
        EXPECT_EQ(modal::shownWindows()[1].title, QStringLiteral("Parvelin"));
        EXPECT_EQ(modal::shownWindows()[1].text.toStdString(), c.message);
        const double margins[] = {app->settings().print.leftMargin, app->settings().print.topMargin,
                                  app->settings().print.rightMargin,
                                  app->settings().print.bottomMargin};
        const double old[] = {before.l, before.t, before.r, before.b};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(margins[i], old[i]) << c.text << " " << i;
        EXPECT_EQ(app->settings().print.headerText, before.header);
        EXPECT_EQ(app->settings().print.footerText, before.footer);
        EXPECT_EQ(app->settings().print.lineSpacing, before.spacing);
    }
}

TEST_F(PageSetupTest, MarginsAreHeldAsSixByteReals) {
    const QLocale oldLocale;
    // With "," as the decimal separator, "0.1" and "0,25" are both accepted and surrounding spaces
    // are dropped.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // "," as decimal separator
    withDialog([](PageSetupDialog& d) {
        d.leftMarginEdit->setText(QStringLiteral("0.1"));
        d.topMarginEdit->setText(QStringLiteral(" 0.5 "));
        d.rightMarginEdit->setText(QStringLiteral("0,25"));
        d.bottomMarginEdit->setText(QStringLiteral("1.0"));
        d.okButton->click();
        return dialogResult(d);
    });
    QLocale::setDefault(oldLocale);
    // The stored margin is 0.1 rounded to a six-byte real, not the double nearest 0.1.
    EXPECT_EQ(app->settings().print.leftMargin, 0.1000000000000227373675443232059478759765625);
    withDialog([](PageSetupDialog& d) {
        EXPECT_EQ(d.leftMarginEdit->text(), QStringLiteral("0.100000000000023"));
        EXPECT_EQ(d.topMarginEdit->text(), QStringLiteral("0.5"));
        // Shown with "." whatever locale was used for typing; "1.0" comes back as "1".
        EXPECT_EQ(d.rightMarginEdit->text(), QStringLiteral("0.25"));
        EXPECT_EQ(d.bottomMarginEdit->text(), QStringLiteral("1"));
        return ModalResult::Cancel;
    });
}

TEST_F(PageSetupTest, LineSpacingBoxKeepsToItsRange) {
    struct Case {
        const char* typed;
        int stored;
    };
    // Range 1 to 3: "5" gives 3 and "0" gives 1. The x in "2x" is refused, leaving 2, and a lone
    // "-" ends as 1.
    for (const Case c : {Case{"5", 3}, Case{"0", 1}, Case{"2", 2}, Case{"2x", 2}, Case{"-", 1}}) {
        withDialog([&](PageSetupDialog& d) {
            type(d.lineSpacingBox, QString::fromLatin1(c.typed));
            QTest::mouseClick(d.okButton, Qt::LeftButton);
            return dialogResult(d);
        });
        EXPECT_EQ(app->settings().print.lineSpacing, c.stored) << c.typed;
    }
    withDialog([](PageSetupDialog& d) {
        const QString before = d.lineSpacingBox->text();
        type(d.lineSpacingBox, QStringLiteral("x"));  // refused: the text stays as it was
        EXPECT_EQ(d.lineSpacingBox->text(), before);
        d.lineSpacingBox->setValue(1);
        // Up twice from 1 reaches the maximum, 3.
        QTest::keyClick(d.lineSpacingBox, Qt::Key_Up);
        QTest::keyClick(d.lineSpacingBox, Qt::Key_Up);
        EXPECT_EQ(d.lineSpacingBox->value(), 3);
        QTest::keyClick(d.lineSpacingBox, Qt::Key_Return);  // refused too: the dialog stays
        EXPECT_TRUE(d.isVisible());
        return ModalResult::Cancel;
    });
}

TEST_F(PageSetupTest, EnterMovesToTheNextControlAndPressesAFocusedButton) {
    withDialog([](PageSetupDialog& d) {
        d.activateWindow();
        d.leftMarginEdit->setFocus();
        // Return in an edit moves focus to the next control in tab order, like Tab.
        QTest::keyClick(d.leftMarginEdit, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.rightMarginEdit);
        d.footerEdit->setFocus();
        d.footerEdit->setText(QStringLiteral("by Enter"));
        // From the footer, the last edit, the next control is OK; the dialog stays open.
        QTest::keyClick(d.footerEdit, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.okButton);
        EXPECT_TRUE(d.isVisible());
        // Return on the focused OK accepts, so the footer typed above is stored.
        QTest::keyClick(d.okButton, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        return dialogResult(d);
    });
    EXPECT_EQ(app->settings().print.footerText, "by Enter");
}

TEST_F(PageSetupTest, CancelEscAndCloseStoreNothing) {
    // way 0 is the Cancel button, 1 is Esc, 2 is closing the window.
    for (int way = 0; way < 3; ++way) {
        const Settings before = now();
        withDialog([way](PageSetupDialog& d) {
            d.leftMarginEdit->setText(QStringLiteral("3"));
            d.headerEdit->setText(QStringLiteral("changed"));
            type(d.lineSpacingBox, QStringLiteral("3"));
            if (way == 0) d.cancelButton->click();
            if (way == 1) QTest::keyClick(&d, Qt::Key_Escape);
            if (way == 2) d.close();
            EXPECT_FALSE(d.isVisible());
            return dialogResult(d);
        });
        // Margin, header and spacing were changed in the dialog, yet none is stored.
        EXPECT_EQ(now(), before) << way;
    }
}

// Each underlined letter takes the focus to its box, and what is typed then lands there.
TEST_F(PageSetupTest, AcceleratorsFocusTheirBoxes) {
    withDialog([](PageSetupDialog& d) {
        d.activateWindow();
        const struct {
            Qt::Key key;
            QWidget* box;
        } cases[] = {
            {Qt::Key_R, d.rightMarginEdit}, {Qt::Key_B, d.bottomMarginEdit},
            {Qt::Key_L, d.leftMarginEdit},  {Qt::Key_T, d.topMarginEdit},
            {Qt::Key_S, d.lineSpacingBox},  {Qt::Key_H, d.headerEdit},
            {Qt::Key_F, d.footerEdit},
        };
        for (const auto& c : cases) {
            // Focus starts on Cancel each time, so every Alt+letter must move it.
            d.cancelButton->setFocus();
            QTest::keyClick(&d, c.key, Qt::AltModifier);
            EXPECT_EQ(d.focusWidget(), c.box) << "Alt+" << char(c.key);
        }
        QTest::keyClick(&d, Qt::Key_R, Qt::AltModifier);
        d.rightMarginEdit->selectAll();
        // Keys go to whatever has focus, so the text landing in the right margin proves Alt+R
        // moved focus there.
        QTest::keyClicks(d.focusWidget(), QStringLiteral("2.5"));
        EXPECT_EQ(d.rightMarginEdit->text(), QStringLiteral("2.5"));
        // The left margin keeps its value; the typing went nowhere else.
        EXPECT_EQ(d.leftMarginEdit->text(), QStringLiteral("0.5"));
        return ModalResult::Cancel;
    });
}
