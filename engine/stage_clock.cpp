/*
 * Defines the stage clock and the shared stage marks, both starting zeroed.
 */
#include "engine/stage_clock.h"

StageClockRecord StageClock = {};
StageMarksRecord StageMarks = {};
