#include "app/controls/inputs.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

namespace kdsp {

TrackBar::TrackBar(QWidget* parent, Qt::Orientation orientation) : QSlider(orientation, parent) {
    connect(this, &QSlider::valueChanged, this, &TrackBar::positionChanged);
}

void TrackBar::setPosition(int position) {
    const int clamped = std::clamp(position, minimum(), maximum());
    if (clamped == value())
        emit positionChanged(clamped);
    else
        setValue(clamped);
}

int TrackBar::handleCentre(int position) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = std::clamp(position, minimum(), maximum());
    option.sliderValue = option.sliderPosition;
    return style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
        .center()
        .x();
}

int TrackBar::positionNearest(int x) const {
    int nearest = minimum();
    for (int position = minimum(); position <= maximum(); ++position) {
        if (std::abs(handleCentre(position) - x) < std::abs(handleCentre(nearest) - x))
            nearest = position;
    }
    return nearest;
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, &ComboBox::userChanged);
    QAbstractItemModel* items = model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &ComboBox::itemsChanged);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &ComboBox::itemsChanged);
    connect(items, &QAbstractItemModel::dataChanged, this, &ComboBox::itemsChanged);
    connect(items, &QAbstractItemModel::modelReset, this, &ComboBox::itemsChanged);
}

void ComboBox::setItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

bool ComboBox::listMade() const {
    // The list's window is the box's only direct child frame.
    return findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// QComboBox makes its popup list (a window with a list view, its scroll
// bars and scrollers) on its first change of style or font, and the window's
// style sheet changes both for every box it reaches: a hundred lists nobody
// may open, each styled in turn. Until the list is made, those changes are
// the box's own: the list takes the box's style, palette and layout
// direction when it is made, and the font is handed on when it opens.
void ComboBox::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    // As QComboBox, a new font leaves the minimum hint as it was.
    if (type == QEvent::StyleChange)
        forgetHints();
    else if (type == QEvent::FontChange)
        sizeHint_.size = QSize();
    if ((type == QEvent::StyleChange || type == QEvent::FontChange) && !listMade() &&
        !isEditable()) {
        fontHeldBack_ = fontHeldBack_ || type == QEvent::FontChange;
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void ComboBox::showPopup() {
    if (fontHeldBack_) {
        fontHeldBack_ = false;
        view()->parentWidget()->setFont(font());
    }
    QComboBox::showPopup();
}

void ComboBox::setWidthInCharacters(int characters) {
    widthInCharacters_ = true;
    setMinimumContentsLength(characters);
    updateGeometry();
}

void ComboBox::showEvent(QShowEvent* event) {
    if (!shownOnce_ && hintInputs().policy == AdjustToContentsOnFirstShow)
        sizeHint_.size = QSize();
    shownOnce_ = true;
    QComboBox::showEvent(event);
}

void ComboBox::forgetHints() {
    sizeHint_.size = QSize();
    minimumSizeHint_.size = QSize();
}

// A box that follows its contents asks for its width again whenever an item
// comes, goes or is renamed; the others keep the width they first showed.
void ComboBox::itemsChanged() {
    if (sizeAdjustPolicy() != AdjustToContents)
        return;
    sizeHint_.size = QSize();
    updateGeometry();
}

QSize ComboBox::sizeHint() const {
    return hint(sizeHint_, true);
}

QSize ComboBox::minimumSizeHint() const {
    return hint(minimumSizeHint_, minimumContentsLength() == 0);
}

ComboBox::HintInputs ComboBox::hintInputs() const {
    return {widthInCharacters_ ? AdjustToMinimumContentsLengthWithIcon : sizeAdjustPolicy(),
            minimumContentsLength(), iconSize()};
}

// The widest item (or the minimum contents length), a line of text, and the
// style's frame and arrow around them.
QSize ComboBox::hint(Hint& cached, bool widestItem) const {
    const HintInputs inputs = hintInputs();
    if (cached.size.isValid() && cached.inputs == inputs)
        return cached.size;
    const QFontMetrics metrics = fontMetrics();
    const int iconWidth = inputs.iconSize.width() + 4;
    bool hasIcon = inputs.policy == AdjustToMinimumContentsLengthWithIcon;
    QSize size(0, 0);
    const bool byItems = widestItem && (inputs.policy == AdjustToContents ||
                                        inputs.policy == AdjustToContentsOnFirstShow);
    if (byItems && count() == 0)
        size.setWidth(7 * metrics.horizontalAdvance(QLatin1Char('x')));
    for (int i = 0; i < count(); ++i) {
        const bool itemHasIcon = !itemIcon(i).isNull();
        hasIcon = hasIcon || itemHasIcon;
        if (byItems) {
            const int text = metrics.boundingRect(itemText(i)).width();
            size.setWidth(std::max(size.width(), itemHasIcon ? text + iconWidth : text));
        }
    }
    if (inputs.minimumContentsLength > 0)
        size.setWidth(std::max(size.width(), inputs.minimumContentsLength *
                                                     metrics.horizontalAdvance(QLatin1Char('X')) +
                                                 (hasIcon ? iconWidth : 0)));
    if (!placeholderText().isEmpty())
        size.setWidth(std::max(size.width(), metrics.boundingRect(placeholderText()).width()));
    size.setHeight(std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    if (hasIcon)
        size.setHeight(std::max(size.height(), inputs.iconSize.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    cached.size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
    cached.inputs = inputs;
    return cached.size;
}

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    setProperty("shade", "normal");
}

void Edit::setShade(Shade shade) {
    if (shade == shade_)
        return;
    shade_ = shade;
    setProperty("shade", shade == Shade::Active     ? "active"
                         : shade == Shade::Previous ? "previous"
                                                    : "normal");
    Repolish(this);
}

void Edit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace kdsp
