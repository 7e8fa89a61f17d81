// Stage start: the play state for the stage in CurrentStage.
#pragma once

// Resets the dispatcher, the ship, the item, the enemies and the ground, then applies the stage's
// ship, lives, bombs, starting score, extends, scroll, layout and song.
void StartStage();
