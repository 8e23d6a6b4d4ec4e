#pragma once

#include "app/binding/binding_registry.h"
#include "app/binding/window_controls.h"
#include "app/controls/control.h"
#include "app/window/editing_gate.h"

#include <QSize>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace kdsp {

class PageControl;

// The console's one window, framed, moved and resized by the window
// manager. It owns every control and lays them out; what the controls do
// is the console's part. Below the title strip everything scrolls when the
// window is smaller than its contents; extra room goes to the band strips
// and the graph.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The size the window opens at where the screen has room.
    static constexpr int DesignWidth = 1205;
    static constexpr int DesignHeight = 609;
    // Small enough for a 1024 x 600 screen under a panel and a title bar.
    static constexpr QSize MinimumSize{960, 500};

    explicit MainWindow(QWidget* parent = nullptr);

    // The controls the console works with: the builders hand each over as
    // they create it; a sheet's once it is built.
    const WindowControls& controls() const { return controls_; }
    // Builds sheet `index` of the page area unless it is built, then says
    // so with sheetBuilt.
    void buildSheet(int index);
    // The bindings of the controls to their parameters, as built.
    BindingRegistry& bindings() { return bindings_; }

    // The control of that component name, or nullptr: for tests and
    // tracing, which know the controls by name.
    template <class T = QWidget> T* control(const QString& name) const {
        return findChild<T*>(name);
    }

    PageControl* pageArea() const { return controls_.pages.area; }
    // Scrolls what lies below the title strip.
    QScrollArea* scrollArea() const { return scroll_; }
    EditingGate& editingGate() { return editingGate_; }

    // Asked before the window closes; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

signals:
    // The window is closing: a linked box is to be signed off.
    void closing();
    // Sheet `index` of the page area has been built and its controls
    // bound: they show the builder's values until someone shows the
    // console's.
    void sheetBuilt(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildContents();
    void placeUnlockPanel();

    QScrollArea* scroll_ = nullptr;
    BindingRegistry bindings_;
    WindowControls controls_;
    EditingGate editingGate_{*this};
    std::function<bool()> closeGuard_;
};

} // namespace kdsp
