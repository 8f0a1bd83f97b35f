#pragma once
// A button that also says when a press on it begins and when that press ends, by the pointer
// leaving it or being lifted. The drawing screen's cancel area is one: pressing it closes the
// colour panel, and ends the first tutorial step.
//
// It is the utility library's listener; the drawing screen listens to onPointerDown and
// onPointerExit only (a release also raises onPointerExit).
#include "game/library/PointerListener.h"

class PointerListener : public VantorLibrary::PointerListener {};
