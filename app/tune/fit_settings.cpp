/*
 * Lists the equalisers a fit may target, in the dialog's order, each a bilingual name with the
 * name tune::FindEq takes.
 */
#include "app/tune/fit_settings.h"

#include <array>

namespace kdsp {

std::span<const FitOutput> FitOutputs() {
    // Function-local static: the returned span stays valid for the program's life and its indices
    // are stable.
    static const std::array outputs{
        FitOutput{{"主声道左", "Main left"}, "main.left"},
        FitOutput{{"主声道右", "Main right"}, "main.right"},
        FitOutput{{"环绕左", "Surround left"}, "surround.left"},
        FitOutput{{"环绕右", "Surround right"}, "surround.right"},
        FitOutput{{"中置", "Center"}, "center"},
        FitOutput{{"超低音", "Sub"}, "sub"},
        FitOutput{{"音乐输入左", "Music input left"}, "music.left"},
        FitOutput{{"音乐输入右", "Music input right"}, "music.right"},
    };
    return outputs;
}

} // namespace kdsp
