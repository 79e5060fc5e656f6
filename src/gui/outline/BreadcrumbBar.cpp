// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/BreadcrumbBar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QtMath>

#include "gui/common/MessageBox.h"
#include "gui/outline/OutlineView.h"
#include "gui/outline/RowPainter.h"

namespace {

// A part shows at most this many characters of its item's text.
constexpr int kPartChars = 40;

// A path part as wide as its text with the same margin on either side. A push button is
// otherwise at least about 80 pixels wide in most styles, which pads a short text far more
// than a long one and leaves uneven gaps along the path. Where the path is wider than the
// bar, a part may shrink to an ellipsis: it then shows as much of its text as fits.
class PathButton : public QPushButton {
public:
    explicit PathButton(QWidget* parent) : QPushButton(parent) {}

    QSize sizeHint() const override { return widthFor(shownText()); }
    QSize minimumSizeHint() const override { return widthFor(QString(QChar(0x2026))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = fontMetrics()
                          .elidedText(shownText(), Qt::ElideRight, width() - 2 * margin())
                          .replace(QLatin1Char('&'), QLatin1String("&&"));
        painter.drawControl(QStyle::CE_PushButton, option);
    }

private:
    // The text as it shows: a doubled & is one &.
    QString shownText() const { return text().replace(QLatin1String("&&"), QLatin1String("&")); }
    int margin() const {
        QStyleOptionButton option;
        initStyleOption(&option);
        return style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
               style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    }
    // Text is laid out in fractions of a pixel: the width is rounded up, as a rounded-down one
    // would cut the text short by an ellipsis.
    QSize widthFor(const QString& shown) const {
        return {qCeil(QFontMetricsF(font()).horizontalAdvance(shown)) + 2 * margin(),
                QPushButton::sizeHint().height()};
    }
};

}  // namespace

BreadcrumbBar::BreadcrumbBar(OutlineView& view, QWidget* parent)
    : QWidget(parent), view_(view), layout_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("breadcrumbBar"));
    setAccessibleName(tr("Focus path"));
    layout_->setContentsMargins(2, 1, 2, 1);
    layout_->setSpacing(2);
    layout_->addStretch(1);
    hide();
    connect(&view_, &OutlineView::focusChanged, this, [this] { rebuild(); });
}

void BreadcrumbBar::rebuild() {
    const std::vector<std::int32_t> path = view_.focusPath();
    const bool wasHidden = isHidden();
    // One button for the whole outline and one per item of the path; a button keeps the
    // keyboard focus when only the texts change.
    const std::size_t wanted = path.empty() ? 0 : path.size() + 1;
    while (parts_.size() > wanted) {
        delete parts_.back();
        parts_.pop_back();
        if (!separators_.empty()) {
            delete separators_.back();
            separators_.pop_back();
        }
    }
    QWidget* previous = parts_.empty() ? nullptr : parts_.back();
    while (parts_.size() < wanted) {
        const std::size_t index = parts_.size();
        if (index > 0) {
            auto* arrow = new QLabel(QStringLiteral(">"), this);
            layout_->insertWidget(layout_->count() - 1, arrow);
            separators_.push_back(arrow);
        }
        auto* part = new PathButton(this);
        part->setFlat(true);
        part->setFocusPolicy(Qt::StrongFocus);
        layout_->insertWidget(layout_->count() - 1, part);
        connect(part, &QPushButton::clicked, this, [this, index] {
            runGuarded([&] {
                const std::vector<std::int32_t> now = view_.focusPath();
                view_.focusOn(index == 0 || index > now.size() ? 0 : now[index - 1]);
                view_.setFocus();
            });
        });
        if (previous) setTabOrder(previous, part);
        previous = part;
        parts_.push_back(part);
    }
    if (!parts_.empty()) {
        parts_[0]->setText(tr("Whole outline"));
        parts_[0]->setToolTip(tr("Show the whole outline (Esc)"));
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        QString text = rowText(view_.outline().textOf(path[i]));
        if (text.size() > kPartChars) text = text.left(kPartChars - 1) + QChar(0x2026);
        // An & in a text is shown as it is, not taken as a mnemonic.
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        parts_[i + 1]->setText(text.isEmpty() ? QStringLiteral(" ") : text);
        parts_[i + 1]->setToolTip(i + 1 == path.size() ? tr("The focused item")
                                                       : tr("Focus on this item"));
    }
    setVisible(wanted > 0);
    if (wasHidden != isHidden()) emit visibilityChanged();
}
