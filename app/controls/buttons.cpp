#include "app/controls/buttons.h"

#include <QAccessibleWidget>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace kdsp {

Button::Button(QWidget* parent) : QPushButton(parent) {}

BitmapButton::BitmapButton(QWidget* parent) : QPushButton(parent) {
    setProperty("look", "up");
    setFocusPolicy(Qt::NoFocus);
}

void BitmapButton::setLook(Look look) {
    // The face already shows it; the style sheet need not look again.
    if (look == look_)
        return;
    look_ = look;
    switch (look) {
    case Look::Up:
        setProperty("look", "up");
        break;
    case Look::Down:
        setProperty("look", "down");
        break;
    case Look::Dim:
        setProperty("look", "dim");
        break;
    }
    if (!up_.isNull())
        setIcon(look == Look::Down ? down_ : up_);
    Repolish(this);
}

void BitmapButton::setPictures(const QIcon& up, const QIcon& down) {
    up_ = up;
    down_ = down;
    setIcon(look_ == Look::Down ? down_ : up_);
}

ToolButton::ToolButton(QWidget* parent) : QToolButton(parent) {
    setProperty("selected", false);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void ToolButton::setSelectedLook(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    setProperty("selected", selected);
    Repolish(this);
}

namespace {

// Each arrow is the size the console has always drawn it.
constexpr QSize VerticalArrow(12, 9);
constexpr QSize HorizontalArrow(12, 18);

// What assistive tools see: the arrows were two buttons to press, now they
// are the increase and decrease actions of one control.
class SpinButtonsAccessible : public QAccessibleWidget {
public:
    explicit SpinButtonsAccessible(SpinButtons* spin)
        : QAccessibleWidget(spin, QAccessible::Grouping) {}

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& action) override {
        auto* spin = static_cast<SpinButtons*>(widget());
        if (!spin->isEnabled())
            return;
        if (action == increaseAction())
            spin->click(SpinButtons::Arrow::Up);
        else if (action == decreaseAction())
            spin->click(SpinButtons::Arrow::Down);
    }
};

QAccessibleInterface* accessibleSpin(const QString& key, QObject* object) {
    if (key == QLatin1String(SpinButtons::staticMetaObject.className()))
        return new SpinButtonsAccessible(static_cast<SpinButtons*>(object));
    return nullptr;
}

} // namespace

SpinButtons::SpinButtons(QWidget* parent, Qt::Orientation orientation)
    : QWidget(parent), orientation_(orientation) {
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleSpin);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    // Hover events tell the arrow under the pointer, which the style may
    // draw lit.
    setAttribute(Qt::WA_Hover);
}

QSize SpinButtons::sizeHint() const {
    return orientation_ == Qt::Vertical
               ? QSize(VerticalArrow.width(), 2 * VerticalArrow.height())
               : QSize(2 * HorizontalArrow.width(), HorizontalArrow.height());
}

QSize SpinButtons::minimumSizeHint() const {
    return sizeHint();
}

// Up above down, or left (down) beside right (up), from the top left
// corner whatever room the layout gives.
QRect SpinButtons::arrowRect(Arrow arrow) const {
    if (arrow == Arrow::None)
        return {};
    if (orientation_ == Qt::Vertical)
        return {QPoint(0, arrow == Arrow::Up ? 0 : VerticalArrow.height()), VerticalArrow};
    return {QPoint(arrow == Arrow::Down ? 0 : HorizontalArrow.width(), 0), HorizontalArrow};
}

SpinButtons::Arrow SpinButtons::arrowAt(QPoint point) const {
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
        if (arrowRect(arrow).contains(point))
            return arrow;
    }
    return Arrow::None;
}

void SpinButtons::click(Arrow arrow) {
    if (arrow == Arrow::Up)
        emit upClicked();
    else if (arrow == Arrow::Down)
        emit downClicked();
}

bool SpinButtons::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        setHovered(arrowAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
        setHovered(Arrow::None);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Each arrow as the style draws an arrow tool button, so the style sheet
// and the platform style look after it as they did for real buttons.
void SpinButtons::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool vertical = orientation_ == Qt::Vertical;
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        option.rect = arrowRect(arrow);
        option.state &= ~QStyle::State_MouseOver;
        if (arrow == hovered_)
            option.state |= QStyle::State_MouseOver;
        option.subControls = QStyle::SC_ToolButton;
        if (pushedArrow() == arrow) {
            option.state |= QStyle::State_Sunken;
            option.activeSubControls = QStyle::SC_ToolButton;
        } else {
            option.state |= QStyle::State_Raised;
        }
        if (arrow == Arrow::Up)
            option.arrowType = vertical ? Qt::UpArrow : Qt::RightArrow;
        else
            option.arrowType = vertical ? Qt::DownArrow : Qt::LeftArrow;
        option.features = QStyleOptionToolButton::Arrow | QStyleOptionToolButton::PopupDelay;
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        const int icon = style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, this);
        option.iconSize = QSize(icon, icon);
        option.font = font();
        style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
    }
}

void SpinButtons::mousePressEvent(QMouseEvent* event) {
    const Arrow arrow = arrowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || arrow == Arrow::None) {
        event->ignore();
        return;
    }
    held_ = arrow;
    setPushed(true);
}

// Off its arrow a held arrow comes up and stops repeating; back on it, it
// goes down and waits the whole delay again.
void SpinButtons::mouseMoveEvent(QMouseEvent* event) {
    if (held_ == Arrow::None || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    setPushed(arrowAt(event->position().toPoint()) == held_);
}

void SpinButtons::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || held_ == Arrow::None) {
        event->ignore();
        return;
    }
    const Arrow arrow = held_;
    const bool over = pushed_ && arrowAt(event->position().toPoint()) == arrow;
    letGo();
    if (over)
        click(arrow);
}

void SpinButtons::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeat_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    repeat_.start(RepeatIntervalMs, this);
    if (pushed_)
        click(held_);
}

// A held arrow that is greyed or hidden gets no release: it lets go now
// rather than repeat on.
void SpinButtons::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        letGo();
    QWidget::changeEvent(event);
}

void SpinButtons::hideEvent(QHideEvent* event) {
    letGo();
    setHovered(Arrow::None);
    QWidget::hideEvent(event);
}

void SpinButtons::setPushed(bool pushed) {
    if (pushed == pushed_)
        return;
    if (pushed)
        repeat_.start(RepeatDelayMs, this);
    else
        repeat_.stop();
    pushed_ = pushed;
    update(arrowRect(held_));
}

void SpinButtons::letGo() {
    setPushed(false);
    held_ = Arrow::None;
}

void SpinButtons::setHovered(Arrow arrow) {
    if (arrow == hovered_)
        return;
    update(arrowRect(hovered_));
    hovered_ = arrow;
    update(arrowRect(hovered_));
}

} // namespace kdsp
