/*
 * Returns the console's whole Qt style sheet as one string: a white window ground, a dark title
 * strip and tab row, grey group boxes, flat buttons and the orange accent. Most rules pick widgets
 * by object name (#name) or by a dynamic property set on them in code, such as pageTab, subTab,
 * look, shade or selected. A widget's look therefore changes with that property.
 */
#include "app/window/parts.h"

namespace kdsp::build {

// Orange (243, 152, 0) is the console's accent: unselected tabs, the
// connected link button, the graph read-out.
QString ConsoleStyleSheet() {
    // Qt matches property selectors such as [selected="true"] when a widget is polished, so a
    // property changed later shows only after the widget is polished again. The kdsp--StyledLabel
    // selectors name the namespaced class kdsp::StyledLabel, because Qt style sheets write "::" as
    // "--". The sheet contents are made transparent so the sheets show the white ground behind
    // them. #connectButton[look="down"] is more specific than QPushButton[look="down"], so its
    // colours win for the link button.
    return QStringLiteral(R"(
QWidget#KdspMainWindow, #WindowScrollArea, #WindowContents { background: white; }
QScrollArea[sheetScroll="true"] { background: transparent; }
#musicSheetContents, #micSheetContents, #effectSheetContents, #outputSheetContents,
#hintSheetContents, #recordSheetContents, #auxSheetContents, #systemSheetContents,
#dynamicEqSheetContents { background: transparent; }
QWidget { font-size: 11px; }
#titleStrip { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a4a50, stop:1 #26262a); }
#titleCaption { color: white; font-size: 13px; font-weight: bold; }
#accessCodeLabel { color: white; }
#fileMenuButton { color: #e8e8e8; background: transparent; border: 1px solid #6a6a70;
    border-radius: 3px; padding: 1px 6px; font-size: 11px; }
#fileMenuButton:hover { background: #5a5a60; }
#fileMenuButton::menu-indicator { image: none; }

#tabRow { background: #303034; border: none; margin: 0; padding: 0; }
QToolButton[pageTab="true"] { color: rgb(243,152,0); background: transparent; border: none;
    padding: 3px 6px; font-size: 12px; font-weight: bold; }
QToolButton[pageTab="true"][selected="true"], QToolButton[pageTab="true"]:pressed {
    color: white; background: rgb(243,152,0); border-radius: 3px; }
#tabRow #linkStatusLabel { color: #d0d0d0; }
QToolButton[subTab="true"] { color: rgb(243,152,0); background: #f1f1f1; border: 1px solid #d6d6d6;
    padding: 4px 6px; font-weight: bold; }
QToolButton[subTab="true"][selected="true"], QToolButton[subTab="true"]:pressed {
    color: white; background: rgb(243,152,0); border-color: rgb(243,152,0); }

QGroupBox { border: 1px solid #d8d8d8; border-radius: 3px; margin-top: 7px; padding-top: 3px; }
QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; color: #505050; }
QGroupBox[smallGroup="true"] { margin-top: 0; padding-top: 0; border-color: #e4e4e4; }

QPushButton[look] { border: 1px solid #b8b8b8; border-radius: 2px; background: #f4f4f4;
    padding: 1px 5px; color: #303030; min-height: 16px; }
QPushButton[look="down"] { background: rgb(243,152,0); border-color: #c77c00; color: white; }
QPushButton[look="dim"] { background: #e6e6e6; color: #a0a0a0; }
QPushButton[look]:disabled { color: #b0b0b0; background: #eeeeee; border-color: #d4d4d4; }
#connectButton[look="down"] { background: #303034; color: rgb(243,152,0); border-color: rgb(243,152,0); }
#connectButton { background: #e8e8e8; }

kdsp--StyledLabel[bandNumber="true"] { color: #606060; font-weight: bold; border-radius: 2px; }
kdsp--StyledLabel[bandNumber="true"][opaque="true"] { background: rgb(243,152,0); color: white; }
kdsp--StyledLabel[typeLetter="true"] { background: rgb(128,128,128); color: white; font-size: 9px; }
kdsp--StyledLabel[typeLetter="true"][highlighted="true"] { background: white; color: rgb(128,128,128); }
kdsp--StyledLabel[graphReadout="true"] { color: rgb(243,152,0); font-weight: bold; font-size: 13px;
    background: transparent; }

QLineEdit { border: 1px solid #c8c8c8; background: rgb(230,230,230); padding: 0 1px; }
QLineEdit[shade="active"] { background: rgb(200,200,200); }
QLineEdit:disabled { color: #a0a0a0; background: #f0f0f0; }
#editFocusSink { border: none; background: transparent; }
QComboBox { padding: 0 2px; min-height: 16px; }
kdsp--StatusPane { border: 1px solid #d0d0d0; background: #fafafa; }

#graphFrame { background: white; }
#graphSurface { background: rgb(238,238,238); border: 1px solid rgb(210,210,210); }
#graphImage { background: white; }
#unlockPanel { background: #fff8ec; border: 2px solid rgb(243,152,0); }
)");
}

} // namespace kdsp::build
