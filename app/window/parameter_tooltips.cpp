/*
 * Builds parameter tooltips from the catalogue and applies them across a window, matching each
 * control's object name to the parameter it shows.
 */
#include "app/window/parameter_tooltips.h"

#include "app/qt_text.h"
#include "app/window/control_names.h"

#include <QWidget>

namespace kdsp {

QString ParameterTooltip(const Parameter& parameter, Language language) {
    const bool chinese = language == Language::Chinese;
    const std::string& caption = chinese ? parameter.caption.chinese : parameter.caption.english;
    // Uses the catalogue name when the caption in the chosen language is empty.
    QString text = QtText(caption.empty() ? parameter.name : caption);
    // Both bounds go through FormatParameter, so they read the way the controls show values.
    text += QStringLiteral("\n") +
            (chinese ? QStringLiteral("范围：") : QStringLiteral("Range: ")) +
            QtText(FormatParameter(parameter, parameter.lower)) + QStringLiteral(" … ") +
            QtText(FormatParameter(parameter, parameter.upper));
    // The catalogue words its range notes in English only.
    if (!chinese && !parameter.rangeNote.empty())
        text += QStringLiteral(" (") + QtText(parameter.rangeNote) + QStringLiteral(")");
    return text + QStringLiteral("\n") + QtText(parameter.name);
}

void SetParameterTooltips(QWidget& window, Language language) {
    // Unnamed controls are skipped. A named control gets a tooltip only if some parameter is shown
    // by that name; otherwise its tooltip is left as it was.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty())
            continue;
        if (const Parameter* parameter = FirstParameterShownBy(name.toStdString()))
            control->setToolTip(ParameterTooltip(*parameter, language));
    }
}

} // namespace kdsp
