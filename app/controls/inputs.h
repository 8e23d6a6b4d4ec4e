#pragma once

#include "app/controls/control.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace kdsp {

// A slider whose position change runs its change handler even when the
// position does not change. The console applies stored values with the
// slider's signals blocked and writes the read-out itself.
class TrackBar : public QSlider, public Control {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);

    ControlKind kind() const override { return ControlKind::TrackBar; }
    QWidget* asWidget() override { return this; }

    int position() const { return value(); }
    // Clamped to the range.
    void setPosition(int position);

    // Along a horizontal bar, in its own pixels: the centre of the handle
    // as drawn at `position`, and the position whose handle centre lies
    // nearest `x`.
    int handleCentre(int position) const;
    int positionNearest(int x) const;

signals:
    void positionChanged(int position);
};

// A list to choose from. Only the user's choice reaches `userChanged`;
// setting the index from code runs nothing.
class ComboBox : public QComboBox, public Control {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::ComboBox; }
    QWidget* asWidget() override { return this; }

    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index);

    // Worked out as QComboBox does, and kept and forgotten as it keeps and
    // forgets its own, which it cannot be told to forget while its list
    // waits to be made.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

    // As wide as `characters` capital X's and an icon, whatever the items:
    // QComboBox's AdjustToMinimumContentsLengthWithIcon, for which QComboBox
    // would make its list at once.
    void setWidthInCharacters(int characters);

    // Whether the popup list exists yet; it is made when first opened.
    bool listMade() const;

signals:
    void userChanged(int index);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What a size hint depends on besides the items, the style, the font
    // and the placeholder, which QComboBox takes up only when it works the
    // hint out again for another reason.
    struct HintInputs {
        SizeAdjustPolicy policy = AdjustToContentsOnFirstShow;
        int minimumContentsLength = 0;
        QSize iconSize;
        bool operator==(const HintInputs&) const = default;
    };
    struct Hint {
        QSize size;
        HintInputs inputs;
    };

    HintInputs hintInputs() const;
    QSize hint(Hint& cached, bool widestItem) const;
    void forgetHints();
    void itemsChanged();

    mutable Hint sizeHint_;
    mutable Hint minimumSizeHint_;
    bool shownOnce_ = false;
    bool fontHeldBack_ = false;
    bool widthInCharacters_ = false;
};

// A text edit. Numeric edits carry their value kind; the edit the arrow
// keys act on is shown darker than the one highlighted before.
class Edit : public QLineEdit, public Control {
    Q_OBJECT
public:
    enum class Shade { Normal, Active, Previous };

    explicit Edit(QWidget* parent = nullptr);

    ControlKind kind() const override { return ControlKind::Edit; }
    QWidget* asWidget() override { return this; }
    QString caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }

    void setShade(Shade shade);
    Shade shade() const { return shade_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Shade shade_ = Shade::Normal;
};

} // namespace kdsp
