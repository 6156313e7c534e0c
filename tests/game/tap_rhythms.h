#pragma once
// Rhythms of taps on a hold gate, in frames pressed and frames let go at 60
// frames a second: fast, slow, and presses longer than their gaps, which add
// up to a full slider if a press continues the count a release left.

namespace tap_rhythms {

struct Rhythm {
  const char* name;
  int pressed, released;
};

constexpr Rhythm kTapRhythms[] = {
    {"fast, presses longer than gaps (8 on, 2 off)", 8, 2},
    {"fast and even (3 on, 3 off)", 3, 3},
    {"one-frame gaps (20 on, 1 off)", 20, 1},
    {"three a second, presses longer (12 on, 8 off)", 12, 8},
    {"slow (30 on, 60 off)", 30, 60},
    {"long presses just short of full (100 on, 5 off)", 100, 5},
    {"a single frame gap in a long hold (107 on, 1 off)", 107, 1},
};

// How long a gate is tapped: 30 s. A gate that let presses add up opened
// within 10 s under each rhythm here whose presses outlast its gaps.
constexpr int kFrames = 30 * 60;

}  // namespace tap_rhythms
