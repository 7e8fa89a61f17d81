// The state summary the headless runner prints when it stops.
#pragma once

// One line per fact, "name value", so that scripts can pick out what they need.
void PrintRunnerSummary();
