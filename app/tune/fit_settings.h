#pragma once

#include "model/bilingual.h"
#include "tune/eq_fit.h"
#include "tune/fit_plan.h"
#include "tune/target.h"

#include <QString>
#include <span>
#include <string>

namespace kdsp {

// An equaliser the console may fit, as the user chooses it.
struct FitOutput {
    Bilingual name;
    std::string eq; // the name tune::FindEq takes
};

// Main left and right, surround left and right, center, sub, then the
// music input's left and right.
std::span<const FitOutput> FitOutputs();

enum class FitTargetKind { Flat, House, File };

// What the user asked of a fit.
struct FitSettings {
    int output = 0;     // into FitOutputs()
    bool disco = false; // the outputs' disco mode, else sing
    FitTargetKind target = FitTargetKind::Flat;
    tune::HouseCurve house;
    QString targetFile;
    tune::FreeBands bands = tune::FreeBands::Bypassed;
    tune::FitLimits limits;
};

} // namespace kdsp
