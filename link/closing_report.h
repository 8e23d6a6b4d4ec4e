#pragma once

namespace kdsp {

// What quitting did about the changes still on their way to the box: those
// still sent after the console was told to quit, those that never reached
// the box, and those sent but never confirmed (the box may have them).
struct ClosingReport {
    int stillSent = 0;
    int unsent = 0;
    int unconfirmed = 0;
    bool uploadCut = false; // an upload given up half-way
};

} // namespace kdsp
